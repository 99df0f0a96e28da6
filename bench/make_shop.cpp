/*
 * Parses three positive counts and opens the shop of the folder. If the shop already carries the
 * made mark, it is reused as it is. A database that has goods or documents but no mark is refused.
 * Otherwise LargeShop fills it, and the mark is written to the system log in a transaction of its
 * own after fill returns, so a fill that is cut short leaves data without a mark, which the next
 * run refuses.
 */
#include "LargeShop.h"
#include "ShopFolder.h"

#include "core/base/AppError.h"
#include "core/data/Database.h"
#include "core/data/DbTransaction.h"
#include "core/data/SysLog.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

using namespace Qt::StringLiterals;
using namespace smpos;

// make_shop FOLDER [--goods N] [--members M] [--lines L]
//
// Makes the large shop the front-desk benchmark and the load tool run on, in
// a program folder: the SQLite file of the folder, or the PostgreSQL database
// its setup.ini names. A folder whose shop was made before is used as it is.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"生成大型测试商店"_s);
    parser.addHelpOption();
    parser.addPositionalArgument(u"FOLDER"_s, u"程序目录（其 setup.ini 可指定 PostgreSQL）"_s);
    const QCommandLineOption goodsOption(u"goods"_s, u"商品数"_s, u"N"_s, u"100000"_s);
    const QCommandLineOption membersOption(u"members"_s, u"会员数"_s, u"M"_s, u"20000"_s);
    const QCommandLineOption linesOption(u"lines"_s, u"单据明细条数"_s, u"L"_s, u"10000000"_s);
    parser.addOptions({goodsOption, membersOption, linesOption});
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    LargeShop shop;
    bool ok = true;
    // Folds each value's validity into ok but still returns the number, so all three options are
    // read and one message covers any bad value, including zero and negatives.
    const auto positive = [&](const QCommandLineOption &option) {
        bool valid = false;
        const qint64 n = parser.value(option).toLongLong(&valid);
        ok = ok && valid && n > 0;
        return n;
    };
    shop.goods = int(positive(goodsOption));
    shop.members = int(positive(membersOption));
    // Lines stay 64-bit, since their count can exceed what goods and members are cast to.
    shop.lines = positive(linesOption);
    if (!ok) {
        err << u"商品数、会员数和明细条数须为正整数\n"_s;
        return 2;
    }

    const QString folder = QDir(parser.positionalArguments().first()).absolutePath();
    try {
        // Creates the folder if needed, so a new path can be given.
        QDir().mkpath(folder);
        const ShopFolder shopFolder(folder);
        const std::unique_ptr<Database> db = shopFolder.open(true);
        const QString made = ShopFolder::madeMark(*db);
        if (!made.isEmpty()) {
            out << u"已有测试商店，直接使用：%1（%2）\n"_s.arg(shopFolder.settings().describe(),
                                                               made);
            return 0;
        }
        // Any single goods or document row is enough to count the database as already used.
        if (db->exists(u"select goodsid from goodsinfo limit 1"_s) ||
            db->exists(u"select transcode from transinfo limit 1"_s)) {
            err << u"%1 中已有数据，但不是生成完整的测试商店（可能上次生成被中断）；"
                   "未做任何改动，请换一个目录或先删除该数据库。\n"_s.arg(
                       shopFolder.settings().describe());
            return 1;
        }
        out << u"生成测试商店：%1\n"_s.arg(shopFolder.settings().describe());
        out.flush();
        shop.fill(*db, [&](const QString &text) {
            out << u"  "_s << text << '\n';
            out.flush();
        });
        const QString mark =
            u"商品 %1，会员 %2，单据明细 %3"_s.arg(shop.goods).arg(shop.members).arg(shop.lines);
        // The mark is the last write, so it is present only when the whole fill has completed.
        DbTransaction work(*db);
        SysLog::write(*db, u"000"_s, ShopFolder::madeMarkType(), mark);
        work.commit();
        out << u"已生成：%1\n"_s.arg(mark);
        return 0;
    } catch (const AppError &e) {
        err << u"失败：%1\n"_s.arg(e.message());
        return 1;
    }
}
