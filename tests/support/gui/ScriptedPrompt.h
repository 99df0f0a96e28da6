#pragma once

#include "gui/base/Prompt.h"

#include <QList>
#include <QQueue>
#include <QString>

#include <functional>
#include <optional>

// The prompt service of the GUI tests: installed for its lifetime, it records
// every message and question and answers from the queues the test filled.
// Nothing ever blocks on a real modal dialog. A question without a queued
// answer is answered No, an input or file choice is cancelled, and a nested
// window is rejected, so a missing answer shows up as a test failure instead
// of a hang.
class ScriptedPrompt : public smpos::Prompt
{
public:
    struct Shown
    {
        QString kind; // "message", "question", "input", "open", "save", "folder", "dialog"
        QString title;
        QString text;
        Icon icon = Icon::Information;
        // For a question: its default button and the answer it was given.
        Answer defaultAnswer = Answer::Yes;
        bool answer = false;
    };

    ScriptedPrompt();
    ~ScriptedPrompt() override;

    QList<Shown> shown;
    QQueue<bool> answers;
    // Set, every question is shown as the real message box and answered by
    // pressing Enter on it, as a hurried user does; `answers` is then unused.
    bool pressEnterOnQuestions = false;
    QQueue<std::optional<QString>> inputs;
    QQueue<QString> fileNames;
    // Each nested window is handed to the next of these, which works it and
    // returns its result code.
    QQueue<std::function<int(QDialog &)>> dialogs;

    // A handler for `dialogs` that works a print preview as a user exporting
    // it to the given PDF file would; -1 when the window is no print preview.
    static std::function<int(QDialog &)> exportPreviewTo(const QString &pdf);

    // The texts of everything shown, in order.
    QStringList texts() const;
    // The last message, or an empty text.
    QString lastText() const;

    void message(QWidget *parent, const QString &text, const QString &title, Icon icon) override;
    bool question(QWidget *parent, const QString &text, const QString &title,
                  Answer defaultAnswer) override;
    std::optional<QString> inputText(QWidget *parent, const QString &title, const QString &label,
                                     const QString &text) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &folder,
                         const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &folder,
                         const QString &filter, QString *selectedFilter) override;
    QString folder(QWidget *parent, const QString &caption, const QString &start) override;
    int exec(QDialog &dialog) override;
};
