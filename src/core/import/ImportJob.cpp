/*
 * Runs a master-data import on the thread pool and reports it through a QFuture: the worker opens
 * its own Database from copied settings, turns each import step into progress on the promise, and
 * adds the import's result, or a failed result with nothing imported when the connection cannot be
 * opened.
 */
#include "core/import/ImportJob.h"

#include "core/base/AppError.h"
#include "core/data/Database.h"

#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

namespace smpos {

QFuture<MasterDataImport::Result> ImportJob::start(const ConnectionSettings &settings,
                                                   MasterDataImport::Kind kind, const QString &path)
{
    // Settings, kind and path are captured by value, so the worker does not depend on the caller's
    // objects.
    return QtConcurrent::run([settings, kind, path](QPromise<MasterDataImport::Result> &promise) {
        // A connection belongs to the thread that opened it.
        Database db(settings);
        try {
            db.open(true);
        } catch (const AppError &e) {
            promise.addResult(MasterDataImport::Result{
                false, 0, MasterDataImport::failureMessage(e.message(), 0)});
            return;
        }
        QString line;
        MasterDataImport import(db, kind);
        const auto result = import.importFile(path, [&](const MasterDataImport::Step &step) {
            // The first step, with row number 0, only sets the progress range.
            if (step.rowNumber == 0) {
                promise.setProgressRange(0, step.rowCount);
                return;
            }
            if (step.inserted)
                line = MasterDataImport::progressText(step.rowCount, step.rowNumber);
            promise.setProgressValueAndText(step.rowNumber, line);
        });
        promise.addResult(result);
    });
}

} // namespace smpos
