#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace smpos {

// Every message box, question, input box, file dialog and nested modal window
// goes through here. The program installs the real dialogs; tests install a
// scripted one that records what was shown and answers as the test says.
class Prompt
{
public:
    enum class Icon
    {
        Information,
        Warning,
        Error,
        Question
    };

    // The answers of a question, and which of them Enter gives. Every question
    // names its default: No wherever Yes would delete, clear, overwrite or
    // throw away what the user has not saved.
    enum class Answer
    {
        Yes,
        No
    };

    virtual ~Prompt();

    virtual void message(QWidget *parent, const QString &text, const QString &title, Icon icon) = 0;
    // A Yes/No question with the given default button; true for Yes.
    virtual bool question(QWidget *parent, const QString &text, const QString &title,
                          Answer defaultAnswer) = 0;
    // A line of text; nothing when cancelled.
    virtual std::optional<QString> inputText(QWidget *parent, const QString &title,
                                             const QString &label, const QString &text) = 0;
    // File and folder choices; an empty text when cancelled.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &folder,
                                 const QString &filter) = 0;
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &folder,
                                 const QString &filter, QString *selectedFilter) = 0;
    virtual QString folder(QWidget *parent, const QString &caption, const QString &start) = 0;
    // Shows a modal window and returns its result code.
    virtual int exec(QDialog &dialog) = 0;

    // The service the program uses now.
    static Prompt &current();
    // Installs another service (a test's); nullptr puts the real dialogs back.
    static void install(Prompt *prompt);

    // The system's usual message boxes, titled "系统提示".
    static void error(QWidget *parent, const QString &text);
    static void information(QWidget *parent, const QString &text);
    static bool ask(QWidget *parent, const QString &text, Answer defaultAnswer);

    // Runs a window's handler; a refusal or database error it raises is shown
    // as an error (Qt's event loop must never see an exception). False when
    // the handler failed.
    static bool guard(QWidget *parent, const std::function<void()> &handler);
};

} // namespace smpos
