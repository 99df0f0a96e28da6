#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace smpos {

// The program's commands by id ("pointsExchange", "topUp", ...), for windows
// that run one without knowing the window it opens: the shell registers what
// each command opens, and a window runs it over itself. A command nobody
// registered (a window tested on its own) does nothing and is not available.
class CommandRegistry
{
public:
    using Opener = std::function<void(QWidget *parent)>;

    static void add(const QString &id, Opener opener);
    static void clear();
    static bool contains(const QString &id);

    // Opens what the command opens, over the parent; errors reach the caller.
    static void run(const QString &id, QWidget *parent);

    // The window that edits a stored document ("修改单据"), given its number;
    // none when the shell set none.
    using DocumentEditor = std::function<void(QWidget *parent, const QString &number)>;
    static void setDocumentEditor(DocumentEditor editor);
    static bool editsDocuments();
    static void editDocument(QWidget *parent, const QString &number);
};

} // namespace smpos
