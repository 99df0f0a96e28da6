#include "LargeShop.h"

#include "data/Database.h"
#include "data/DbTransaction.h"

#include <QDate>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;
using namespace smpos;

void LargeShop::fill(Database &db) const
{
    QRandomGenerator random(20261212); // the same shop every run
    DbTransaction work(db);
    for (int g = 0; g < goods; ++g) {
        db.execute(u"insert into goodsinfo(goodsid,categoryid,goodsname,barcode,jianma,unit,"
                   "inprice,saleprice1,costprice) values(:id,:c,:n,:b,:j,'个',:ip,:sp,:cp)"_s,
                   {u"G%1"_s.arg(g, 6, 10, QChar(u'0')), QString::number(g % 40),
                    u"商品%1"_s.arg(g), u"69%1"_s.arg(g, 11, 10, QChar(u'0')), u"SP%1"_s.arg(g),
                    5.0 + g % 50, 8.0 + g % 50, 5.0 + g % 50});
    }
    for (int c = 0; c < clients; ++c) {
        db.execute(u"insert into clientinfo(clientid,clientname,rebate,buyprice) "
                   "values(:id,:n,1,0)"_s,
                   {u"C%1"_s.arg(c, 6, 10, QChar(u'0')), u"客户%1"_s.arg(c)});
    }
    const QDate first(2026, 1, 1);
    for (int d = 0; d < documents; ++d) {
        const bool purchase = d % 5 == 0;
        const QString code =
            u"%1%2"_s.arg(purchase ? u"CG"_s : u"XS"_s).arg(d, 12, 10, QChar(u'0'));
        const QString date = first.addDays(d % 365).toString(u"yyyy-MM-dd"_s) + u" 10:00:00"_s;
        db.execute(u"insert into transinfo(transcode,transtype,transdate,csid,operid,transmoney,"
                   "factmoney,yhmoney,inoutflag) values(:tc,:tt,:td,:cs,'000',0,0,0,:io)"_s,
                   {code, purchase ? u"采购入库"_s : u"销售出库"_s, date,
                    u"C%1"_s.arg(random.bounded(clients), 6, 10, QChar(u'0')), purchase ? 1 : -1});
        for (int l = 0; l < linesPerDocument; ++l) {
            const double num = (purchase ? 20.0 : -1.0) * (1 + random.bounded(3));
            db.execute(
                u"insert into transdetail(transcode,goodsid,goodscost,goodsprice,rebate,"
                "reprice,num,nmoney) values(:tc,:g,5,8,1,8,:n,:m)"_s,
                {code, u"G%1"_s.arg(random.bounded(goods), 6, 10, QChar(u'0')), num, -8.0 * num});
        }
    }
    work.commit();
}
