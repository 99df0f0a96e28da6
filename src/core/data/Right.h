#pragma once

#include <QString>

namespace smpos {

// The rights an operator can be given, by their ids in the rights tree
// (rightsinfo) and in an operator's rights string. The hundreds are the
// tree's four branches; None guards nothing.
enum class Right : int
{
    None = 0,

    DailyBusiness = 100,
    FrontDeskSale = 101,
    Purchase = 102,
    PurchaseReturn = 103,
    Stocktaking = 104,
    OtherStockChange = 105,
    SplitAssembly = 106,
    Debts = 107,
    SalesLookup = 108,
    OtherCharges = 109,
    InOutLedger = 110,
    Reminders = 111,
    AddReminder = 112,
    EditReminder = 113,
    DeleteReminder = 114,
    Wholesale = 115,
    WholesaleReturn = 116,
    PurchaseLookup = 117,
    DeleteDocument = 118,
    Promotions = 119,

    Reports = 200,
    CategorySalesReport = 201,
    GoodsSalesReport = 202,
    SalesLedgerReport = 203,
    ClientCategoryReport = 204,
    ClientSpendingReport = 205,
    PayModeReport = 206,
    TopUpLedger = 207,
    PurchaseLedgerReport = 208,
    SupplierPurchaseReport = 209,
    CategoryPurchaseReport = 210,
    GoodsPurchaseReport = 211,
    StockSummaryReport = 212,
    OtherStockReport = 213,
    CurrentStockReport = 214,
    BusinessSummary = 215,
    MarginReport = 216,
    OperatorSalesReport = 217,
    ReportExport = 219,
    ReportPrint = 220,
    ReportEditDocument = 221,
    ReportDeleteDocument = 222,

    MasterData = 300,
    GoodsCategories = 301,
    Goods = 302,
    ClientTypes = 303,
    Clients = 304,
    PayModes = 305,
    Suppliers = 306,
    InOutTypes = 307,
    StockChangeTypes = 308,
    AddRecord = 310,
    EditRecord = 311,
    DeleteRecord = 312,
    PrintRecords = 313,
    ExportRecords = 314,

    System = 400,
    Settings = 401,
    Operators = 402,
    ReportDesign = 403,
    SysLog = 404,
    Backup = 405,
    Restore = 406,
    DatabaseCleanup = 407,
};

// The id as stored in rightsinfo and in an operator's rights string.
inline int rightId(Right right)
{
    return static_cast<int>(right);
}

inline QString rightKey(Right right)
{
    return QString::number(rightId(right));
}

} // namespace smpos
