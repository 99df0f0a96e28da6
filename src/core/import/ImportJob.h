#pragma once

#include "core/data/ConnectionSettings.h"
#include "core/import/MasterDataImport.h"

#include <QFuture>
#include <QString>

namespace smpos {

// An import run off the calling thread on a connection of its own, so that
// the window stays responsive and shows progress. The future's progress
// range is 0 … the sheet's row count, its value the rows passed, its text
// the line of the row that went in last; its one result is the import's.
class ImportJob
{
public:
    static QFuture<MasterDataImport::Result>
    start(const ConnectionSettings &settings, MasterDataImport::Kind kind, const QString &path);
};

} // namespace smpos
