/*
 * Tests the report template list dialog and the template designer it opens. Each test gets its own
 * temporary program folder from init(). installTemplates copies shipped template files from
 * SMPOS_REPORT_DIR into that folder's report subfolder. editItem selects a list row, queues a
 * callback on the ScriptedPrompt and clicks the edit button, so the designer opened by that click
 * is driven inside the callback. Values the callback captures by reference are checked after the
 * click returns. The tests cover the list's captions and file paths, opening an existing or a
 * missing template, preview refresh, broken sources and the save question on close.
 */
#include "Controls.h"
#include "ScriptedPrompt.h"

#include "gui/maintenance/TemplateDesigner.h"
#include "gui/maintenance/TemplateListDialog.h"
#include "gui/templates/PrintTemplate.h"
#include "gui/templates/ReportTemplate.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

// The report designer list and the designer it opens, on a program folder of
// its own that holds copies of the shipped templates.
class TestTemplateListDialog : public QObject
{
    Q_OBJECT

private:
    // Replaced in init() before every test function and data row; the QTemporaryDir being replaced
    // is destroyed at that point, and its folder with it.
    std::unique_ptr<QTemporaryDir> m_folder;

    QString folder() const { return m_folder->path(); }

    // Builds the path of a template in the source tree from the build-time report directory, the
    // name and ReportTemplate's extension, independent of the test folder.
    static QString shipped(const QString &name)
    {
        return QString::fromUtf8(SMPOS_REPORT_DIR) + u'/' + name + u'.' +
               ReportTemplate::extension();
    }

    // Returns an empty string when the file cannot be opened, so a missing file compares like an
    // empty one.
    static QString read(const QString &file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
    }

    // mkpath comes first because QFile::copy does not create the target directory. Only the named
    // templates are copied; other list entries stay without files.
    void installTemplates(const QStringList &names)
    {
        QVERIFY(QDir().mkpath(folder() + u"/report"_s));
        for (const QString &name : names)
            QVERIFY(QFile::copy(shipped(name), ReportTemplate::fileOf(folder(), name)));
    }

    // Selects a list item and presses "编辑"; the designer, if one opens, is
    // handed to work, and its state is kept for the test to look at.
    static void editItem(TemplateListDialog &window, ScriptedPrompt &prompt, int item,
                         const std::function<int(TemplateDesigner &)> &work)
    {
        // The default selection command both selects the row and makes it current, which is what
        // enables the edit button (compare the NoUpdate call in editWithoutSelectionDoesNothing).
        control<QTreeWidget>(window, u"ListView1"_s)
            ->setCurrentItem(control<QTreeWidget>(window, u"ListView1"_s)->topLevelItem(item));
        // Queued before the click because the designer opens inside click(). Capturing work by
        // reference is valid because editItem does not return until click() has finished. A dialog
        // that is not a TemplateDesigner gets -1 and is left untouched.
        prompt.dialogs.enqueue([&work](QDialog &dialog) {
            auto *designer = qobject_cast<TemplateDesigner *>(&dialog);
            return designer ? work(*designer) : -1;
        });
        control<QPushButton>(window, u"BitBtn1"_s)->click();
    }

    // As typed over the whole source (setPlainText would not count as an edit).
    static void retype(TemplateDesigner &designer, const QString &source)
    {
        // Selecting all first makes the insert replace the whole text instead of adding at the
        // cursor.
        control<QPlainTextEdit>(designer, u"EdtSource"_s)->selectAll();
        control<QPlainTextEdit>(designer, u"EdtSource"_s)->insertPlainText(source);
    }

    static QStringList previewTexts(const TemplateDesigner &designer)
    {
        // Guards against a designer that has no preview; the caller then sees an empty list.
        return designer.preview() ? designer.preview()->pageTexts(0) : QStringList();
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
    }

    void listsTheThreeTemplates()
    {
        // No templates are installed here. The captions and file paths do not depend on the files
        // existing.
        TemplateListDialog window(folder());
        QCOMPARE(window.windowTitle(), u"报表设计"_s);
        QCOMPARE(control<QGroupBox>(window, u"GroupBox1"_s)->title(), u"常用报表"_s);
        QCOMPARE(control<QPushButton>(window, u"BitBtn1"_s)->text(), u"编辑"_s);
        QCOMPARE(control<QPushButton>(window, u"BitBtn2"_s)->text(), u"取消"_s);
        QCOMPARE(control<QTreeWidget>(window, u"ListView1"_s)->columnCount(), 1);
        // Four rows. Indices 0 to 3 map, in order, to the captions and file names listed below.
        QCOMPARE(control<QTreeWidget>(window, u"ListView1"_s)->topLevelItemCount(), 4);
        const QStringList captions{u"采购单打印报表"_s, u"其它库存变动报表"_s, u"打印条码报表"_s,
                                   u"前台小票报表"_s};
        const QStringList names{u"stockinoutrpt"_s, u"otherchangerpt"_s, u"barcoderpt"_s, u"pos"_s};
        for (int item = 0; item < 4; ++item) {
            QCOMPARE(control<QTreeWidget>(window, u"ListView1"_s)->topLevelItem(item)->text(0),
                     captions[item]);
            // Each path is <folder>/report/<name>.smrpt; item 3, for example, gives
            // <folder>/report/pos.smrpt.
            QCOMPARE(window.templateFile(item),
                     QDir(folder()).filePath(u"report/%1.smrpt"_s.arg(names[item])));
        }

        // The column width is checked only after the window is exposed, when the group box has its
        // laid-out size. Column 0 is then 10 pixels narrower than the box.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(control<QTreeWidget>(window, u"ListView1"_s)->columnWidth(0),
                 control<QGroupBox>(window, u"GroupBox1"_s)->width() - 10);
        // The cancel button hides the window with a Rejected result.
        control<QPushButton>(window, u"BitBtn2"_s)->click();
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), int(QDialog::Rejected));
    }

    void editWithoutSelectionDoesNothing()
    {
        ScriptedPrompt prompt;
        TemplateListDialog window(folder());
        // A current item alone (as keyboard focus leaves it) is no selection.
        control<QTreeWidget>(window, u"ListView1"_s)
            ->setCurrentItem(control<QTreeWidget>(window, u"ListView1"_s)->topLevelItem(0), 0,
                             QItemSelectionModel::NoUpdate);
        control<QPushButton>(window, u"BitBtn1"_s)->click();
        // An empty shown list means no designer was opened.
        QVERIFY(prompt.shown.isEmpty());
    }

    void editOpensTheChosenTemplate_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sample"); // a text the preview shows
        // Each sample is a text that the shipped template's preview shows without any print data
        // set.
        QTest::newRow("purchase bill") << 0 << u"stockinoutrpt"_s << u"采购入库单"_s;
        QTest::newRow("other stock change") << 1 << u"otherchangerpt"_s << u"变动类型：报损出库"_s;
        QTest::newRow("labels") << 2 << u"barcoderpt"_s << u"￥2.00"_s;
    }

    void editOpensTheChosenTemplate()
    {
        QFETCH(int, item);
        QFETCH(QString, name);
        QFETCH(QString, sample);
        installTemplates({name});
        ScriptedPrompt prompt;
        TemplateListDialog window(folder());
        QString file, source, error;
        QStringList texts;
        bool isNew = true;
        editItem(window, prompt, item, [&](TemplateDesigner &designer) {
            file = designer.file();
            source = control<QPlainTextEdit>(designer, u"EdtSource"_s)->toPlainText();
            error = designer.previewError();
            texts = previewTexts(designer);
            isNew = designer.isNewFile();
            // Returns Rejected without touching the source, so nothing is written and the captured
            // values describe the freshly opened designer.
            return int(QDialog::Rejected);
        });
        QCOMPARE(prompt.shown.size(), 1);
        // The designer's own entry is the only one shown, and its title carries the file name.
        QCOMPARE(prompt.shown[0].title, u"报表设计 - %1.smrpt"_s.arg(name));
        QCOMPARE(file, window.templateFile(item));
        // The source box holds the file's text exactly as shipped, and isNewFile is false because
        // the file exists.
        QCOMPARE(source, read(shipped(name)));
        QVERIFY(!isNew);
        QCOMPARE(error, QString());
        QVERIFY2(texts.contains(sample), qPrintable(texts.join(u" | "_s)));
    }

    void missingTemplateOpensEmptyAndSaves()
    {
        // No report folder at all.
        ScriptedPrompt prompt;
        TemplateListDialog window(folder());
        const QString file = window.templateFile(2);
        // A minimal layout: a 40 by 30 page with one data band under the alias frxDBD_bar, holding
        // one text box filled from the field [商品名称].
        const QString layout =
            u"<report version=\"1\"><page width=\"40\" height=\"30\" margins=\"1\"/>"
            "<band type=\"data\" alias=\"frxDBD_bar\" height=\"28\">"
            "<text x=\"0\" y=\"0\" width=\"38\" height=\"5\">[商品名称]</text>"
            "</band></report>"_s;
        QString emptySource, status;
        int emptyPages = 0;
        bool newBefore = false, newAfter = true, saved = false;
        editItem(window, prompt, 2, [&](TemplateDesigner &designer) {
            newBefore = designer.isNewFile();
            emptySource = control<QPlainTextEdit>(designer, u"EdtSource"_s)->toPlainText();
            // -1 marks a missing preview, so it cannot be mistaken for an empty layout with no
            // pages.
            emptyPages = designer.preview() ? designer.preview()->pageCount() : -1;
            status = control<QLabel>(designer, u"LblStatus"_s)->text();
            retype(designer, layout);
            control<QPushButton>(designer, u"BtnSave"_s)->click();
            // Checked right after the save click. The file must exist at once, and the designer
            // then stops treating the file as new.
            saved = QFile::exists(file);
            newAfter = designer.isNewFile();
            control<QPushButton>(designer, u"BtnClose"_s)->click(); // saved: closes without asking
            // result() after the close click is how the designer ended, and it is passed back as
            // the dialog result.
            return designer.result();
        });
        QVERIFY(newBefore);
        QCOMPARE(emptySource, ReportTemplate::emptySource());
        QCOMPARE(emptyPages, 1);
        QVERIFY2(status.contains(u"模板文件不存在"_s), qPrintable(status));
        QVERIFY(saved);
        QVERIFY(!newAfter);
        // The saved file holds exactly the retyped layout, even though the report folder did not
        // exist before the save.
        QCOMPARE(read(file), layout);
        // Nothing asked: the designer closed on saved work.
        QCOMPARE(prompt.shown.size(), 1);

        // The saved file prints.
        PrintTemplate printed(file);
        // One row of data under the band's alias with one column. The text box's field is resolved
        // by the variables callback, so page 0 has one text, 苹果.
        printed.setData(TemplateData(u"frxDBD_bar"_s, {u"goodsid"_s}, {{u"1"_s}}));
        printed.setVariables([](const QString &name) -> QVariant {
            return name == u"商品名称"_s ? QVariant(u"苹果"_s) : QVariant();
        });
        QCOMPARE(printed.layout().pageTexts(0), QStringList{u"苹果"_s});
    }

    void editedLayoutPreviewsAndPrints()
    {
        installTemplates({u"stockinoutrpt"_s});
        ScriptedPrompt prompt;
        TemplateListDialog window(folder());
        const QString file = window.templateFile(0);
        QStringList before, after;
        editItem(window, prompt, 0, [&](TemplateDesigner &designer) {
            before = previewTexts(designer);
            QString source = control<QPlainTextEdit>(designer, u"EdtSource"_s)->toPlainText();
            // Only the title text box's content changes, so both the preview and the printed page
            // carry the suffix after whatever value the field gets.
            source.replace(u">[单据名称]<"_s, u">[单据名称]（第一联）<"_s);
            retype(designer, source);
            // Refreshed by hand so that `after` reflects the retyped source and not the one that
            // was loaded.
            designer.refreshPreview();
            after = previewTexts(designer);
            control<QPushButton>(designer, u"BtnSave"_s)->click();
            // The save click has already written the file; the returned result plays no part in
            // that.
            return int(QDialog::Accepted);
        });
        QVERIFY(before.contains(u"采购入库单"_s));
        QVERIFY2(after.contains(u"采购入库单（第一联）"_s), qPrintable(after.join(u" | "_s)));

        // The next print takes the saved layout.
        PrintTemplate printed(file);
        printed.setVariables([](const QString &name) -> QVariant {
            return name == u"单据名称"_s ? QVariant(u"采购退货单"_s) : QVariant();
        });
        QVERIFY(printed.layout().pageTexts(0).contains(u"采购退货单（第一联）"_s));
    }

    void brokenSourceIsShownAndSavedOnlyWhenConfirmed_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("kept") << false;
        QTest::newRow("saved anyway") << true;
    }

    void brokenSourceIsShownAndSavedOnlyWhenConfirmed()
    {
        QFETCH(bool, confirm);
        installTemplates({u"otherchangerpt"_s});
        ScriptedPrompt prompt;
        // The answer is for the confirmation asked when saving a source with errors. It is the
        // only answer queued.
        prompt.answers.enqueue(confirm);
        TemplateListDialog window(folder());
        const QString file = window.templateFile(1);
        const QString original = read(file);
        // Cuts the text just before the closing </report> tag, so the XML is left unclosed.
        const QString broken = original.left(original.indexOf(u"</report>"_s));
        QString error, status;
        QStringList texts;
        editItem(window, prompt, 1, [&](TemplateDesigner &designer) {
            retype(designer, broken);
            designer.refreshPreview();
            error = designer.previewError();
            status = control<QLabel>(designer, u"LblStatus"_s)->text();
            texts = previewTexts(designer);
            control<QPushButton>(designer, u"BtnSave"_s)->click();
            return int(QDialog::Rejected);
        });
        // The error names the file with native separators, so the expected prefix is built the
        // same way on every platform.
        QVERIFY2(error.startsWith(u"报表模板 %1 有错误"_s.arg(QDir::toNativeSeparators(file))),
                 qPrintable(error));
        // The status label carries the whole error text.
        QVERIFY(status.contains(error));
        // The last good pages stay in view.
        QVERIFY(texts.contains(u"其它库存变动单"_s));
        // Two entries: the designer, then the confirmation at index 1 raised by the save click.
        QCOMPARE(prompt.shown.size(), 2);
        QVERIFY(prompt.shown[1].text.startsWith(u"报表模板有错误："_s));
        // The file changes only when the confirmation was answered yes.
        QCOMPARE(read(file), confirm ? broken : original);
    }

    void closingWithChangesOffersToSave_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("saved") << true;
        QTest::newRow("discarded") << false;
    }

    void closingWithChangesOffersToSave()
    {
        QFETCH(bool, save);
        installTemplates({u"stockinoutrpt"_s});
        ScriptedPrompt prompt;
        // Answers the save question raised when the designer closes with unsaved changes.
        prompt.answers.enqueue(save);
        TemplateListDialog window(folder());
        const QString file = window.templateFile(0);
        const QString original = read(file);
        const QString changed = QString(original).replace(u"合计："_s, u"总计："_s);
        QVERIFY(changed != original);
        int result = -1;
        editItem(window, prompt, 0, [&](TemplateDesigner &designer) {
            retype(designer, changed);
            // Closing asks before it ends. The result is Rejected whether the answer saved or
            // discarded the change.
            control<QPushButton>(designer, u"BtnClose"_s)->click();
            result = designer.result();
            return result;
        });
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(prompt.shown.size(), 2);
        QCOMPARE(prompt.shown[1].kind, u"question"_s);
        QCOMPARE(prompt.shown[1].text, u"报表模板已修改，是否保存？"_s);
        // The file holds the change only when the answer was yes.
        QCOMPARE(read(file), save ? changed : original);
    }
};

QTEST_MAIN(TestTemplateListDialog)
#include "tst_templatelistdialog.moc"
