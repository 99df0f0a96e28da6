#pragma once

#include "core/import/SheetCell.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace smpos {

class Database;

// Goods or clients taken over from the sheet `sheet1` of a workbook. The
// sheet's first row holds the column titles, in any order; every later row
// is one goods item (goodsinfo) or client (clientinfo). Rows whose number is
// taken already are skipped; goods categories and client types named in the
// sheet are found by name or made on the way, member levels only found. The
// whole import is one transaction: it is kept only when every row went in,
// and a workbook that cannot be read, or lacks a column, writes nothing.
class MasterDataImport
{
public:
    enum class Kind
    {
        Goods,
        Clients
    };

    // Where the import stands: before the first row rowNumber is 0, then the
    // number of each data row (1 for the row after the titles) once it went
    // in (inserted) or was passed over.
    struct Step
    {
        int rowCount = 0;
        int rowNumber = 0;
        int imported = 0;
        bool inserted = false;
    };
    using Progress = std::function<void(const Step &)>;

    struct Result
    {
        bool ok = false;
        int imported = 0;
        // What the user is told: successMessage() or failureMessage().
        QString message;
    };

    MasterDataImport(Database &db, Kind kind);

    static QString sheetName();
    // The column titles a sheet of the kind must have.
    static QStringList titles(Kind kind);

    // Reads the sheet from the workbook and imports it. Never throws: a
    // failure comes back as a Result that is not ok, with nothing written.
    Result importFile(const QString &path, const Progress &progress = {});
    Result importSheet(const Sheet &sheet, const Progress &progress = {});

    static QString successMessage(int imported);
    static QString failureMessage(const QString &reason, int imported);
    // The progress line shown while a row goes in.
    static QString progressText(int rowCount, int rowNumber);

    // "售价1" … "售价4" → 0 … 3, anything else → −1 (a client's sale price).
    static int salePriceIndex(const QString &priceName);

private:
    class Record;

    int run(const Sheet &sheet, const Progress &progress);
    void insertGoods(const Record &row);
    void insertClient(const Record &row);
    QString categoryId(const QString &name);
    QString levelId(const QString &name);

    Database &m_db;
    Kind m_kind;
    // Within one run: names already resolved, and the numbers this run added,
    // which tell a number repeated inside the sheet from one stored before.
    QHash<QString, QString> m_categories;
    QHash<QString, QString> m_levels;
    QSet<QString> m_inserted;
};

} // namespace smpos
