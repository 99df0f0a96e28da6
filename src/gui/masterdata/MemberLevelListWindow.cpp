/*
 * Lists the member levels in a ListWindow keyed on levelid and opens a MemberLevelEditor for add
 * and edit. Delete checks with MemberLevels whether the level may go before it asks the user.
 */
#include "gui/masterdata/MemberLevelListWindow.h"

#include "core/data/Database.h"
#include "core/masterdata/MemberLevels.h"
#include "gui/masterdata/MemberLevelEditor.h"

using namespace Qt::StringLiterals;

namespace smpos {

// The key column comes last and is the only one given false in the fifth slot; the name column
// carries the record-count footer.
MemberLevelListWindow::MemberLevelListWindow(QWidget *parent)
    : ListWindow(
          {u"TMemLevelSetFrm"_s,
           u"会员级别设置"_s,
           u"levelid"_s,
           {{u"levelname"_s, u"级别名称"_s, {}, GridColumn::Footer::count(u"共有记录：0条"_s)},
            {u"mrebate"_s, u"折扣"_s},
            {u"integral"_s, u"升级积分"_s},
            {u"levelid"_s, u"级别编号"_s, {}, {}, false}}},
          parent)
{
    for (Tool tool : {Tool::Add, Tool::Edit, Tool::Delete, Tool::Close})
        addTool(tool);
    resize(520, 420);
    // Unlike the category and supplier lists, start is called with false here.
    start(false);
}

RecordSet MemberLevelListWindow::rows(const QString &)
{
    // The search text is ignored; MemberLevels::list returns every level.
    return MemberLevels(Database::shared()).list();
}

void MemberLevelListWindow::addRow()
{
    MemberLevelEditor editor(EditMode::Add, QString(), this);
    openEditor(editor);
}

void MemberLevelListWindow::editRow(const QString &key)
{
    MemberLevelEditor editor(EditMode::Edit, key, this);
    openEditor(editor);
}

// A level in use is refused before the question is asked.
void MemberLevelListWindow::removeRow(const QString &key)
{
    MemberLevels levels(Database::shared());
    if (refused(levels.checkRemove(key)))
        return;
    if (!Prompt::ask(this, MemberLevels::removeQuestion(), Prompt::Answer::No))
        return;
    // The requery after remove drops the deleted row from the grid.
    levels.remove(key);
    requery();
}

} // namespace smpos
