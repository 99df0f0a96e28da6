#include "gui/shell/ChineseUi.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// Texts of Qt's own dialogs that its Chinese translation lacks: the type of
// an entry in the file dialogs.
class MissingQtTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        static const QHash<QByteArray, QString> texts{{"Folder", u"文件夹"_s},
                                                      {"Drive", u"驱动器"_s},
                                                      {"File", u"文件"_s},
                                                      {"%1 File", u"%1 文件"_s}};
        return texts.value(QByteArray(sourceText));
    }
};

void useChineseFont(QApplication &app)
{
    for (const QString &family : {u"Noto Sans CJK SC"_s, u"WenQuanYi Micro Hei"_s,
                                  u"WenQuanYi Zen Hei"_s, u"AR PL UMing CN"_s}) {
        if (QFontDatabase::hasFamily(family)) {
            QFont font(family);
            font.setPointSize(10);
            app.setFont(font);
            return;
        }
    }
}
} // namespace

bool ChineseUi::apply(QApplication &app)
{
    useChineseFont(app);
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    // The application owns the translator and keeps it for its lifetime.
    auto *qtTexts = new QTranslator(&app);
    if (!qtTexts->load(chinese, u"qtbase"_s, u"_"_s,
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qtTexts;
        qWarning("Qt's Chinese translations (qtbase_zh_CN.qm) are not installed");
        return false;
    }
    QCoreApplication::installTranslator(qtTexts);
    QCoreApplication::installTranslator(new MissingQtTexts(&app));
    return true;
}

void ChineseUi::useChineseLocale()
{
    // Only the categories of formats: the messages of the tools the program
    // runs (pg_dump, lp) stay as the session has them.
    for (const char *category : {"LC_TIME", "LC_NUMERIC", "LC_MONETARY"})
        qputenv(category, "zh_CN.UTF-8");
}

} // namespace smpos
