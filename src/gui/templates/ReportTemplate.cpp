/*
 * Turns a template's XML text into a ReportTemplate, checking every element and attribute as it
 * goes. The reader helpers below throw SyntaxError carrying the reader's current line, and parse
 * catches it and rethrows an AppError that names the file and that line, so no partly read
 * template is returned. Reading is strictly nested: parse walks the children of <report>, readBand
 * walks a band's objects, and each helper leaves the reader on its element's end tag so the
 * caller's readNextStartElement loop can carry on from there.
 */
#include "gui/templates/ReportTemplate.h"

#include "core/base/AppError.h"
#include "core/base/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

// The font a page gets when it names none, and the one written into emptySource.
const QString DefaultFont = u"Noto Sans CJK SC"_s;

// A fault in the template's text, at the reader's line.
struct SyntaxError
{
    qint64 line;
    QString what;
};

// Every check in this file reports through here, and the message is caught once, in parse.
[[noreturn]] void fail(const QXmlStreamReader &xml, const QString &what)
{
    throw SyntaxError{xml.lineNumber(), what};
}

// Takes one element's attributes when it is made, so it must be built while the reader is on that
// element's start tag. It keeps a reference to the reader only for the line and element name in
// messages, and must not outlive it.
class Attributes
{
public:
    explicit Attributes(const QXmlStreamReader &xml) : m_xml(xml), m_attrs(xml.attributes()) {}

    bool has(const QString &name) const { return m_attrs.hasAttribute(name); }

    QString text(const QString &name, const QString &fallback = {}) const
    {
        return has(name) ? m_attrs.value(name).toString() : fallback;
    }

    // With no fallback the attribute is required. Surrounding spaces are allowed, so " 12.5 "
    // reads as 12.5, while "12mm" fails.
    double number(const QString &name, std::optional<double> fallback = std::nullopt) const
    {
        if (!has(name)) {
            if (!fallback)
                fail(m_xml, u"<%1> 缺少属性 %2"_s.arg(m_xml.name().toString(), name));
            return *fallback;
        }
        bool ok = false;
        const double value = m_attrs.value(name).trimmed().toDouble(&ok);
        if (!ok)
            fail(m_xml, u"属性 %1 的值“%2”不是数字"_s.arg(name, m_attrs.value(name).toString()));
        return value;
    }

    // Only true, false, 1 and 0 are accepted, in any case, so "yes" is a fault rather than the
    // default. fail does not return, so no value is needed after it.
    bool flag(const QString &name, bool fallback) const
    {
        if (!has(name))
            return fallback;
        const QString value = m_attrs.value(name).trimmed().toString().toLower();
        if (value == u"true"_s || value == u"1"_s)
            return true;
        if (value == u"false"_s || value == u"0"_s)
            return false;
        fail(m_xml, u"属性 %1 的值“%2”应为 true 或 false"_s.arg(name, value));
    }

    // One of the given words (compared without regard to case), as its index.
    int choice(const QString &name, const QStringList &words, int fallback) const
    {
        // The words must be given in lower case, since the value is lowered before the search.
        // Callers cast the index straight to an enum, so each list's order must match its enum's
        // order, as kinds in readObject does for ObjectKind.
        if (!has(name))
            return fallback;
        const QString value = m_attrs.value(name).trimmed().toString().toLower();
        const int index = words.indexOf(value);
        if (index < 0)
            fail(m_xml, u"属性 %1 的值“%2”应为 %3 之一"_s.arg(name, value, words.join(u", "_s)));
        return index;
    }

    QRectF rect() const
    {
        // All four of x, y, width and height are required here.
        return QRectF(number(u"x"_s), number(u"y"_s), number(u"width"_s), number(u"height"_s));
    }

private:
    const QXmlStreamReader &m_xml;
    QXmlStreamAttributes m_attrs;
};

// One number sets all four sides, and four are read as left, top, right, bottom, so "2 4 2 4"
// gives 2 mm at the sides and 4 mm above and below. Two or three numbers, or none at all, are a
// fault.
QMarginsF readMargins(const QXmlStreamReader &xml, const QString &value)
{
    const QStringList parts = value.simplified().split(u' ', Qt::SkipEmptyParts);
    QList<double> numbers;
    for (const QString &part : parts) {
        bool ok = false;
        numbers << part.toDouble(&ok);
        if (!ok)
            fail(xml, u"margins 的值“%1”不是数字"_s.arg(value));
    }
    if (numbers.size() == 1)
        return QMarginsF(numbers[0], numbers[0], numbers[0], numbers[0]);
    if (numbers.size() == 4)
        return QMarginsF(numbers[0], numbers[1], numbers[2], numbers[3]);
    fail(xml, u"margins 应为一个数或“左 上 右 下”四个数"_s);
}

// Called with the reader on an object's start tag, and returns with it on that object's end tag.
// The element name picks the kind by its place in kinds, which follows ObjectKind.
ReportTemplate::Object readObject(QXmlStreamReader &xml)
{
    using Kind = ReportTemplate::ObjectKind;
    static const QStringList kinds{u"text"_s, u"line"_s, u"frame"_s, u"barcode"_s, u"image"_s};
    const int kind = kinds.indexOf(xml.name().toString());
    if (kind < 0)
        fail(xml, u"未知的对象 <%1>"_s.arg(xml.name().toString()));

    const Attributes attrs(xml);
    ReportTemplate::Object object;
    object.kind = static_cast<Kind>(kind);
    // Kept so that later messages about this object can point back into the file.
    object.sourceLine = static_cast<int>(xml.lineNumber());
    object.lineWidth = attrs.number(u"linewidth"_s, 0.2);
    if (object.kind == Kind::Line) {
        object.line = QLineF(attrs.number(u"x1"_s), attrs.number(u"y1"_s), attrs.number(u"x2"_s),
                             attrs.number(u"y2"_s));
        // A line's rect is the box around its ends: from (10,5) to (2,1) gives x 2, y 1, width 8,
        // height 4.
        object.rect = QRectF(object.line.p1(), object.line.p2()).normalized();
    } else {
        object.rect = attrs.rect();
        if (object.rect.width() < 0 || object.rect.height() < 0)
            fail(xml, u"宽度和高度不能为负数"_s);
    }

    switch (object.kind) {
    case Kind::Text: {
        static const QList<Qt::Alignment> horizontal{Qt::AlignLeft, Qt::AlignHCenter,
                                                     Qt::AlignRight};
        static const QList<Qt::Alignment> vertical{Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
        // Each choice falls back to index 0, so a text with no align or valign sits at the top
        // left.
        object.align =
            horizontal[attrs.choice(u"align"_s, {u"left"_s, u"center"_s, u"right"_s}, 0)] |
            vertical[attrs.choice(u"valign"_s, {u"top"_s, u"center"_s, u"bottom"_s}, 0)];
        object.font = attrs.text(u"font"_s);
        object.fontSize = attrs.number(u"fontsize"_s, 0.0);
        object.bold = attrs.flag(u"bold"_s, false);
        object.wrap = attrs.flag(u"wrap"_s, true);
        object.grow = attrs.flag(u"grow"_s, false);
        object.border = attrs.flag(u"border"_s, false);
        object.format = attrs.text(u"format"_s);
        object.dateFormat = attrs.text(u"dateformat"_s);
        break;
    }
    case Kind::Barcode:
        // Fallback index 1 makes Code 128 the symbology when type is left out.
        object.symbology = static_cast<ReportTemplate::Symbology>(
            attrs.choice(u"type"_s, {u"ean13"_s, u"code128"_s, u"auto"_s}, 1));
        object.showText = attrs.flag(u"text"_s, true);
        object.font = attrs.text(u"font"_s);
        break;
    case Kind::Image:
        object.imageFile = attrs.text(u"file"_s);
        if (object.imageFile.isEmpty())
            fail(xml, u"<image> 缺少属性 file"_s);
        object.keepAspect = attrs.flag(u"keepaspect"_s, true);
        break;
    case Kind::Line:
    case Kind::Frame:
        break;
    }

    // Texts and barcodes carry their content; the other objects are empty.
    if (object.kind == Kind::Text || object.kind == Kind::Barcode) {
        // Leaves the reader on the end tag. A nested element sets the reader's error, which is
        // reported as a fault here.
        object.content = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (xml.hasError())
            fail(xml, u"<%1> 里只能写文字"_s.arg(kinds[kind]));
    } else {
        // Other kinds take no content, so this skips to the end tag, allowing only whitespace and
        // tokens that are neither elements nor text, such as comments.
        xml.readNext();
        while (!xml.isEndElement() && !xml.atEnd()) {
            if (xml.isStartElement())
                fail(xml, u"<%1> 里不能有 <%2>"_s.arg(kinds[kind], xml.name().toString()));
            if (xml.isCharacters() && !xml.isWhitespace())
                fail(xml, u"<%1> 里不能有文字"_s.arg(kinds[kind]));
            xml.readNext();
        }
    }
    return object;
}

ReportTemplate::Band readBand(QXmlStreamReader &xml)
{
    const Attributes attrs(xml);
    ReportTemplate::Band band;
    // Checked first because choice would otherwise quietly turn a band with no type into a title.
    if (!attrs.has(u"type"_s))
        fail(xml, u"<band> 缺少属性 type"_s);
    band.type = static_cast<ReportTemplate::BandType>(attrs.choice(
        u"type"_s, {u"title"_s, u"pageheader"_s, u"data"_s, u"summary"_s, u"pagefooter"_s}, 0));
    band.height = attrs.number(u"height"_s);
    if (band.height < 0)
        fail(xml, u"band 的高度不能为负数"_s);
    band.alias = attrs.text(u"alias"_s).trimmed();
    if (band.type == ReportTemplate::BandType::Data && band.alias.isEmpty())
        fail(xml, u"数据带 <band type=\"data\"> 缺少属性 alias（数据集别名）"_s);
    // Read only when one of the two attributes is present; otherwise the band keeps 1 column and
    // width 0. columns must be a whole number of at least 1, so 2.5 and 0 both fail.
    if (attrs.has(u"columns"_s) || attrs.has(u"columnwidth"_s)) {
        if (band.type != ReportTemplate::BandType::Data)
            fail(xml, u"只有数据带可以分栏（columns）"_s);
        const double columns = attrs.number(u"columns"_s, 1.0);
        if (columns < 1 || columns != std::floor(columns))
            fail(xml, u"columns 应为不小于 1 的整数"_s);
        band.columns = static_cast<int>(columns);
        band.columnWidth = attrs.number(u"columnwidth"_s, 0.0);
        if (band.columnWidth < 0)
            fail(xml, u"columnwidth 不能为负数"_s);
    }
    // Each child start tag must be an object. readObject ends on its end tag, so this loop stops
    // at </band>.
    while (xml.readNextStartElement())
        band.objects << readObject(xml);
    return band;
}

QStringList readVariables(QXmlStreamReader &xml)
{
    QStringList names;
    // Only <variable> children are accepted, and anything inside one is skipped. Names are kept in
    // file order, duplicates included.
    while (xml.readNextStartElement()) {
        if (xml.name() != u"variable"_s)
            fail(xml, u"<variables> 里只能有 <variable>"_s);
        const QString name = Attributes(xml).text(u"name"_s).trimmed();
        if (name.isEmpty())
            fail(xml, u"<variable> 缺少属性 name"_s);
        names << name;
        xml.skipCurrentElement();
    }
    return names;
}

} // namespace

// Existence is checked apart from opening so the message tells a missing file from an unreadable
// one. The bytes are decoded as UTF-8.
ReportTemplate ReportTemplate::load(const QString &file)
{
    const QString shown = QDir::toNativeSeparators(file);
    QFile in(file);
    if (!in.exists())
        throw AppError(u"报表模板文件不存在：%1"_s.arg(shown));
    if (!in.open(QIODevice::ReadOnly))
        throw AppError(u"无法读取报表模板文件：%1（%2）"_s.arg(shown, in.errorString()));
    return parse(QString::fromUtf8(in.readAll()), file);
}

ReportTemplate ReportTemplate::parse(const QString &source, const QString &sourceFile)
{
    ReportTemplate result;
    result.m_sourceFile = sourceFile;
    result.m_font = DefaultFont;
    QXmlStreamReader xml(source);
    try {
        // Tested before the reader runs, so a blank file gets a plain message at its first line.
        if (source.trimmed().isEmpty())
            throw SyntaxError{1, u"文件是空的"_s};
        if (!xml.readNextStartElement()) {
            if (xml.hasError())
                fail(xml, xml.errorString());
            fail(xml, u"文件是空的"_s);
        }
        // Attributes of <report> itself, such as version, are not read.
        if (xml.name() != u"report"_s)
            fail(xml, u"根元素应为 <report>，而不是 <%1>"_s.arg(xml.name().toString()));
        bool hasPage = false;
        while (xml.readNextStartElement()) {
            const QString name = xml.name().toString();
            if (name == u"page"_s) {
                if (hasPage)
                    fail(xml, u"<page> 只能有一个"_s);
                hasPage = true;
                const Attributes attrs(xml);
                // Both page dimensions are required. A height of 0 makes roll paper, while a
                // negative height or a width of 0 or less is refused. Margins left out keep the
                // member's default of 10 on each side.
                result.m_pageSize = QSizeF(attrs.number(u"width"_s), attrs.number(u"height"_s));
                if (result.m_pageSize.width() <= 0 || result.m_pageSize.height() < 0)
                    fail(xml, u"纸张宽度应大于 0，高度不能为负数（0 表示卷纸）"_s);
                if (attrs.has(u"margins"_s))
                    result.m_margins = readMargins(xml, attrs.text(u"margins"_s));
                result.m_font = attrs.text(u"font"_s, DefaultFont);
                result.m_fontSize = attrs.number(u"fontsize"_s, 10.0);
                if (result.m_fontSize <= 0)
                    fail(xml, u"字号应大于 0"_s);
                // Any content inside <page> is skipped unchecked.
                xml.skipCurrentElement();
            } else if (name == u"variables"_s) {
                result.m_variables << readVariables(xml);
            } else if (name == u"band"_s) {
                Band band = readBand(xml);
                // At most one band of each type is kept, which is why band() can return the first
                // match.
                if (result.band(band.type))
                    fail(xml, u"同一类型的 band 只能有一个"_s);
                result.m_bands << band;
            } else {
                fail(xml, u"未知的元素 <%1>"_s.arg(name));
            }
        }
        // readNextStartElement also stops on a reader error, so the end of the loop alone does not
        // prove the document well formed.
        if (xml.hasError())
            fail(xml, xml.errorString());
        if (!hasPage)
            fail(xml, u"缺少 <page>（纸张大小）"_s);
    } catch (const SyntaxError &error) {
        throw AppError(u"报表模板 %1 有错误（第 %2 行）：%3"_s.arg(
            QDir::toNativeSeparators(sourceFile), QString::number(error.line), error.what));
    }
    return result;
}

QString ReportTemplate::emptySource()
{
    // An A4 sheet with 10 mm margins, the default font and no bands, which passes parse as it
    // stands.
    return u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<report version=\"1\">\n"
           "  <page width=\"210\" height=\"297\" margins=\"10 10 10 10\" font=\"%1\" "
           "fontsize=\"10\"/>\n"
           "</report>\n"_s.arg(DefaultFont);
}

QString ReportTemplate::extension()
{
    return u"smrpt"_s;
}

QString ReportTemplate::fileOf(const QString &programFolder, const QString &baseName)
{
    // ProgramFolder::path resolves report/<baseName>.smrpt against the given program folder.
    return ProgramFolder::path(programFolder, u"report/%1.%2"_s.arg(baseName, extension()));
}

QString ReportTemplate::folder() const
{
    // Empty for a template parsed without a source file, in which case relative image paths have
    // no folder to resolve against.
    return m_sourceFile.isEmpty() ? QString() : QFileInfo(m_sourceFile).absolutePath();
}

const ReportTemplate::Band *ReportTemplate::band(BandType type) const
{
    // The first band of the type. The pointer stays valid only while m_bands is unchanged.
    for (const Band &band : m_bands) {
        if (band.type == type)
            return &band;
    }
    return nullptr;
}

QString ReportTemplate::dataAlias() const
{
    const Band *data = band(BandType::Data);
    return data ? data->alias : QString();
}

} // namespace smpos
