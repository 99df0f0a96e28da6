/*
 * Stands in for the program's prompt service while it lives: each call is appended to shown and
 * answered from the queues the test filled. An empty queue gives No, a cancelled input, an empty
 * file name or Rejected, so no call waits for a user. question opens a real message box only when
 * pressEnterOnQuestions is set, and a deferred Enter key closes it.
 */
#include "ScriptedPrompt.h"

#include "gui/base/DialogPrompt.h"

#include <QApplication>
#include <QDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

ScriptedPrompt::ScriptedPrompt()
{
    smpos::Prompt::install(this);
}

ScriptedPrompt::~ScriptedPrompt()
{
    smpos::Prompt::install(nullptr);
}

QStringList ScriptedPrompt::texts() const
{
    QStringList all;
    for (const Shown &s : shown)
        all << s.text;
    return all;
}

QString ScriptedPrompt::lastText() const
{
    // The text of whatever was recorded last, of any kind.
    return shown.isEmpty() ? QString() : shown.last().text;
}

void ScriptedPrompt::message(QWidget *, const QString &text, const QString &title, Icon icon)
{
    shown.append({u"message"_s, title, text, icon});
}

namespace {
// Presses Enter on the message box once it is up: on the widget that has the
// focus in it, as the keyboard would.
void pressEnterOnModalBox()
{
    // The zero-time timer fires once an event loop runs, which the box's own exec provides; if no
    // modal box is up yet it reschedules itself for the next pass until one is.
    QTimer::singleShot(0, [] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box) {
            pressEnterOnModalBox();
            return;
        }
        QWidget *focus = QApplication::focusWidget();
        // The key goes to the focused widget inside the box, as the keyboard would deliver it;
        // failing that, to the box itself.
        QTest::keyClick(focus && box->isAncestorOf(focus) ? focus : box, Qt::Key_Return);
    });
}
} // namespace

bool ScriptedPrompt::question(QWidget *parent, const QString &text, const QString &title,
                              Answer defaultAnswer)
{
    bool answer = false;
    if (pressEnterOnQuestions) {
        // The timer is set before question() is called, since that call blocks in the box's event
        // loop until Enter closes it.
        pressEnterOnModalBox();
        answer = smpos::DialogPrompt().question(parent, text, title, defaultAnswer);
    } else {
        answer = answers.isEmpty() ? false : answers.dequeue();
    }
    // Recorded after the answer is known, so the record holds both the default and the answer
    // given.
    shown.append({u"question"_s, title, text, Icon::Question, defaultAnswer, answer});
    return answer;
}

std::optional<QString> ScriptedPrompt::inputText(QWidget *, const QString &title,
                                                 const QString &label, const QString &)
{
    shown.append({u"input"_s, title, label, Icon::Question});
    return inputs.isEmpty() ? std::nullopt : inputs.dequeue();
}

QString ScriptedPrompt::openFileName(QWidget *, const QString &caption, const QString &,
                                     const QString &filter)
{
    shown.append({u"open"_s, caption, filter, Icon::Question});
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

QString ScriptedPrompt::saveFileName(QWidget *, const QString &caption, const QString &,
                                     const QString &filter, QString *selectedFilter)
{
    shown.append({u"save"_s, caption, filter, Icon::Question});
    // A caller asking for the chosen filter and holding none gets the first ';;'-separated one,
    // e.g. "CSV (*.csv)" from "CSV (*.csv);;All (*)".
    if (selectedFilter && !filter.isEmpty() && selectedFilter->isEmpty())
        *selectedFilter = filter.split(u";;"_s).first();
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

QString ScriptedPrompt::folder(QWidget *, const QString &caption, const QString &)
{
    shown.append({u"folder"_s, caption, QString(), Icon::Question});
    // Folders share the fileNames queue with open and save, in call order.
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

std::function<int(QDialog &)> ScriptedPrompt::exportPreviewTo(const QString &pdf)
{
    return [pdf](QDialog &dialog) {
        auto *preview = qobject_cast<QPrintPreviewDialog *>(&dialog);
        auto *widget = dialog.findChild<QPrintPreviewWidget *>();
        if (!preview || !widget)
            return -1;
        // Sends the preview's printer to the PDF file instead of a device, prints the view, and
        // reports Accepted.
        preview->printer()->setOutputFormat(QPrinter::PdfFormat);
        preview->printer()->setOutputFileName(pdf);
        widget->print();
        return int(QDialog::Accepted);
    };
}

int ScriptedPrompt::exec(QDialog &dialog)
{
    // The title and objectName are recorded before any handler runs, so a rejected window still
    // appears in shown.
    shown.append({u"dialog"_s, dialog.windowTitle(), dialog.objectName(), Icon::Information});
    if (dialogs.isEmpty())
        return QDialog::Rejected;
    return dialogs.dequeue()(dialog);
}
