/*
 * Installs the test shop's database and station settings as the program's shared ones and logs in
 * an administrator; the destructor undoes all three in reverse order.
 */
#include "ProgramShop.h"

#include "core/app/Session.h"
#include "core/data/Database.h"

using namespace Qt::StringLiterals;
using namespace smpos;

ProgramShop::ProgramShop() : settings(shop.folder() + u"/setup.ini"_s, shop.folder())
{
    Database::setShared(&shop.db());
    StationSettings::setCurrent(&settings);
    Session::login(u"000"_s, u"系统管理员"_s, everyRight());
}

ProgramShop::~ProgramShop()
{
    Session::reset();
    StationSettings::setCurrent(nullptr);
    Database::setShared(nullptr);
}

QStringList ProgramShop::everyRight()
{
    QStringList rights;
    // Gives the numbers 100 through 499 as text.
    for (int right = 100; right < 500; ++right)
        rights << QString::number(right);
    return rights;
}
