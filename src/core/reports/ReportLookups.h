#pragma once

#include "core/data/RecordSet.h"
#include "core/reports/ReportDescription.h"

#include <QString>

namespace smpos {

class Database;

// The choices a report window's filters offer.
class ReportLookups
{
public:
    // workerid, workername of the operators that sell.
    static RecordSet operators(Database &db);
    // The clients (clientid, clientname) or suppliers (Supplierid as
    // clientid, Supplier as clientname) whose id, name or short code (and,
    // for suppliers, contact or phone) hold the typed text.
    static RecordSet parties(Database &db, ReportDescription::Party party, const QString &typed);
};

} // namespace smpos
