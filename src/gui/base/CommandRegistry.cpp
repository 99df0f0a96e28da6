/*
 * Keeps the command openers and the single document editor in function-local statics, shared
 * program-wide. add replaces any opener already under the same id, while run and editDocument do
 * nothing when no opener or editor is set.
 */
#include "gui/base/CommandRegistry.h"

#include <QHash>

namespace smpos {

namespace {
QHash<QString, CommandRegistry::Opener> &openers()
{
    static QHash<QString, CommandRegistry::Opener> all;
    return all;
}

CommandRegistry::DocumentEditor &documentEditor()
{
    static CommandRegistry::DocumentEditor editor;
    return editor;
}
} // namespace

void CommandRegistry::add(const QString &id, Opener opener)
{
    openers().insert(id, std::move(opener));
}

void CommandRegistry::clear()
{
    openers().clear();
    // Resetting the editor as well makes editsDocuments false again after clear.
    documentEditor() = nullptr;
}

bool CommandRegistry::contains(const QString &id)
{
    return openers().contains(id);
}

void CommandRegistry::run(const QString &id, QWidget *parent)
{
    const auto opener = openers().constFind(id);
    if (opener != openers().constEnd())
        (*opener)(parent);
}

void CommandRegistry::setDocumentEditor(DocumentEditor editor)
{
    documentEditor() = std::move(editor);
}

bool CommandRegistry::editsDocuments()
{
    return bool(documentEditor());
}

void CommandRegistry::editDocument(QWidget *parent, const QString &number)
{
    if (documentEditor())
        documentEditor()(parent, number);
}

} // namespace smpos
