/*
 * A ListWindow of client types, keyed by categoryid. rows ignores the search text and lists every
 * type. Add and edit open ClientTypeEditor, and delete asks, lets ClientTypes refuse, then removes
 * the type and reloads.
 */
#include "gui/masterdata/ClientTypeListWindow.h"

#include "core/data/Database.h"
#include "core/masterdata/ClientTypes.h"
#include "gui/masterdata/ClientTypeEditor.h"

using namespace Qt::StringLiterals;

namespace smpos {

ClientTypeListWindow::ClientTypeListWindow(QWidget *parent)
    : ListWindow({u"TClientTypeFrm"_s,
                  u"客户类型"_s,
                  u"categoryid"_s,
                  {{u"categoryid"_s, u"编号"_s, {}, {}, false},
                   {u"category"_s,
                    u"类别名称"_s,
                    {},
                    GridColumn::Footer::count(u"共有记录：0条"_s),
                    true,
                    260}}},
                 parent)
{
    for (Tool tool : {Tool::Add, Tool::Edit, Tool::Delete, Tool::Close})
        addTool(tool);
    resize(420, 460);
    start();
}

// The search text is ignored: every type is listed.
RecordSet ClientTypeListWindow::rows(const QString &)
{
    return ClientTypes(Database::shared()).list();
}

void ClientTypeListWindow::addRow()
{
    ClientTypeEditor editor(EditMode::Add, QString(), this);
    openEditor(editor);
}

void ClientTypeListWindow::editRow(const QString &key)
{
    ClientTypeEditor editor(EditMode::Edit, key, this);
    openEditor(editor);
}

void ClientTypeListWindow::removeRow(const QString &key)
{
    if (!Prompt::ask(this, ClientTypes::removeQuestion(), Prompt::Answer::No))
        return;
    ClientTypes types(Database::shared());
    // A refusal from checkRemove is shown and the type is kept.
    if (const auto refusal = types.checkRemove(key)) {
        Prompt::error(this, refusal->message);
        return;
    }
    types.remove(key);
    // Reloads the list; because rows ignores the search text, the full list comes back.
    requery();
}

} // namespace smpos
