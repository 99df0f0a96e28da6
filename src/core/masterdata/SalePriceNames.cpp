/*
 * Reads and writes the four sale price names in defItem.dat. read() decodes the bytes, splits them
 * into lines and picks each name by key or by position; the getters fall back to built-in texts
 * only when the file is absent. write() checks all four names before it touches the file.
 */
#include "core/masterdata/SalePriceNames.h"

#include "core/base/AppError.h"
#include "core/base/ProgramFolder.h"
#include "core/text/GbkCodec.h"

#include <QFile>
#include <QSaveFile>
#include <QUtf8StringView>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

const QString FileName = u"defItem.dat"_s;

QString key(int index)
{
    // Zero-based: index 0 gives "saleprice1".
    return u"saleprice%1"_s.arg(index + 1);
}

QString decode(QByteArray bytes)
{
    // A UTF-8 byte order mark is dropped before the test, so it never ends up in the first name.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    if (QUtf8StringView(bytes).isValidUtf8())
        return QString::fromUtf8(bytes);
    // Older shops wrote the file in the system's GB2312 code page; GB18030 holds it all.
    return GbkCodec::decodeGb18030(bytes);
}

QString valueOf(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    // Everything after the first '=': "saleprice1=a=b" gives "a=b"; a line without '=' gives an
    // empty name.
    return eq < 0 ? QString() : line.mid(eq + 1);
}

QStringList numbered(const QString &pattern)
{
    QStringList names;
    for (int i = 1; i <= SalePriceNames::Count; ++i)
        names << pattern.arg(i);
    return names;
}

} // namespace

QString SalePriceNames::filePath(const QString &programFolder)
{
    return ProgramFolder::path(programFolder, FileName);
}

std::optional<QStringList> SalePriceNames::read(const QString &path, Lookup lookup)
{
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(u"无法读取 %1：%2"_s.arg(path, file.errorString()));

    QStringList lines = decode(file.readAll()).split(u'\n');
    for (QString &line : lines) {
        // write() ends lines with CR LF; the CR is removed here so it does not stay in the names.
        if (line.endsWith(u'\r'))
            line.chop(1);
    }

    QStringList names;
    if (lookup == Lookup::FileOrder) {
        for (int i = 0; i < Count; ++i)
            names << (i < lines.size() ? valueOf(lines.at(i)) : QString());
        return names;
    }
    for (int i = 0; i < Count; ++i) {
        const QString wanted = key(i);
        QString name;
        for (const QString &line : lines) {
            const qsizetype eq = line.indexOf(u'=');
            // The key is not trimmed, so " saleprice1=x" does not match; the value keeps any
            // spaces.
            if (eq >= 0 && QStringView(line).left(eq).compare(wanted, Qt::CaseInsensitive) == 0) {
                name = line.mid(eq + 1);
                break;
            }
        }
        names << name;
    }
    return names;
}

QStringList SalePriceNames::builtInGridNames()
{
    return numbered(u"售价%1"_s);
}

QStringList SalePriceNames::builtInEditorCaptions()
{
    return numbered(u"售   价%1："_s);
}

QStringList SalePriceNames::builtInProposals()
{
    return {u"售价一"_s, u"售价二"_s, u"售价三"_s, u"售价四"_s};
}

QStringList SalePriceNames::gridNames(const QString &path, Lookup lookup)
{
    return read(path, lookup).value_or(builtInGridNames());
}

QStringList SalePriceNames::editorCaptions(const QString &path)
{
    const auto names = read(path);
    if (!names)
        return builtInEditorCaptions();
    QStringList captions;
    for (const QString &name : *names)
        captions << name + u"："_s;
    return captions;
}

QStringList SalePriceNames::proposals(const QString &path)
{
    return read(path).value_or(builtInProposals());
}

void SalePriceNames::write(const QString &path, const QStringList &names)
{
    // Every name is checked before the file is opened, so a refusal leaves the old file as it was.
    if (names.size() != Count)
        throw AppError(u"请填写完整！"_s);
    QString text;
    for (int i = 0; i < Count; ++i) {
        const QString name = names.at(i).trimmed();
        if (name.isEmpty())
            throw AppError(u"请填写完整！"_s);
        text += key(i) + u'=' + name + u"\r\n"_s;
    }

    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so a failed write keeps the previous file.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        throw AppError(u"无法保存 %1：%2"_s.arg(path, file.errorString()));
}

} // namespace smpos
