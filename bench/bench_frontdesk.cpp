/*
 * Measures front-desk response times on a generated shop. It parses the options, refuses a shop
 * without the generated mark and counts its goods and members. It then times goods entry by
 * barcode, by number and by part of a name, and member lookup, each with LatencySamples. Last it
 * builds sales with TillSale, timing the whole-bill stock check and the save apart. All random
 * choices come from one generator seeded by --seed, so a run repeats on the same shop. An AppError
 * ends the run with code 1 after the output so far.
 */
#include "LargeShop.h"
#include "LatencySamples.h"
#include "ShopFolder.h"
#include "TillSale.h"

#include "core/base/AppError.h"
#include "core/data/Database.h"
#include "core/frontdesk/SaleBill.h"
#include "core/frontdesk/SaleMember.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextStream>

using namespace Qt::StringLiterals;
using namespace smpos;

// bench_frontdesk FOLDER [--lookups N] [--saves N]
//
// What a cashier waits for at the till, on the shop that make_shop made in
// FOLDER, through the same core the sale window uses: goods entered by
// barcode, by goods number and by part of a name, a member looked up by his
// number, and the save of a 10-line bill with its payments, points and
// stock. Each as p50 and p99 in milliseconds; the last line sums them up.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"前台收银的响应时间"_s);
    parser.addHelpOption();
    parser.addPositionalArgument(u"FOLDER"_s, u"make_shop 生成的程序目录"_s);
    // Defaults: 2000 lookups, 300 saves, seed 1.
    const QCommandLineOption lookupsOption(u"lookups"_s, u"每种查找的次数"_s, u"N"_s, u"2000"_s);
    const QCommandLineOption savesOption(u"saves"_s, u"保存的单据数"_s, u"N"_s, u"300"_s);
    const QCommandLineOption seedOption(u"seed"_s, u"随机数种子"_s, u"S"_s, u"1"_s);
    parser.addOptions({lookupsOption, savesOption, seedOption});
    parser.process(app);
    // showHelp exits the program, here with code 2.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    // Counts below 1, including unreadable values that read as 0, become 1.
    const int lookups = std::max(1, parser.value(lookupsOption).toInt());
    const int saves = std::max(1, parser.value(savesOption).toInt());
    QRandomGenerator random(parser.value(seedOption).toUInt());

    try {
        const ShopFolder folder(QDir(parser.positionalArguments().first()).absolutePath());
        // Opened without create, so a wrong folder is not turned into an empty shop.
        const std::unique_ptr<Database> db = folder.open(false);
        Database &shop = *db;
        const QString made = ShopFolder::madeMark(shop);
        if (made.isEmpty())
            throw AppError(u"%1 不是 make_shop 生成的商店"_s.arg(folder.settings().describe()));
        // These counts bound the random indexes, which assumes the generated ids run from 0
        // without gaps.
        const int goods = shop.query(u"select count(*) as n from goodsinfo"_s).integer(u"n"_s);
        const int members =
            shop.query(u"select count(*) as n from clientinfo where isdef=false"_s).integer(u"n"_s);
        out << u"商店：%1（%2）\n"_s.arg(folder.settings().describe(), made);
        out.flush();

        SaleBill bill(SaleBill::Rules{});
        // Added and Merged count as found, and Several only for name parts, which can match many
        // goods. The bill is cleared each time, so every lookup starts from an empty bill.
        const auto enter = [&](const QString &text, bool several) {
            const SaleBill::Entry entry = bill.enter(shop, text);
            const bool found = entry == SaleBill::Entry::Added ||
                               entry == SaleBill::Entry::Merged ||
                               (several && entry == SaleBill::Entry::Several);
            if (!found)
                throw AppError(u"没有找到：%1"_s.arg(text));
            bill.clear();
        };
        const auto anyGoods = [&] { return int(random.bounded(goods)); };

        const LatencySamples barcode =
            LatencySamples::of(lookups, [&] { enter(LargeShop::barcode(anyGoods()), false); });
        out << u"条码录入：%1\n"_s.arg(barcode.summary());
        out.flush();
        const LatencySamples number =
            LatencySamples::of(lookups, [&] { enter(LargeShop::goodsId(anyGoods()), false); });
        out << u"编号录入：%1\n"_s.arg(number.summary());
        out.flush();
        // Two to five characters from somewhere in a goods name, as a cashier
        // types what he reads off the pack.
        const LatencySamples name = LatencySamples::of(lookups, [&] {
            const QString full = LargeShop::goodsName(anyGoods());
            const int length = 2 + int(random.bounded(4));
            // from lies between 0 and size − length. A 12-character name with length 3 gives 0 to
            // 9; a name shorter than length starts at 0 and yields all that remains.
            const int from = int(random.bounded(std::max(1, int(full.size()) - length + 1)));
            enter(full.mid(from, length), true);
        });
        out << u"名称查找：%1\n"_s.arg(name.summary());
        out.flush();
        const LatencySamples member = LatencySamples::of(lookups, [&] {
            const QString id = LargeShop::memberId(int(random.bounded(members)));
            // The member id must match exactly one member.
            if (MemberLookup::find(shop, id, MemberLookup::Match::Search).size() != 1)
                throw AppError(u"没有找到会员：%1"_s.arg(id));
        });
        out << u"会员查找：%1\n"_s.arg(member.summary());
        out.flush();

        // Seeded from the run's generator, so the sales also follow --seed.
        TillSale till(shop, random.generate());
        LatencySamples stockCheck;
        LatencySamples save;
        for (int i = 0; i < saves; ++i) {
            const std::unique_ptr<SaleBill> sale = till.bill(10);
            QElapsedTimer timer;
            timer.start();
            // bill already drops goods short of stock, so this check is expected to pass, and a
            // failure stops the run. It is timed apart from the save.
            if (sale->firstLineShortOfStock(shop) >= 0)
                throw AppError(u"库存不足"_s);
            stockCheck.add(timer.nsecsElapsed());
            qint64 ns = 0;
            till.save(*sale, &ns);
            save.add(ns);
        }
        out << u"库存检查（10 行）：%1\n"_s.arg(stockCheck.summary());
        out << u"结帐保存（10 行）：%1\n"_s.arg(save.summary());
        // A single line with the four p99 values.
        out << u"frontdesk: barcode p99 %1 ms; name p99 %2 ms; member p99 %3 ms; save p99 %4 ms\n"_s
                   .arg(LatencySamples::ms(barcode.percentile(99)),
                        LatencySamples::ms(name.percentile(99)),
                        LatencySamples::ms(member.percentile(99)),
                        LatencySamples::ms(save.percentile(99)));
        return 0;
    } catch (const AppError &e) {
        // Normal output is flushed first, so the error follows it.
        out.flush();
        err << u"失败：%1\n"_s.arg(e.message());
        return 1;
    }
}
