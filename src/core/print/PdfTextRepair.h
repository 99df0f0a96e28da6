#pragma once

#include <QByteArray>
#include <QString>

namespace smpos {

// Puts right the text that a PDF viewer finds behind the glyphs of a PDF the
// program wrote.
//
// The CJK fonts draw a Kangxi or CJK radical and its ideograph (⼈ and 人,
// ⺠ and 民) with one glyph, and Qt's PDF writer names each glyph in the
// font's ToUnicode map by the lowest character drawn with it: the radical.
// A saved bill then shows 人民路 but is searched and copied as ⼈⺠路. The
// maps are rewritten afterwards with each radical as its unified ideograph
// (Unicode's EquivalentUnifiedIdeograph.txt, compiled in); nothing else in
// the file changes.
class PdfTextRepair
{
public:
    // Rewrites the ToUnicode maps of a written PDF in place; the number of
    // maps changed (0 leaves the file untouched). AppError when the file
    // cannot be read as a PDF or written back.
    static int repairFile(const QString &fileName);

    // One ToUnicode CMap with every radical target made its ideograph; the
    // map as given when none needed it.
    static QByteArray repairCMap(const QByteArray &cmap);

    // The unified ideograph a radical stands for; any other character as given.
    static char32_t ideographOf(char32_t c);
};

} // namespace smpos
