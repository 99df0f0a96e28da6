#include "LatencySamples.h"
#include "ShopFolder.h"
#include "TillSale.h"

#include "core/base/AppError.h"
#include "core/data/Database.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTextStream>
#include <QThread>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace smpos;

// sales_load FOLDER --count N [--lines L] [--seed S] [--interval MS] [--tills T]
//
// One till saving N front-desk sales through the core checkout, on the shop
// of FOLDER (whichever engine its setup.ini names), one sale every MS
// milliseconds from a start phase drawn from the seed. Several may run at once
// on one shop: each sale is one transaction under a number of its own, so a
// process killed at any moment leaves whole documents only. Prints how many
// were saved and the p50/p99 of their saves.
//
// With --tills T it starts T such tills as processes of their own (seeds S,
// S+1, ...), prints each till's line and then the p50/p99 over every sale of
// all of them.

namespace {

struct LoadOptions
{
    QString folder;
    int count = 0;
    int lines = 10;
    int interval = 0;
    quint32 seed = 0;
};

// The line a till started with --samples adds after its summary: the
// duration of every save, in milliseconds.
const QString SamplesPrefix = u"samples:"_s;

int runTill(const LoadOptions &options, bool printSamples, QTextStream &out, QTextStream &err)
{
    try {
        const ShopFolder folder(options.folder);
        const std::unique_ptr<Database> db = folder.open(false);
        TillSale till(*db, options.seed);
        LatencySamples saves;
        int failed = 0;
        // Tills started together would all save at the same instant every
        // interval; customers do not queue in step, so each till begins at a
        // phase of its own within the first interval.
        const qint64 phase =
            options.interval > 0 ? QRandomGenerator(options.seed).bounded(options.interval) : 0;
        QElapsedTimer pace;
        pace.start();
        for (int i = 0; i < options.count; ++i) {
            if (options.interval > 0) {
                const qint64 due = phase + qint64(i) * options.interval;
                if (pace.elapsed() < due)
                    QThread::msleep(static_cast<unsigned long>(due - pace.elapsed()));
            }
            try {
                const std::unique_ptr<SaleBill> bill = till.bill(options.lines);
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
                   .arg(options.count)
                   .arg(LatencySamples::ms(saves.percentile(50)),
                        LatencySamples::ms(saves.percentile(99)))
                   .arg(failed);
        if (printSamples)
            out << SamplesPrefix << u' ' << saves.values().join(u' ') << u'\n';
        return failed == 0 ? 0 : 1;
    } catch (const AppError &e) {
        err << u"失败：%1\n"_s.arg(e.message());
        return 1;
    }
}

int runTills(const LoadOptions &options, int tills, QTextStream &out)
{
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int k = 0; k < tills; ++k) {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QCoreApplication::applicationFilePath(),
                       {options.folder, u"--count"_s, QString::number(options.count), u"--lines"_s,
                        QString::number(options.lines), u"--interval"_s,
                        QString::number(options.interval), u"--seed"_s,
                        QString::number(options.seed + quint32(k)), u"--samples"_s});
        processes.push_back(std::move(process));
    }
    LatencySamples all;
    int failedTills = 0;
    for (const auto &process : processes) {
        process->waitForFinished(-1);
        const QStringList lines =
            QString::fromUtf8(process->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        for (const QString &line : lines) {
            if (line.startsWith(SamplesPrefix)) {
                const QStringList values =
                    line.mid(SamplesPrefix.size()).split(u' ', Qt::SkipEmptyParts);
                for (const QString &value : values)
                    all.addMs(value.toDouble());
            } else {
                out << line << u'\n';
            }
        }
        if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0)
            ++failedTills;
    }
    const qint64 expected = qint64(options.count) * tills;
    out << u"sales_load: %1 tills saved %2 of %3; p50 %4 ms; p99 %5 ms; failed %6\n"_s.arg(tills)
               .arg(all.count())
               .arg(expected)
               .arg(LatencySamples::ms(all.percentile(50)), LatencySamples::ms(all.percentile(99)))
               .arg(expected - all.count());
    return failedTills == 0 && all.count() == expected ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"模拟收银机连续保存前台销售单"_s);
    parser.addHelpOption();
    parser.addPositionalArgument(u"FOLDER"_s, u"make_shop 生成的程序目录"_s);
    const QCommandLineOption countOption(u"count"_s, u"每台收银机的销售单数"_s, u"N"_s);
    const QCommandLineOption linesOption(u"lines"_s, u"每单的行数"_s, u"L"_s, u"10"_s);
    const QCommandLineOption seedOption(u"seed"_s, u"随机数种子（默认每次不同）"_s, u"S"_s);
    const QCommandLineOption intervalOption(u"interval"_s, u"两单开始之间的毫秒数（默认不等待）"_s,
                                            u"MS"_s, u"0"_s);
    const QCommandLineOption tillsOption(u"tills"_s, u"同时运行的收银机数（各为一个进程）"_s,
                                         u"T"_s, u"1"_s);
    QCommandLineOption samplesOption(u"samples"_s, u"另起一行列出每单的保存毫秒数"_s);
    samplesOption.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions(
        {countOption, linesOption, seedOption, intervalOption, tillsOption, samplesOption});
    parser.process(app);
    bool countOk = false;
    LoadOptions options;
    options.count = parser.value(countOption).toInt(&countOk);
    options.lines = parser.value(linesOption).toInt();
    options.interval = parser.value(intervalOption).toInt();
    const int tills = parser.value(tillsOption).toInt();
    if (parser.positionalArguments().size() != 1 || !countOk || options.count < 1 ||
        options.lines < 1 || options.interval < 0 || tills < 1)
        parser.showHelp(2);
    options.folder = QDir(parser.positionalArguments().first()).absolutePath();
    options.seed = parser.isSet(seedOption) ? parser.value(seedOption).toUInt()
                                            : QRandomGenerator::system()->generate();

    if (tills > 1)
        return runTills(options, tills, out);
    return runTill(options, parser.isSet(samplesOption), out, err);
}
