#pragma once

#include <QDate>
#include <QString>

namespace smpos {

// What a report window's controls hold when a run starts. A report reads
// the fields its window shows and leaves the others alone.
struct ReportFilter
{
    QDate from;
    QDate to;
    // The search box as typed.
    QString search;
    // The client or supplier chosen in the party box; empty for every one.
    QString partyId;
    QString partyName;
    // The operator chosen; empty for "全部".
    QString operatorId;
    // The category of the tree node the run takes; empty for every category.
    QString categoryId;
    QString categoryName;
    // The document type choice: 0 "全部", 1 issues ("销售"/"采购"), 2 returns.
    int type = 0;
    // The window's own choice, such as the warning kind.
    int option = 0;
};

} // namespace smpos
