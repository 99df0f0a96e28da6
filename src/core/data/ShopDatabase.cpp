#include "data/ShopDatabase.h"

#include "base/AppError.h"
#include "data/Database.h"
#include "data/SchemaBuilder.h"

using namespace Qt::StringLiterals;

namespace smpos {

bool ShopDatabase::isInitialized(Database &db)
{
    return db.tables().contains(u"dbverinfo"_s);
}

ShopDatabase::Opened ShopDatabase::open(const ConnectionSettings &settings, Create create)
{
    Opened result;
    result.db = std::make_unique<Database>(settings);
    result.db->open(create == Create::Never);
    if (!isInitialized(*result.db)) {
        if (create == Create::Never)
            throw AppError(u"数据库中没有本系统的数据表：%1"_s.arg(settings.describe()));
        SchemaBuilder::create(*result.db);
        result.created = true;
    }
    result.upgrade = SchemaUpgrade::run(*result.db);
    return result;
}

} // namespace smpos
