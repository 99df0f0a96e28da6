#include "core/documents/DocumentWriter.h"

#include "core/base/AppError.h"
#include "core/data/ConflictRetry.h"
#include "core/data/DataRoutines.h"
#include "core/data/Database.h"
#include "core/data/DbTransaction.h"
#include "core/text/Formats.h"

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
const QVariant NoText(QMetaType::fromType<QString>());
} // namespace

QString DocumentWriter::save(Database &db, const Numbering &numbering, const Steps &steps)
{
    return ConflictRetry::run(db, [&] {
        for (int attempt = 1;; ++attempt) {
            QString number = numbering.proposed.trimmed();
            if (number.isEmpty())
                number = DocumentNumber::next(db, numbering.kind, numbering.when);
            if (steps.proposed)
                steps.proposed(number);
            try {
                DbTransaction work(db);
                // First of all its locks, so that tills taking turns over the
                // number never wait on each other's rows the other way round.
                DocumentNumber::serialise(db, numbering.kind);
                if (steps.check)
                    steps.check();
                // Another till may have saved under the proposed number since
                // it was shown; the next free one is taken instead. The tills
                // take turns here, so a number found free stays free until
                // the commit.
                if (!numbering.typed && DataRoutines::documentExists(db, number))
                    number = DocumentNumber::next(db, numbering.kind, numbering.when);
                DocumentWriter writer(db, number);
                steps.write(writer);
                work.commit();
                return number;
            } catch (const DbError &e) {
                // On PostgreSQL another till can commit the number between the
                // check and the insert; its unique index refuses ours, and a
                // proposed number is run again as the next free one. A
                // replaced document is back after the rollback: its number
                // being there says nothing about another till. A database
                // that is locked, full or gone says nothing about the number.
                if (e.kind() == DbError::Kind::Refused && !numbering.typed &&
                    attempt < NumberAttempts &&
                    number.compare(numbering.replaces.trimmed(), Qt::CaseInsensitive) != 0 &&
                    DataRoutines::documentExists(db, number))
                    continue;
                throw;
            }
        }
    });
}

DocumentWriter::DocumentWriter(Database &db, const QString &number) : m_db(db), m_number(number) {}

void DocumentWriter::header(const Header &header)
{
    m_db.execute(u"insert into transinfo(transcode,transtype,transdate,csid,workerid,operid,"
                 "transmoney,factmoney,yhmoney,remark,inoutflag) "
                 "values(:tc,:tt,:td,:csid,:wid,:opid,:tm,:fm,:ym,:rm,:ifg)"_s,
                 {m_number, header.type, Formats::dateTime(header.date), header.partyId,
                  header.workerId ? QVariant(*header.workerId) : NoText, header.operatorId,
                  Formats::amount(header.money), Formats::amount(header.paid),
                  Formats::amount(header.discount), Formats::storedText(header.remark),
                  header.inOutFlag});
}

void DocumentWriter::line(const Line &line)
{
    m_db.execute(u"insert into transdetail(transcode,goodsid,goodscost,goodsprice,rebate,reprice,"
                 "num,nmoney) values(:tc,:gid,:gc,:gp,:rb,:rp,:num,:nm)"_s,
                 {m_number, line.goodsId, Formats::price(line.cost), Formats::price(line.listPrice),
                  line.rebate, Formats::price(line.unitPrice), line.quantity,
                  Formats::amount(line.money)});
}

void DocumentWriter::payment(const Payment &payment)
{
    m_db.execute(u"insert into trans_money_list(transcode,paymode,paymoney) "
                 "values(:tc,:mt,:im)"_s,
                 {m_number, payment.modeId, Formats::amount(payment.amount)});
}

} // namespace smpos
