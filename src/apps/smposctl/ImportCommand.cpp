/*
 * Parses "goods|clients file [folder]", opens the folder's database without creating it, and runs
 * MasterDataImport on that connection on the calling thread. The result's message goes to out on
 * success and to err on failure. Exit codes: 2 for bad arguments, 1 for a failed connection or
 * import, 0 for success.
 */
#include "ImportCommand.h"

#include "core/base/AppError.h"
#include "core/data/Database.h"
#include "core/data/ShopDatabase.h"
#include "core/import/MasterDataImport.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace smpos {

ImportCommand::ImportCommand(QTextStream &out, QTextStream &err) : m_out(out), m_err(err) {}

QString ImportCommand::usage()
{
    return u"  import goods|clients 文件 [目录]\n"
           "                   从 Excel 工作簿（.xls 或 .xlsx）的 sheet1 导入商品或客户资料，\n"
           "                   全部成功才保存，编号已存在的行跳过\n"_s;
}

int ImportCommand::run(const QStringList &arguments, const QString &defaultFolder)
{
    // Returns 2 without printing anything; the caller shows usage.
    if (arguments.size() < 2 || arguments.size() > 3 ||
        (arguments.at(0) != u"goods"_s && arguments.at(0) != u"clients"_s))
        return 2;
    const auto kind = arguments.at(0) == u"goods"_s ? MasterDataImport::Kind::Goods
                                                    : MasterDataImport::Kind::Clients;
    // Relative paths for the file and the folder resolve against the current directory.
    const QString file = QFileInfo(arguments.at(1)).absoluteFilePath();
    const QString folder =
        QDir(arguments.size() > 2 ? arguments.at(2) : defaultFolder).absolutePath();

    ShopDatabase::Opened opened;
    try {
        opened = ShopDatabase::open(ConnectionSettings::fromProgramFolder(folder),
                                    ShopDatabase::Create::Never);
    } catch (const AppError &e) {
        m_err << u"连接数据库失败！%1\n"_s.arg(e.message());
        m_err.flush();
        return 1;
    }
    // Any message from settling an interrupted restore is printed before the import's own message.
    if (!opened.settledRestore.isEmpty())
        m_out << opened.settledRestore << '\n';
    const MasterDataImport::Result result = MasterDataImport(*opened.db, kind).importFile(file);
    QTextStream &stream = result.ok ? m_out : m_err;
    stream << result.message << '\n';
    stream.flush();
    return result.ok ? 0 : 1;
}

} // namespace smpos
