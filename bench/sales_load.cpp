#include "LatencySamples.h"
#include "ShopFolder.h"
#include "TillSale.h"

#include "base/AppError.h"
#include "data/Database.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextStream>
#include <QThread>

using namespace Qt::StringLiterals;
using namespace smpos;

// sales_load FOLDER --count N [--lines L] [--seed S] [--interval MS]
//
// One till saving N front-desk sales through the core checkout, on the shop
// of FOLDER (whichever engine its setup.ini names). Several may run at once
// on one shop: each sale is one transaction under a number of its own, so a
// process killed at any moment leaves whole documents only. Prints how many
// were saved and the p50/p99 of their saves.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"模拟一台收银机连续保存前台销售单"_s);
    parser.addHelpOption();
    parser.addPositionalArgument(u"FOLDER"_s, u"make_shop 生成的程序目录"_s);
    const QCommandLineOption countOption(u"count"_s, u"销售单数"_s, u"N"_s);
    const QCommandLineOption linesOption(u"lines"_s, u"每单的行数"_s, u"L"_s, u"10"_s);
    const QCommandLineOption seedOption(u"seed"_s, u"随机数种子（默认每次不同）"_s, u"S"_s);
    const QCommandLineOption intervalOption(u"interval"_s, u"两单开始之间的毫秒数（默认不等待）"_s,
                                            u"MS"_s, u"0"_s);
    parser.addOptions({countOption, linesOption, seedOption, intervalOption});
    parser.process(app);
    bool countOk = false;
    const int count = parser.value(countOption).toInt(&countOk);
    const int lines = parser.value(linesOption).toInt();
    const int interval = parser.value(intervalOption).toInt();
    if (parser.positionalArguments().size() != 1 || !countOk || count < 1 || lines < 1 ||
        interval < 0)
        parser.showHelp(2);
    const quint32 seed = parser.isSet(seedOption) ? parser.value(seedOption).toUInt()
                                                  : QRandomGenerator::system()->generate();

    try {
        const ShopFolder folder(QDir(parser.positionalArguments().first()).absolutePath());
        const std::unique_ptr<Database> db = folder.open(false);
        TillSale till(*db, seed);
        LatencySamples saves;
        int failed = 0;
        QElapsedTimer pace;
        pace.start();
        for (int i = 0; i < count; ++i) {
            if (interval > 0) {
                const qint64 due = qint64(i) * interval;
                if (pace.elapsed() < due)
                    QThread::msleep(static_cast<unsigned long>(due - pace.elapsed()));
            }
            try {
                const std::unique_ptr<SaleBill> bill = till.bill(lines);
                qint64 ns = 0;
                till.save(*bill, &ns);
                saves.add(ns);
            } catch (const AppError &e) {
                ++failed;
                err << u"第 %1 单失败：%2\n"_s.arg(i + 1).arg(e.message());
                err.flush();
            }
        }
        out << u"sales_load: saved %1 of %2; p50 %3 ms; p99 %4 ms; failed %5\n"_s.arg(saves.count())
                   .arg(count)
                   .arg(LatencySamples::ms(saves.percentile(50)),
                        LatencySamples::ms(saves.percentile(99)))
                   .arg(failed);
        return failed == 0 ? 0 : 1;
    } catch (const AppError &e) {
        err << u"失败：%1\n"_s.arg(e.message());
        return 1;
    }
}
