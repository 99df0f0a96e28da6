#include "ShopFolder.h"

#include "core/base/AppError.h"
#include "core/data/Database.h"
#include "core/import/MasterDataImport.h"
#include "core/import/WorkbookReader.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

using namespace Qt::StringLiterals;
using namespace smpos;

namespace {
const QStringList Brands{u"可口可乐"_s, u"康师傅"_s, u"统一"_s, u"农夫山泉"_s, u"旺旺"_s,
                         u"乐事"_s,     u"奥利奥"_s, u"伊利"_s, u"蒙牛"_s,     u"双汇"_s};
const QStringList Products{u"红烧牛肉面"_s, u"冰红茶"_s, u"矿泉水"_s, u"原味薯片"_s,
                           u"夹心饼干"_s,   u"纯牛奶"_s, u"酸奶"_s,   u"绿茶"_s,
                           u"橙汁"_s,       u"火腿肠"_s, u"雪饼"_s,   u"巧克力"_s};
const QStringList Units{u"瓶"_s, u"袋"_s, u"盒"_s, u"包"_s, u"个"_s};

// A goods sheet as CSV: every row a new goods number, the categories new to
// a fresh shop and spread over the rows.
QByteArray goodsCsv(int goods, int categories)
{
    QByteArray csv = "商品编号,商品类别,商品品名,商品条码,单位,参考进价,售价1,售价2,售价3,售价4,"
                     "备注信息,规格\n";
    for (int i = 0; i < goods; ++i) {
        const double cost = 1 + (i % 97) * 0.35;
        const QString row = u"B%1,类别%2,%3%4 %5号,69%6,%7,%8,%9,%10,%11,%12,%13,%14\n"_s
                                .arg(i + 1, 6, 10, QLatin1Char('0'))
                                .arg(i % categories + 1, 3, 10, QLatin1Char('0'))
                                .arg(Brands.at(i % Brands.size()),
                                     Products.at((i / Brands.size()) % Products.size()))
                                .arg(i + 1)
                                .arg(10000000000LL + i, 11, 10, QLatin1Char('0'))
                                .arg(Units.at(i % Units.size()))
                                .arg(cost, 0, 'f', 2)
                                .arg(cost * 1.3, 0, 'f', 2)
                                .arg(cost * 1.25, 0, 'f', 2)
                                .arg(cost * 1.2, 0, 'f', 2)
                                .arg(cost * 1.15, 0, 'f', 2)
                                .arg(i % 10 == 0 ? u"新品"_s : QString())
                                .arg(u"%1g"_s.arg(50 + i % 450));
        csv += row.toUtf8();
    }
    return csv;
}

// LibreOffice writes the workbook; the sheet takes the CSV's name. Numbers
// and barcodes are text columns, as a shop keeps them.
QString convert(const QString &work, const QString &filter, const QString &extension)
{
    QProcess soffice;
    soffice.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    soffice.start(u"soffice"_s,
                  {u"-env:UserInstallation=file://%1/profile"_s.arg(work), u"--headless"_s,
                   u"--infilter=CSV:44,34,76,1,1/2/2/2/3/2/4/2/5/2/11/2/12/2"_s, u"--convert-to"_s,
                   filter, u"--outdir"_s, work + u"/out"_s, work + u"/sheet1.csv"_s});
    if (!soffice.waitForFinished(600000) || soffice.exitCode() != 0)
        throw AppError(u"soffice 无法生成 %1 工作簿"_s.arg(extension));
    const QString book = work + u"/out/sheet1."_s + extension;
    if (!QFile::exists(book))
        throw AppError(u"soffice 没有生成 %1"_s.arg(book));
    return book;
}

struct Timing
{
    double readSeconds = 0;
    double importSeconds = 0;
};

// Reads the workbook once alone, then imports it into a fresh shop.
Timing importInto(const QString &book, const QString &folder, int goods)
{
    Timing timing;
    QElapsedTimer timer;
    timer.start();
    const Sheet sheet = WorkbookReader::readSheet(book, MasterDataImport::sheetName());
    timing.readSeconds = timer.nsecsElapsed() / 1e9;
    if (sheet.rows.size() != goods + 1)
        throw AppError(u"%1 读出 %2 行"_s.arg(book).arg(sheet.rows.size()));

    const auto db = ShopFolder(folder).open(true);
    timer.start();
    const MasterDataImport::Result result =
        MasterDataImport(*db, MasterDataImport::Kind::Goods).importFile(book);
    timing.importSeconds = timer.nsecsElapsed() / 1e9;
    if (!result.ok || result.imported != goods)
        throw AppError(result.message);
    return timing;
}
} // namespace

// bench_import [--goods N] [--categories K]
//
// The import tool on a large goods sheet: LibreOffice makes .xls and .xlsx
// workbooks of N goods with Chinese names in K categories new to the shop,
// and each is imported into a fresh SQLite shop through the core the window
// uses. Reading the sheet alone is shown beside the whole import (reading
// included); the last line sums up the whole imports.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Excel 导入的耗时"_s);
    parser.addHelpOption();
    const QCommandLineOption goodsOption(u"goods"_s, u"商品数"_s, u"N"_s, u"10000"_s);
    const QCommandLineOption categoriesOption(u"categories"_s, u"新类别数"_s, u"K"_s, u"60"_s);
    parser.addOptions({goodsOption, categoriesOption});
    parser.process(app);
    const int goods = parser.value(goodsOption).toInt();
    const int categories = parser.value(categoriesOption).toInt();
    if (goods < 1 || goods > 65535 || categories < 1) {
        err << u"商品数须在 1 到 65535 之间（.xls 一张工作表的行数），类别数至少 1\n"_s;
        return 2;
    }

    try {
        QTemporaryDir work;
        if (!work.isValid())
            throw AppError(u"无法建立临时目录"_s);
        QFile csv(work.filePath(u"sheet1.csv"_s));
        if (!csv.open(QIODevice::WriteOnly) || csv.write(goodsCsv(goods, categories)) < 0)
            throw AppError(u"无法写入 %1"_s.arg(csv.fileName()));
        csv.close();

        QStringList summary;
        for (const auto &[extension, filter] :
             {std::pair{u"xls"_s, u"xls:MS Excel 97"_s},
              std::pair{u"xlsx"_s, u"xlsx:Calc MS Excel 2007 XML"_s}}) {
            const QString book = convert(work.path(), filter, extension);
            const Timing t = importInto(book, work.filePath(u"shop-"_s + extension), goods);
            out << u"%1：%2 个商品，读表 %3 s，导入（含读表）%4 s\n"_s.arg(extension)
                       .arg(goods)
                       .arg(t.readSeconds, 0, 'f', 2)
                       .arg(t.importSeconds, 0, 'f', 2);
            out.flush();
            summary << u"%1 %2 goods %3 s"_s.arg(extension).arg(goods).arg(t.importSeconds, 0, 'f',
                                                                           1);
        }
        out << u"import: "_s << summary.join(u"; "_s) << '\n';
    } catch (const AppError &e) {
        err << u"失败：%1\n"_s.arg(e.message());
        return 1;
    }
    return 0;
}
