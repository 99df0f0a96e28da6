/*
 * Imports goods or clients from one sheet of a workbook into the database inside one transaction.
 * importFile reads the sheet; importSheet clears the per-run caches, calls run and turns any
 * AppError into a failed Result counting the rows inserted so far. run maps column titles to
 * positions, requires every expected title, then walks the data rows: blank rows are passed over,
 * ids already in the table are skipped, and others go through insertGoods or insertClient. Those
 * read cells through Record and resolve categories and member levels through cached lookups. A
 * progress callback hears once before the first row and once after each row.
 */
#include "core/import/MasterDataImport.h"

#include "core/base/AppError.h"
#include "core/data/Database.h"
#include "core/data/DbTransaction.h"
#include "core/data/SchemaDefinition.h"
#include "core/import/WorkbookReader.h"
#include "core/masterdata/KeyRule.h"
#include "core/text/Formats.h"
#include "core/text/ShortCode.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// Each goods number as it goes in, for whoever switches the category on.
Q_LOGGING_CATEGORY(importTrace, "smpos.import", QtWarningMsg)

const QStringList GoodsTitles{u"商品编号"_s, u"商品类别"_s, u"商品品名"_s, u"商品条码"_s,
                              u"单位"_s,     u"参考进价"_s, u"售价1"_s,    u"售价2"_s,
                              u"售价3"_s,    u"售价4"_s,    u"备注信息"_s, u"规格"_s};
const QStringList ClientTitles{
    u"客户编号"_s, u"类别名称"_s, u"客户名称"_s, u"积分"_s,     u"联系电话"_s, u"移动电话"_s,
    u"传真"_s,     u"联系地址"_s, u"邮编"_s,     u"电子信箱"_s, u"联系人"_s,   u"加入日期"_s,
    u"享受折扣"_s, u"个人主页"_s, u"会员模式"_s, u"会员级别"_s, u"使用售价"_s, u"备注信息"_s};
// A name's position in this list is the sale-price index stored for a client: the first name is 0,
// the fourth 3.
const QStringList SalePriceNames{u"售价1"_s, u"售价2"_s, u"售价3"_s, u"售价4"_s};

// Where the text of a sheet column is stored, which sets how long it may be.
// Categories and client types are stored by name in their own tables.
struct TextTarget
{
    QString title;
    QString table;
    QString column;
};
// Only text columns are listed; number columns such as the prices get width 0 in Record::text and
// so have no length limit.
const QList<TextTarget> GoodsTargets{{u"商品编号"_s, u"goodsinfo"_s, u"goodsid"_s},
                                     {u"商品类别"_s, u"goods_category"_s, u"category"_s},
                                     {u"商品品名"_s, u"goodsinfo"_s, u"goodsname"_s},
                                     {u"商品条码"_s, u"goodsinfo"_s, u"barcode"_s},
                                     {u"单位"_s, u"goodsinfo"_s, u"unit"_s},
                                     {u"备注信息"_s, u"goodsinfo"_s, u"remark"_s},
                                     {u"规格"_s, u"goodsinfo"_s, u"spec"_s}};
const QList<TextTarget> ClientTargets{{u"客户编号"_s, u"clientinfo"_s, u"clientid"_s},
                                      {u"类别名称"_s, u"client_category"_s, u"category"_s},
                                      {u"客户名称"_s, u"clientinfo"_s, u"clientname"_s},
                                      {u"联系电话"_s, u"clientinfo"_s, u"tel"_s},
                                      {u"移动电话"_s, u"clientinfo"_s, u"mobile"_s},
                                      {u"传真"_s, u"clientinfo"_s, u"fax"_s},
                                      {u"联系地址"_s, u"clientinfo"_s, u"address"_s},
                                      {u"邮编"_s, u"clientinfo"_s, u"postcode"_s},
                                      {u"电子信箱"_s, u"clientinfo"_s, u"email"_s},
                                      {u"联系人"_s, u"clientinfo"_s, u"linker"_s},
                                      {u"加入日期"_s, u"clientinfo"_s, u"indate"_s},
                                      {u"个人主页"_s, u"clientinfo"_s, u"homepage"_s},
                                      {u"会员模式"_s, u"clientinfo"_s, u"memmode"_s},
                                      {u"备注信息"_s, u"clientinfo"_s, u"remark"_s}};

// The most characters each titled column of the kind may hold.
QHash<QString, int> textWidths(MasterDataImport::Kind kind)
{
    // The limits come from the schema definition, so changing a column's width there changes what
    // the import accepts.
    QHash<QString, int> widths;
    for (const TextTarget &t : kind == MasterDataImport::Kind::Goods ? GoodsTargets : ClientTargets)
        widths.insert(t.title, SchemaDefinition::table(t.table).column(t.column).width);
    return widths;
}

// Characters as the user counts them: a character beyond the BMP, which
// takes two UTF-16 units, is one.
qsizetype characterCount(const QString &text)
{
    // Subtracting the low surrogates counts each pair once: a letter followed by one character
    // beyond the BMP is three UTF-16 units with one low surrogate, so two characters.
    return text.size() -
           std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c.isLowSurrogate(); });
}

// A cell's text as a message quotes it: long texts by their start.
QString quoted(const QString &text)
{
    constexpr int Shown = 20;
    // Lengths here are UTF-16 units: a 25-unit text shows as its first 20 units and an ellipsis,
    // 20 or fewer show whole.
    return text.size() <= Shown ? text : text.left(Shown) + u"…"_s;
}

bool isBlankRow(const QList<SheetCell> &row)
{
    // A row with no cells at all counts as blank too, since all_of over an empty range is true.
    return std::all_of(row.begin(), row.end(), [](const SheetCell &c) { return c.isBlank(); });
}
} // namespace

// One data row of the sheet, read by column title as text or number; a
// cell that should hold a number and holds other text, and a cell holding
// an error value or a formula without its result, fail the import with the
// row and column named.
class MasterDataImport::Record
{
public:
    // Record keeps references only: the title map, widths and cells must outlive it, as they do in
    // run, where each Record lives for one loop pass.
    Record(const QHash<QString, int> &columns, const QHash<QString, int> &widths,
           const QList<SheetCell> &cells, int sheetRow)
        : m_columns(columns), m_widths(widths), m_cells(cells), m_sheetRow(sheetRow)
    {
    }

    int sheetRow() const { return m_sheetRow; }

    // A text longer than its column holds fails: cut, it would be stored
    // other than the sheet says.
    QString text(const QString &title) const
    {
        QString value = Formats::nonNull(cell(title).toText());
        // A title without a recorded width gets 0 from value() and so has no limit.
        const int width = m_widths.value(title);
        if (width > 0 && characterCount(value) > width)
            throw AppError(
                u"第%1行“%2”列的内容超过 %3 个字符"_s.arg(m_sheetRow).arg(title).arg(width));
        return value;
    }

    double number(const QString &title) const
    {
        const SheetCell &c = cell(title);
        // A number cell is taken as it is and a blank one as 0; other text is parsed after
        // trimming, so " 12.5 " gives 12.5, while text that doesn't parse or gives infinity or NaN
        // fails.
        if (c.kind == SheetCell::Kind::Number)
            return c.number;
        if (c.isBlank())
            return 0;
        bool ok = false;
        const double value = c.text.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(value))
            throw AppError(
                u"第%1行“%2”列的“%3”不是数字"_s.arg(m_sheetRow).arg(title, quoted(c.text)));
        return value;
    }

    qint64 integer(const QString &title) const
    {
        // Values beyond 1e15 in size fail before rounding, which keeps llround well inside qint64;
        // halves round away from zero, so 2.5 becomes 3.
        const double value = number(title);
        if (std::fabs(value) > 1e15)
            throw AppError(u"第%1行“%2”列的数值过大"_s.arg(m_sheetRow).arg(title));
        return std::llround(value);
    }

private:
    // An error value (a formula's #DIV/0!, a typed #N/A) and a formula
    // without its result stand for no value at all: taking them over as
    // text or as 0 would store a wrong record.
    const SheetCell &cell(const QString &title) const
    {
        static const SheetCell empty;
        const int column = m_columns.value(title, -1);
        // A title not in the map, or a row shorter than the title row, reads the shared
        // default-constructed cell, so short rows are never indexed past their end.
        const SheetCell &c = column >= 0 && column < m_cells.size() ? m_cells.at(column) : empty;
        if (c.kind == SheetCell::Kind::Error)
            throw AppError(
                u"第%1行“%2”列的单元格是错误值 %3"_s.arg(m_sheetRow).arg(title, quoted(c.text)));
        if (c.kind == SheetCell::Kind::NoResult)
            throw AppError(u"第%1行“%2”列的公式没有保存计算结果，请用 Excel 或 WPS 打开工作簿"
                           "并保存后再导入"_s.arg(m_sheetRow)
                               .arg(title));
        return c;
    }

    const QHash<QString, int> &m_columns;
    const QHash<QString, int> &m_widths;
    const QList<SheetCell> &m_cells;
    int m_sheetRow;
};

MasterDataImport::MasterDataImport(Database &db, Kind kind) : m_db(db), m_kind(kind) {}

QString MasterDataImport::sheetName()
{
    return u"sheet1"_s;
}

QStringList MasterDataImport::titles(Kind kind)
{
    return kind == Kind::Goods ? GoodsTitles : ClientTitles;
}

QString MasterDataImport::successMessage(int imported)
{
    return u"导入成功!共导入%1第记录"_s.arg(imported);
}

QString MasterDataImport::failureMessage(const QString &reason, int imported)
{
    return u"错误：%1(%2)"_s.arg(reason).arg(imported);
}

QString MasterDataImport::progressText(int rowCount, int rowNumber)
{
    return u"共%1条记录，正在导入第%2条记录..."_s.arg(rowCount).arg(rowNumber);
}

int MasterDataImport::salePriceIndex(const QString &priceName)
{
    // indexOf gives -1 for a name not in the list, and that -1 is what gets stored; the second
    // name gives 1.
    return static_cast<int>(SalePriceNames.indexOf(priceName));
}

MasterDataImport::Result MasterDataImport::importFile(const QString &path, const Progress &progress)
{
    Sheet sheet;
    try {
        // A sheet that cannot be read ends as a failure with nothing imported, before the database
        // is touched.
        sheet = WorkbookReader::readSheet(path, sheetName());
    } catch (const AppError &e) {
        return {false, 0, failureMessage(e.message(), 0)};
    }
    return importSheet(sheet, progress);
}

MasterDataImport::Result MasterDataImport::importSheet(const Sheet &sheet, const Progress &progress)
{
    // The caches are cleared on each run, so ids found or created by an earlier import on this
    // object are looked up again.
    m_categories.clear();
    m_levels.clear();
    m_inserted.clear();
    try {
        const int imported = run(sheet, progress);
        return {true, imported, successMessage(imported)};
    } catch (const AppError &e) {
        // The count is of the rows inserted before the row that failed.
        const int imported = static_cast<int>(m_inserted.size());
        return {false, imported, failureMessage(e.message(), imported)};
    }
}

int MasterDataImport::run(const Sheet &sheet, const Progress &progress)
{
    // Titles are matched as typed, blanks around them aside; the first of
    // two equal titles counts.
    QHash<QString, int> columns;
    if (!sheet.rows.isEmpty()) {
        const QList<SheetCell> &titleRow = sheet.rows.first();
        // Walking from the last column to the first lets an earlier column overwrite a later one
        // of the same title: titles at columns 2 and 5 leave 2.
        for (int c = static_cast<int>(titleRow.size()) - 1; c >= 0; --c)
            columns.insert(titleRow.at(c).toText().trimmed(), c);
    }
    QStringList missing;
    // Every title is required, and the message lists all missing ones at once, in the order of the
    // title list.
    for (const QString &title : titles(m_kind)) {
        if (!columns.contains(title))
            missing << title;
    }
    if (!missing.isEmpty())
        throw AppError(u"工作表 %1 缺少列：%2"_s.arg(sheetName(), missing.join(u"、"_s)));

    const bool goods = m_kind == Kind::Goods;
    const QString idTitle = goods ? u"商品编号"_s : u"客户编号"_s;
    const QString idCheck = goods ? u"select goodsid as id from goodsinfo where goodsid=:gid"_s
                                  : u"select clientid as id from clientinfo where clientid=:gid"_s;
    // The first row holds titles, so a sheet of 11 rows has 10 records; the max keeps a sheet
    // without rows at 0.
    const int rowCount = std::max(0, static_cast<int>(sheet.rows.size()) - 1);

    Step step{rowCount, 0, 0, false};
    // This first call, with row number 0, gives the listener the row count before any row is read.
    if (progress)
        progress(step);

    const QHash<QString, int> widths = textWidths(m_kind);
    // Every insert, new categories included, runs inside this transaction; commit is reached only
    // after the last row, so an AppError from any row leaves it uncommitted.
    DbTransaction transaction(m_db);
    for (int i = 1; i <= rowCount; ++i) {
        const QList<SheetCell> &cells = sheet.rows.at(i);
        step.rowNumber = i;
        step.inserted = false;
        // A row left empty between records is no record.
        if (!isBlankRow(cells)) {
            // Titles take sheet row 1, so data index i is sheet row i + 1 in messages.
            const Record row(columns, widths, cells, i + 1);
            const QString id = Formats::storedText(row.text(idTitle));
            if (id.isEmpty())
                throw AppError(u"第%1行没有%2"_s.arg(row.sheetRow()).arg(idTitle));
            if (const auto found = m_db.query(idCheck, {id}); !found.isEmpty()) {
                // Taken before this import: skipped. Taken by an earlier row
                // of this sheet: the sheet names one record twice.
                if (m_inserted.contains(found.text(u"id"_s)))
                    throw AppError(
                        u"第%1行的%2“%3”在表中重复"_s.arg(row.sheetRow()).arg(idTitle, id));
            } else {
                if (goods) {
                    qCDebug(importTrace).noquote() << u"商品编号："_s + id;
                    insertGoods(row);
                } else {
                    insertClient(row);
                }
                // The id goes into m_inserted only after its insert returned, so a failed insert
                // isn't counted and a later repeat of the id in this sheet is caught as a
                // duplicate.
                m_inserted.insert(id);
                step.imported = static_cast<int>(m_inserted.size());
                step.inserted = true;
            }
        }
        // Blank and skipped rows report too, so progress moves on every row; inserted tells
        // whether this row went in.
        if (progress)
            progress(step);
    }
    transaction.commit();
    return static_cast<int>(m_inserted.size());
}

void MasterDataImport::insertGoods(const Record &row)
{
    // The id is read from the row the same way run read it, so the stored key is the value that
    // was checked.
    const QString id = Formats::storedText(row.text(u"商品编号"_s));
    const QString name = row.text(u"商品品名"_s);
    // Minimum sale price, stock limits, prior and cost prices start at 0 and both flags false; the
    // short code is made from the name by ShortCode.
    m_db.execute(
        u"insert into goodsinfo(goodsid,categoryid,goodsname,barcode,jianma,unit,inprice,"
        "saleprice1,saleprice2,saleprice3,saleprice4,minsaleprice,maxcount,mincount,priorprice,"
        "costprice,remark,isspec,isstop,spec) values(:gid,:cid,:gn,:bc,:jm,:ut,:ip,:sp1,:sp2,:sp3,"
        ":sp4,:mis,:mac,:mic,:pp,:cp,:rm,:spc,:ist,:spec)"_s,
        {id,
         categoryId(row.text(u"商品类别"_s)),
         name,
         row.text(u"商品条码"_s),
         ShortCode::forName(name),
         row.text(u"单位"_s),
         row.number(u"参考进价"_s),
         row.number(u"售价1"_s),
         row.number(u"售价2"_s),
         row.number(u"售价3"_s),
         row.number(u"售价4"_s),
         0.0,
         0.0,
         0.0,
         0.0,
         0.0,
         row.text(u"备注信息"_s),
         false,
         false,
         row.text(u"规格"_s)});
}

void MasterDataImport::insertClient(const Record &row)
{
    const QString id = Formats::storedText(row.text(u"客户编号"_s));
    const QString name = row.text(u"客户名称"_s);
    // The area is stored empty, the level resolved by name, the points rounded to a whole number
    // and the sale price stored as its list position.
    m_db.execute(
        u"insert into clientinfo(clientid,categoryid,clientname,jianma,linker,tel,mobile,fax,"
        "address,postcode,area,indate,rebate,email,homepage,levelid,integral,remark,buyprice,"
        "memmode) values(:cid,:cgid,:cn,:jm,:lk,:tel,:mb,:fax,:addr,:pt,:are,:idt,:reb,:em,:hp,"
        ":lid,:tg,:rm,:bp,:mm)"_s,
        {id,
         categoryId(row.text(u"类别名称"_s)),
         name,
         ShortCode::forName(name),
         row.text(u"联系人"_s),
         row.text(u"联系电话"_s),
         row.text(u"移动电话"_s),
         row.text(u"传真"_s),
         row.text(u"联系地址"_s),
         row.text(u"邮编"_s),
         u""_s,
         row.text(u"加入日期"_s),
         row.number(u"享受折扣"_s),
         row.text(u"电子信箱"_s),
         row.text(u"个人主页"_s),
         levelId(row.text(u"会员级别"_s)),
         row.integer(u"积分"_s),
         row.text(u"备注信息"_s),
         salePriceIndex(row.text(u"使用售价"_s)),
         row.text(u"会员模式"_s)});
}

QString MasterDataImport::categoryId(const QString &name)
{
    // Names are cached per run, categories created here included, so later rows of the same
    // category reuse its id without another query or insert.
    if (const auto known = m_categories.constFind(name); known != m_categories.cend())
        return *known;
    const bool goods = m_kind == Kind::Goods;
    QString id;
    const auto found =
        m_db.query(goods ? u"select categoryid from goods_category where category=:cg "_s
                         : u"select categoryid from client_category where category=:cg "_s,
                   {name});
    if (!found.isEmpty()) {
        id = found.text(u"categoryid"_s).trimmed();
    } else {
        // Keys are compared as numbers: the highest text would put "9"
        // above "10" and hand out a key that is taken.
        id = (goods ? KeyRule::goodsCategory() : KeyRule::clientCategory()).next(m_db);
        // A new goods category gets an empty unit and remark and zero counts; a client category
        // only its id and name.
        if (goods)
            m_db.execute(u"insert into goods_category(categoryid,category,unit,maxcount,mincount,"
                         "remark) values(:cid,:cg,:ut,:mac,:mic,:rm)"_s,
                         {id, name, u""_s, 0.0, 0.0, u""_s});
        else
            m_db.execute(u"insert into client_category(categoryid,category) values(:cid,:cg)"_s,
                         {id, name});
    }
    m_categories.insert(name, id);
    return id;
}

QString MasterDataImport::levelId(const QString &name)
{
    if (const auto known = m_levels.constFind(name); known != m_levels.cend())
        return *known;
    // With several levels of one name, the lowest levelid is taken.
    const auto found = m_db.query(
        u"select levelid from mem_level_info where levelname=:cg order by levelid limit 1"_s,
        {name});
    // An unknown level name stores an empty id rather than failing, and it is cached too, so later
    // rows with that name don't query again.
    const QString id = found.isEmpty() ? u""_s : Formats::nonNull(found.text(u"levelid"_s));
    m_levels.insert(name, id);
    return id;
}

} // namespace smpos
