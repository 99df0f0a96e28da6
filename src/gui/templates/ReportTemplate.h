#pragma once

#include <QLineF>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace smpos {

// A print template as read from its XML file: the page, the bands and the
// objects placed on them, every length in millimetres. Nothing here knows the
// data; TemplateLayout fills the bands with rows and variables.
//
//   <report version="1">
//     <page width="58" height="0" margins="2 2 2 2" font="Noto Sans CJK SC" fontsize="9"/>
//     <variables><variable name="单位名称"/></variables>
//     <band type="title" height="8">
//       <text x="0" y="0" width="54" height="6" align="center" bold="true">[单位名称]</text>
//     </band>
//     <band type="data" alias="frxDB_pos" height="5">
//       <text x="30" y="0" width="24" height="5" align="right"
//       format="0.00">[frxDB_pos.totalmoney]</text>
//     </band>
//     <band type="summary" height="6">
//       <text x="0" y="0" width="54" height="5"
//       format="￥0.00">合计：[SUM(frxDB_pos.totalmoney)]</text>
//     </band>
//   </report>
//
// A page height of 0 is roll paper: one page as long as its content.
//
// Labels on a sheet: <band type="data" alias="…" height="37" columns="3">
// puts three rows side by side before the next row of labels. A barcode of
// type="auto" is an EAN-13 when its data is a valid one, else a Code 128.
//
// A text with grow="true" stretches to fit its wrapped lines; what stands
// below it moves down, and what reaches the band's bottom edge (the other
// bordered cells of a row, frames, rules) follows the grown bottom down. A
// band that fits on no page is cut at the bottom of the page's body.
class ReportTemplate
{
public:
    enum class BandType
    {
        Title,      // once, at the top of the first page
        PageHeader, // at the top of every page (below the title on the first)
        Data,       // once per row of the data set
        Summary,    // once, after the last row
        PageFooter  // at the bottom of every page
    };

    enum class ObjectKind
    {
        Text,
        Line,
        Frame,
        Barcode,
        Image
    };

    enum class Symbology
    {
        Ean13,
        Code128,
        Auto // EAN-13 for a valid EAN-13 code, else Code 128
    };

    struct Object
    {
        ObjectKind kind = ObjectKind::Text;
        QRectF rect;     // within the band; unused by lines
        QLineF line;     // lines only
        QString content; // text with [expressions]; the data of a barcode
        Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
        QString font;        // empty: the page's font
        double fontSize = 0; // points; 0: the page's size
        bool bold = false;
        bool wrap = true;
        bool grow = false;   // the object (and its band) stretches to fit the text
        bool border = false; // a frame around a text
        QString format;      // numbers: "0.00", "￥0.00", ",0.00" …
        QString dateFormat;  // dates: "yyyy-MM-dd HH:mm" …
        double lineWidth = 0.2;
        Symbology symbology = Symbology::Code128;
        bool showText = true; // barcodes: the human-readable digits
        QString imageFile;    // relative to the template's folder
        bool keepAspect = true;
        int sourceLine = 0;
    };

    struct Band
    {
        BandType type = BandType::Title;
        double height = 0;
        QString alias; // data bands only
        // Data bands on label stock: rows placed across in this many columns
        // (filled left to right, then the next row of labels below), each
        // columnWidth wide; 0 divides the page's width between margins.
        int columns = 1;
        double columnWidth = 0;
        QList<Object> objects;
    };

    // Reads and checks a template file; a missing, unreadable or malformed
    // file raises AppError with a message that names the file.
    static ReportTemplate load(const QString &file);
    // The same for a text in hand; sourceFile names it in messages and is the
    // folder that image paths are relative to.
    static ReportTemplate parse(const QString &xml, const QString &sourceFile);

    // The source of an empty A4 layout, for a template that does not exist yet.
    static QString emptySource();

    // The template files' extension, without the dot.
    static QString extension();
    // The file of a report by its base name: <folder>/report/<name>.smrpt
    static QString fileOf(const QString &programFolder, const QString &baseName);

    const QString &sourceFile() const { return m_sourceFile; }
    QString folder() const;

    // Height 0 for roll paper.
    QSizeF pageSize() const { return m_pageSize; }
    bool isRoll() const { return m_pageSize.height() <= 0; }
    QMarginsF margins() const { return m_margins; }
    const QString &font() const { return m_font; }
    double fontSize() const { return m_fontSize; }
    const QStringList &variables() const { return m_variables; }

    // nullptr when the template has no band of that type.
    const Band *band(BandType type) const;
    const QList<Band> &bands() const { return m_bands; }
    // The alias of the data band, or an empty text.
    QString dataAlias() const;

private:
    QString m_sourceFile;
    QSizeF m_pageSize{210, 297};
    QMarginsF m_margins{10, 10, 10, 10};
    QString m_font;
    double m_fontSize = 10;
    QStringList m_variables;
    QList<Band> m_bands;
};

} // namespace smpos
