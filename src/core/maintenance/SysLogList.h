#pragma once

#include "core/data/RecordSet.h"

#include <QDate>
#include <QList>
#include <QString>

namespace smpos {

class Database;

// What the system log viewer lists and does: the rows of a period, newest
// first, of one operator or all; the operators who can log in; emptying the
// log, which leaves the one row that records it.
class SysLogList
{
public:
    struct Operator
    {
        QString id;
        QString name;
    };

    explicit SysLogList(Database &db);

    // The operators marked as able to log in, by id.
    QList<Operator> operators();
    // The rows whose day lies in from..to (both included), of the operator
    // (an empty id: every operator), with the operator's name; rows of
    // operators who no longer exist are not listed. Empty when none.
    RecordSet rows(const QDate &from, const QDate &to, const QString &operatorId = QString());

    // Deletes every row, of every day and operator, and writes the row that
    // says who did it, in one transaction.
    void clear(const QString &operatorId, const QString &operatorName);

    static QString clearQuestion();

private:
    Database &m_db;
};

} // namespace smpos
