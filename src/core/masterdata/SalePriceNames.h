#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace smpos {

// The display names of saleprice1..saleprice4, kept in defItem.dat in the
// program folder as four "salepriceN=name" lines. Written as UTF-8; a file of
// an older shop in GB18030 still reads.
class SalePriceNames
{
public:
    static constexpr int Count = 4;

    enum class Lookup
    {
        // Each name under its key "salepriceN"; the first line with the key
        // wins, a missing key gives an empty name.
        ByKey,
        // The values of the first four lines in file order (the client and
        // label windows read the file this way).
        FileOrder
    };

    // defItem.dat in programFolder.
    static QString filePath(const QString &programFolder);

    // The four names, or nothing when the file does not exist (every reader
    // then keeps its built-in captions). Raises AppError when the file exists
    // but cannot be read.
    static std::optional<QStringList> read(const QString &path, Lookup lookup = Lookup::ByKey);

    // The names for grid titles and price choices: the file's, else
    // "售价1".."售价4".
    static QStringList gridNames(const QString &path, Lookup lookup = Lookup::ByKey);
    // The goods editor's price captions: each name followed by "：", else
    // "售   价1：".."售   价4：".
    static QStringList editorCaptions(const QString &path);
    // What the names window proposes: the file's names, else "售价一".."售价四".
    static QStringList proposals(const QString &path);

    static QStringList builtInGridNames();
    static QStringList builtInEditorCaptions();
    static QStringList builtInProposals();

    // Writes the file anew with the four trimmed names. Raises AppError
    // "请填写完整！" when a name is empty (nothing is written) and AppError when
    // the file cannot be written.
    static void write(const QString &path, const QStringList &names);
};

} // namespace smpos
