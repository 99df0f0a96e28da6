/*
 * Lists operators and parties from the database for the report windows' choosers.
 */
#include "core/reports/ReportLookups.h"

#include "core/data/Database.h"

using namespace Qt::StringLiterals;

namespace smpos {

RecordSet ReportLookups::operators(Database &db)
{
    return db.query(
        u"select workerid,workername from workerinfo where isoper=true order by workerid"_s);
}

RecordSet ReportLookups::parties(Database &db, ReportDescription::Party party, const QString &typed)
{
    const QString q = ReportQuery::contains(typed);
    // Supplier columns are renamed to clientid and clientname so both results share one shape; the
    // same :q pattern matches id, name and jianma, and for suppliers also linker and tel.
    if (party == ReportDescription::Party::Supplier)
        return db.query(u"select Supplierid as clientid,Supplier as clientname from Supplierinfo "
                        "where Supplierid like :q or Supplier like :q or jianma like :q "
                        "or linker like :q or tel like :q order by Supplierid"_s,
                        {q});
    return db.query(u"select clientid,clientname from clientinfo where clientid like :q "
                    "or clientname like :q or jianma like :q order by clientid"_s,
                    {q});
}

} // namespace smpos
