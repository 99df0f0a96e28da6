/*
 * Fills a report template with its data and cuts it into pages of positioned items, then paints
 * those pages. The constructor runs build, which drives a Paginator over the bands. For each band
 * the Paginator asks placeBand for its items, which evaluates bracketed expressions through
 * evaluate and evaluateOne and grows wrapped texts to the height textHeight measures. The
 * Paginator then sets the items at the running y position on the last page. After pagination,
 * build sets the roll height and puts the real page count into every text; paint and the text
 * queries read the items back through objectOf and boxOf.
 */
#include "gui/templates/TemplateLayout.h"

#include "core/grid/DisplayFormat.h"
#include "core/text/Formats.h"
#include "core/text/NumberFormat.h"
#include "gui/templates/TemplateBarcode.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

// Texts are measured on a fine grid so that the layout does not depend on the
// device it will be painted on.
constexpr int MeasureDpi = 1200;
// Tolerance in millimetres for the position comparisons below, so lengths that differ only by
// floating-point rounding count as equal.
constexpr double Epsilon = 0.001;

// The page count is known only when the last page is made; until then this
// stands in for it.
const QString TotalPagesMark = QString(QChar(0xE000));

// Serves only to report MeasureDpi as a resolution to QFontMetricsF; nothing is drawn on it, and
// it is built once on first call.
const QPaintDevice &measureDevice()
{
    static const QImage device = [] {
        QImage image(8, 8, QImage::Format_RGB32);
        // Dots per metre is dots per inch over 0.0254 metres per inch: 1200 / 0.0254 ≈ 47244.
        const int dotsPerMeter = qRound(MeasureDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

// Turns a value into printed text. Invalid or null values give an empty text, date and time values
// use the object's dateFormat, and numeric values use its number format. A text that parses as a
// number or as a date-time is still formatted when the matching format is set; anything else
// prints as its plain text.
QString display(const QVariant &value, const ReportTemplate::Object &object)
{
    if (!value.isValid() || value.isNull())
        return {};
    const QString &dateFormat = object.dateFormat;
    switch (value.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        // With no date format of its own, the object shows dates in the DisplayFormat default.
        if (dateFormat.isEmpty())
            return DisplayFormat::text(value);
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(dateFormat);
        if (value.typeId() == QMetaType::QTime)
            return value.toTime().toString(dateFormat);
        return value.toDateTime().toString(dateFormat);
    default:
        break;
    }
    if (DisplayFormat::isNumeric(value))
        return DisplayFormat::text(value, object.format);
    const QString text = value.toString();
    // For example, a field held as the text " 12.5" is formatted as the number 12.5 once the
    // object has a number format.
    if (!object.format.isEmpty()) {
        bool ok = false;
        const double number = text.trimmed().toDouble(&ok);
        if (ok)
            return NumberFormat::format(object.format, number);
    }
    if (!dateFormat.isEmpty()) {
        // Dates come from the database as "YYYY-MM-DD HH:MM:SS" texts.
        const QDateTime when = Formats::parseDateTime(text);
        if (when.isValid())
            return when.toString(dateFormat);
    }
    return text;
}

// Bordered cells keep their text off the lines.
double padding(const ReportTemplate::Object &object)
{
    // In millimetres, like every layout length; only bordered objects get it.
    return object.border ? 0.8 : 0.0;
}

double verticalPadding(const ReportTemplate::Object &object)
{
    return object.border ? 0.5 : 0.0;
}

int textFlags(const ReportTemplate::Object &object)
{
    // Used both for measuring and for drawing, so wrapping is decided the same way in both.
    return static_cast<int>(object.align) | (object.wrap ? Qt::TextWordWrap : 0);
}

} // namespace

// The per-placement state that evaluateOne reads to answer row- and page-dependent expressions.
struct TemplateLayout::Context
{
    int row = -1; // the data row being printed, -1 outside the data band
    // One-based; startPage sets it to the number of pages made so far.
    int page = 1;
};

TemplateLayout::TemplateLayout(ReportTemplate report, TemplateData data,
                               TemplateVariables::RowLookup variables, QDateTime printTime)
    : m_report(std::move(report)), m_data(std::move(data)), m_variables(std::move(variables)),
      m_printTime(std::move(printTime))
{
    // The whole layout is computed here, so every query after construction reads finished pages.
    build();
}

// Cuts the filled template into pages: it walks the bands top to bottom,
// starting a page with the title (first page only) and the page header, a
// band that does not fit on a new one, and ending each with its footer.
class TemplateLayout::Paginator
{
public:
    // Finds the first band of each type (-1 when absent) and reserves room for the footer. The
    // body ends at the paper height minus the bottom margin and the footer's template height. For
    // example, 297 − 10 − 15 = 272 mm; on roll paper it has no end.
    explicit Paginator(TemplateLayout &layout)
        : m_layout(layout), m_report(layout.m_report), m_pages(layout.m_pages),
          m_roll(m_report.isRoll()), m_margins(m_report.margins()),
          m_paperHeight(m_report.pageSize().height())
    {
        using Type = ReportTemplate::BandType;
        m_title = indexOf(Type::Title);
        m_header = indexOf(Type::PageHeader);
        m_dataBand = indexOf(Type::Data);
        m_summary = indexOf(Type::Summary);
        m_footer = indexOf(Type::PageFooter);
        const double footerHeight = m_footer >= 0 ? m_report.bands()[m_footer].height : 0;
        m_bottom = m_roll ? std::numeric_limits<double>::max()
                          : m_paperHeight - m_margins.bottom() - footerHeight;
        m_y = m_margins.top();
        m_bodyTop = m_y;
    }

    // Lays out every band; returns where the content ends (a roll's height).
    double run()
    {
        // The order matters: the first page's title and header come first, then every data row,
        // then the summary once, and the last page's footer at the end.
        startPage();
        // Rows are placed only when the data band's alias is one the data set knows; otherwise
        // only the title, header, summary and footer print.
        if (m_dataBand >= 0 && m_layout.m_data.isAlias(m_report.bands()[m_dataBand].alias))
            placeRows();
        if (m_summary >= 0)
            flow(m_summary);
        finishPage();
        // On a roll this includes the footer, since finishPage advances m_y there.
        return m_y;
    }

private:
    // Only the first band of each type is found, so a second band of the same type is never
    // placed.
    int indexOf(ReportTemplate::BandType type) const
    {
        const QList<ReportTemplate::Band> &bands = m_report.bands();
        for (int i = 0; i < bands.size(); ++i) {
            if (bands[i].type == type)
                return i;
        }
        return -1;
    }

    // Puts a band's items on the page at y. Of a band that runs past the
    // body, what starts below it is left off and the rest is cut there.
    void settle(QList<Item> &items, double height, double x = 0)
    {
        // Every item gets the band's corner; where it sits within the band comes from its template
        // rect plus shift.
        for (Item &item : items)
            item.origin = QPointF(m_margins.left() + x, m_y);
        // Only a band that overruns the body is trimmed. Items starting at or below the bottom are
        // dropped, and those crossing it get clipBottom so paint cuts them there.
        if (m_y + height > m_bottom + Epsilon) {
            QList<Item> shown;
            for (Item &item : items) {
                const QRectF box = m_layout.boxOf(item);
                if (box.top() >= m_bottom - Epsilon)
                    continue;
                if (box.bottom() > m_bottom + Epsilon)
                    item.clipBottom = m_bottom;
                shown << item;
            }
            items = shown;
        }
        // The items go onto the last page, so startPage must have run first.
        m_pages.last().items << items;
        // The full height is added even when the band was cut.
        m_y += height;
    }

    // Places the band with no fitting check; used for the title and page header, which start every
    // page.
    double place(int band)
    {
        double height = 0;
        QList<Item> items = m_layout.placeBand(band, m_context, height);
        settle(items, height);
        return height;
    }

    void startPage()
    {
        m_pages.append(Page());
        m_context.page = static_cast<int>(m_pages.size());
        m_y = m_margins.top();
        // The title and header are evaluated with no row, so field and [Line] expressions in them
        // print as outside the data band. The row is restored afterwards so the band that forced
        // the break is re-evaluated for its own row.
        const int savedRow = std::exchange(m_context.row, -1);
        if (m_context.page == 1 && m_title >= 0)
            m_titleHeight = place(m_title);
        if (m_header >= 0)
            place(m_header);
        m_context.row = savedRow;
        // The body begins below the title and header; placeFitting compares against this.
        m_bodyTop = m_y;
    }

    void finishPage()
    {
        // Without a footer band, a page simply ends where its content ends.
        if (m_footer < 0)
            return;
        const int savedRow = std::exchange(m_context.row, -1);
        double height = 0;
        QList<Item> items = m_layout.placeBand(m_footer, m_context, height);
        // On sheets the footer sits against the bottom margin at its grown height, for example 297
        // − 10 − 15 = 272 mm; on a roll it follows the content directly.
        const double top = m_roll ? m_y : m_paperHeight - m_margins.bottom() - height;
        for (Item &item : items)
            item.origin = QPointF(m_margins.left(), top);
        m_pages.last().items << items;
        if (m_roll)
            m_y += height;
        m_context.row = savedRow;
    }

    // A band that does not fit goes to a new page, unless it already stands
    // where a new page would start it: then it would fit nowhere, and is cut
    // at the bottom of this page instead of leaving one blank.
    QList<Item> placeFitting(int band, double &height)
    {
        // The band is evaluated first to learn its height, which can grow with its texts.
        QList<Item> items = m_layout.placeBand(band, m_context, height);
        // This is where the band would start on a new page. For example, with a 10 mm top margin,
        // a 20 mm title and a 5 mm header, page 1's body starts at 35 mm but a new page's at 15
        // mm. A band at 35 mm on page 1 that does not fit therefore still moves on.
        const double freshTop = m_bodyTop - (m_context.page == 1 ? m_titleHeight : 0);
        if (m_y + height > m_bottom + Epsilon && m_y > freshTop + Epsilon) {
            finishPage();
            startPage();
            // The band is placed again after the break because [Page] has changed and its height
            // may change with it.
            items = m_layout.placeBand(band, m_context, height);
        }
        return items;
    }

    void flow(int band)
    {
        double height = 0;
        QList<Item> items = placeFitting(band, height);
        settle(items, height);
    }

    // The data band once per row; labels across a sheet: the first of a row
    // decides whether the row fits the page, and the row is as tall as its
    // tallest label.
    void placeRows()
    {
        const ReportTemplate::Band &data = m_report.bands()[m_dataBand];
        // A column count below 1 is treated as 1.
        const int across = std::max(1, data.columns);
        // Without an explicit width, the printable width is shared evenly, for example (210 − 10 −
        // 10) / 3 ≈ 63.33 mm per label.
        const double columnWidth =
            data.columnWidth > 0
                ? data.columnWidth
                : (m_report.pageSize().width() - m_margins.left() - m_margins.right()) / across;
        double rowTop = m_y;
        double rowHeight = 0;
        for (int row = 0; row < m_layout.m_data.rowCount(); ++row) {
            m_context.row = row;
            if (across == 1) {
                flow(m_dataBand);
                continue;
            }
            // With 3 across, rows 0, 1 and 2 fill columns 0, 1 and 2, and row 3 starts a new line
            // of labels.
            const int column = row % across;
            double height = 0;
            QList<Item> items;
            // Only the first label of a line may break the page; the rest of the line shares its
            // top.
            if (column == 0) {
                items = placeFitting(m_dataBand, height);
                rowTop = m_y;
                rowHeight = height;
            } else {
                items = m_layout.placeBand(m_dataBand, m_context, height);
                rowHeight = std::max(rowHeight, height);
            }
            // Each label is set at the line's top, and then y moves below the tallest label so
            // far, so the next line clears all of them.
            m_y = rowTop;
            settle(items, height, column * columnWidth);
            m_y = rowTop + rowHeight;
        }
        // Reset so the summary and footer evaluate as outside the data band.
        m_context.row = -1;
    }

    TemplateLayout &m_layout;
    const ReportTemplate &m_report;
    QList<Page> &m_pages;
    const bool m_roll;
    const QMarginsF m_margins;
    const double m_paperHeight;
    int m_title = -1;
    int m_header = -1;
    int m_dataBand = -1;
    int m_summary = -1;
    int m_footer = -1;
    // The lowest y the body may use on a page, in millimetres from the paper's top.
    double m_bottom = 0;
    Context m_context;
    // The running y position where the next band goes.
    double m_y = 0;
    double m_bodyTop = 0;
    // Zero until the title is placed on page 1.
    double m_titleHeight = 0;
};

void TemplateLayout::build()
{
    // The returned value is where the content ends; it matters only for roll paper.
    const double end = Paginator(*this).run();
    m_pageSize = m_report.pageSize();
    // A roll is as long as its content plus the bottom margin.
    if (m_report.isRoll())
        m_pageSize.setHeight(end + m_report.margins().bottom());

    // The count is known only now. Grown texts were measured with the one-character mark rather
    // than the final number.
    const QString pages = QString::number(m_pages.size());
    for (Page &page : m_pages) {
        for (Item &item : page.items)
            item.text.replace(TotalPagesMark, pages);
    }
}

// Builds one item per object of the band without touching the pages. It evaluates text and barcode
// content and grows text objects marked to grow up to their measured height. It then moves objects
// below grown ones down and reports the band's resulting height through height.
QList<TemplateLayout::Item> TemplateLayout::placeBand(int bandIndex, const Context &context,
                                                      double &height) const
{
    using Kind = ReportTemplate::ObjectKind;
    const ReportTemplate::Band &band = m_report.bands()[bandIndex];
    QList<Item> items;
    QList<double> growth;
    for (int i = 0; i < band.objects.size(); ++i) {
        const ReportTemplate::Object &object = band.objects[i];
        Item item;
        item.band = bandIndex;
        item.object = i;
        item.height = object.rect.height();
        if (object.kind == Kind::Text || object.kind == Kind::Barcode)
            item.text = evaluate(object.content, object, context);
        if (object.kind == Kind::Text && object.grow)
            item.height = std::max(item.height, textHeight(object, item.text));
        // An object's growth is never negative, because its height is at least its template
        // height.
        growth << item.height - object.rect.height();
        items << item;
    }

    // Whatever stands below a grown text moves down with it, top to bottom.
    QList<int> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    // The sort is by template top; it is stable, so objects at the same top keep their template
    // order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return band.objects[a].rect.top() < band.objects[b].rect.top();
    });
    double lowestBefore = 0;
    double lowestAfter = 0;
    for (int n = 0; n < order.size(); ++n) {
        const int i = order[n];
        const QRectF &rect = band.objects[i].rect;
        // An object moves down by the largest shift plus growth among grown objects lying wholly
        // above it, so moves chain. For example, if A (0–5) grows 4 and B (6–10) grows 2, then B
        // moves 4 and C at 12 moves max(4, 4 + 2) = 6.
        for (int m = 0; m < n; ++m) {
            const int above = order[m];
            if (growth[above] > Epsilon &&
                band.objects[above].rect.bottom() <= rect.top() + Epsilon)
                items[i].shift = std::max(items[i].shift, items[above].shift + growth[above]);
        }
        lowestBefore = std::max(lowestBefore, rect.bottom());
        lowestAfter = std::max(lowestAfter, rect.bottom() + items[i].shift + growth[i]);
    }
    // The band grows by however much its lowest bottom edge moved, for example from 10 to 16 gives
    // 6 mm more, and it never shrinks below its template height.
    height = band.height + std::max(0.0, lowestAfter - lowestBefore);

    // What reaches the band's bottom edge follows it down: the bordered cells
    // of a row that one wrapped cell made taller, frames, rules.
    for (int i = 0; i < items.size(); ++i) {
        const QRectF &rect = band.objects[i].rect;
        // Only objects whose bottom reaches the band's bottom edge stretch.
        if (rect.bottom() < band.height - Epsilon)
            continue;
        Item &item = items[i];
        // For example, a band of 12 mm grown to 18 mm: an unshifted cell from 6 to 12 mm stretches
        // by 18 − (6 + 0 + 6) = 6 mm.
        item.stretch = std::max(0.0, height - (rect.top() + item.shift + item.height));
        item.height += item.stretch;
    }
    return items;
}

// Copies text outside square brackets and replaces each bracketed expression, trimmed, with its
// value. For example, "Total: [COUNT(o)] rows" becomes "Total: " plus the count plus " rows". An
// opening bracket with no closing one stops the scan, and the rest is copied as it stands.
QString TemplateLayout::evaluate(const QString &text, const ReportTemplate::Object &object,
                                 const Context &context) const
{
    QString result;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(u'[', pos);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(u']', open + 1);
        if (close < 0)
            break;
        result += text.mid(pos, open - pos);
        result += evaluateOne(text.mid(open + 1, close - open - 1).trimmed(), object, context);
        pos = close + 1;
    }
    result += text.mid(pos);
    return result;
}

// Resolves an expression in a fixed order: aggregates, then alias.field, then the window's
// variables, then the built-in names; anything else prints empty. A variable is tried before the
// built-ins, so a variable named Date takes precedence over the print date.
QString TemplateLayout::evaluateOne(const QString &expression, const ReportTemplate::Object &object,
                                    const Context &context) const
{
    // SUM or COUNT in any case, with an argument that contains no closing parenthesis.
    static const QRegularExpression aggregate(u"^(SUM|COUNT)\\s*\\(\\s*([^)]*?)\\s*\\)$"_s,
                                              QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = aggregate.match(expression);
    if (match.hasMatch()) {
        const QString argument = match.captured(2);
        const qsizetype dot = argument.indexOf(u'.');
        // The alias is whatever comes before the first dot, or the whole argument when there is
        // none.
        const QString alias = dot < 0 ? argument : argument.left(dot);
        if (!m_data.isAlias(alias))
            return {};
        // COUNT gives the number of rows whatever field follows the alias.
        if (match.captured(1).compare(u"COUNT"_s, Qt::CaseInsensitive) == 0)
            return display(m_data.rowCount(), object);
        // SUM needs a field the data set knows; otherwise it prints empty.
        if (dot < 0 || m_data.fieldIndex(argument.mid(dot + 1)) < 0)
            return {};
        return display(m_data.sum(argument.mid(dot + 1)), object);
    }

    const qsizetype dot = expression.indexOf(u'.');
    // A leading dot (dot == 0) is not taken as an alias.
    if (dot > 0 && m_data.isAlias(expression.left(dot)))
        return display(m_data.value(context.row, expression.mid(dot + 1)), object);

    if (m_variables) {
        const QVariant value = m_variables(expression, context.row);
        // An invalid value means the window does not serve the name, so the built-in names are
        // tried next.
        if (value.isValid())
            return display(value, object);
    }

    auto is = [&](const char16_t *name) {
        return expression.compare(QString::fromUtf16(name), Qt::CaseInsensitive) == 0;
    };
    if (is(u"Date"))
        return display(m_printTime.date(), object);
    if (is(u"Time"))
        return display(m_printTime.time(), object);
    if (is(u"Now"))
        return display(m_printTime, object);
    if (is(u"Page"))
        return QString::number(context.page);
    // Replaced with the real count in build once all pages exist.
    if (is(u"TotalPages"))
        return TotalPagesMark;
    // One-based for printing; empty outside the data band.
    if (is(u"Line"))
        return context.row >= 0 ? QString::number(context.row + 1) : QString();
    return {};
}

QFont TemplateLayout::fontOf(const ReportTemplate::Object &object) const
{
    // The object's font and size are used when set, otherwise the template's defaults.
    QFont font(object.font.isEmpty() ? m_report.font() : object.font);
    font.setPointSizeF(object.fontSize > 0 ? object.fontSize : m_report.fontSize());
    font.setBold(object.bold);
    // Unhinted glyphs scale evenly, so the measured layout holds on every device.
    font.setHintingPreference(QFont::PreferNoHinting);
    // Shaped, the CJK font swaps digits after Latin letters ("CG2024…") for
    // glyphs outside its character map, and a saved PDF then loses them when
    // searched or copied. Our texts need no shaping.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

double TemplateLayout::textHeight(const ReportTemplate::Object &object, const QString &text) const
{
    // 1200 / 25.4 ≈ 47.24 measuring pixels per millimetre.
    const double pixelsPerMm = MeasureDpi / 25.4;
    const QFontMetricsF metrics(fontOf(object), &measureDevice());
    // A little narrower than the box, so no device wraps into a line more
    // than was measured here.
    const double width = object.rect.width() - 2 * padding(object);
    // The height is effectively unlimited, so only the width decides the wrapping.
    const QRectF box(0, 0, width * pixelsPerMm * 0.98, 1e7);
    const QRectF needed = metrics.boundingRect(box, textFlags(object), text);
    // The result is converted back to millimetres with 0.3 mm of slack and the vertical padding
    // added. For example, 200 px becomes 200 / 47.24 ≈ 4.23 mm, plus 0.3 and 1.0 for a border,
    // about 5.53 mm.
    return needed.height() / pixelsPerMm + 0.3 + 2 * verticalPadding(object);
}

// The item's indices come from placeBand over this same template, so they address an existing
// object.
const ReportTemplate::Object &TemplateLayout::objectOf(const Item &item) const
{
    return m_report.bands()[item.band].objects[item.object];
}

QStringList TemplateLayout::pageTexts(int page) const
{
    QList<const Item *> texts;
    // Only text objects are listed; barcodes, lines, frames and images are not.
    for (const Item &item : m_pages[page].items) {
        if (objectOf(item).kind == ReportTemplate::ObjectKind::Text)
            texts << &item;
    }
    auto top = [this](const Item *item) { return boxOf(*item).top(); };
    std::stable_sort(texts.begin(), texts.end(), [&](const Item *a, const Item *b) {
        if (std::abs(top(a) - top(b)) > Epsilon)
            return top(a) < top(b);
        // Ties are broken by the object's left edge in the template, not on the page. Labels
        // across a row share that edge, so the stable sort keeps them in the order they were
        // placed.
        return objectOf(*a).rect.left() < objectOf(*b).rect.left();
    });
    QStringList result;
    for (const Item *item : texts)
        result << item->text;
    return result;
}

PrintedTable::Page TemplateLayout::printedTexts(int page) const
{
    PrintedTable::Page texts;
    // Items come in the order they were placed on the page, unsorted.
    for (const Item &item : m_pages[page].items) {
        if (objectOf(item).kind == ReportTemplate::ObjectKind::Text)
            texts.append({boxOf(item), item.text});
    }
    return texts;
}

QImage TemplateLayout::render(int page, int dpi) const
{
    // A page outside the range gives a null image.
    if (page < 0 || page >= pageCount())
        return {};
    // Millimetres to pixels: 210 mm / 25.4 × 300 dpi ≈ 2480 px.
    QImage image(qRound(m_pageSize.width() / 25.4 * dpi), qRound(m_pageSize.height() / 25.4 * dpi),
                 QImage::Format_RGB32);
    // The resolution is recorded in the image so paint's logical-DPI scale matches dpi.
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // The image is filled white first, since a new QImage's pixels are not initialised.
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter, page);
    return image;
}

void TemplateLayout::paint(QPainter &painter, int page) const
{
    painter.save();
    const QPaintDevice *device = painter.device();
    // From here on one painter unit is one millimetre, whatever the device.
    painter.scale(device->logicalDpiX() / 25.4, device->logicalDpiY() / 25.4);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const Item &item : m_pages[page].items) {
        if (!item.clipBottom) {
            paintItem(painter, item);
            continue;
        }
        painter.save();
        // The clip runs from the paper's top down to the item's cut line. Intersecting keeps any
        // clip the caller set, and the save/restore pair drops it again for the next item.
        painter.setClipRect(QRectF(0, 0, m_pageSize.width(), *item.clipBottom), Qt::IntersectClip);
        paintItem(painter, item);
        painter.restore();
    }
    painter.restore();
}

QRectF TemplateLayout::boxOf(const Item &item) const
{
    const ReportTemplate::Object &object = objectOf(item);
    // Template rect moved to the band's corner and down by the item's shift.
    QRectF box = object.rect.translated(item.origin + QPointF(0, item.shift));
    if (object.kind == ReportTemplate::ObjectKind::Line)
        box.setBottom(box.bottom() + item.stretch);
    else
        box.setHeight(item.height);
    return box;
}

void TemplateLayout::paintItem(QPainter &painter, const Item &item) const
{
    using Kind = ReportTemplate::ObjectKind;
    const ReportTemplate::Object &object = objectOf(item);
    const QPointF offset = item.origin + QPointF(0, item.shift);
    // The height is replaced by the grown or stretched height.
    QRectF rect = object.rect.translated(offset);
    rect.setHeight(item.height);
    // The width is in millimetres because the painter is already scaled.
    QPen pen(Qt::black, object.lineWidth);
    pen.setCapStyle(Qt::FlatCap);

    switch (object.kind) {
    case Kind::Text: {
        if (object.border) {
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect);
        }
        // Text goes through an unscaled painter: glyphs drawn through the
        // millimetre scale come out heavier on screen and in images.
        const QRectF box = painter.transform().mapRect(rect.adjusted(
            padding(object), verticalPadding(object), -padding(object), -verticalPadding(object)));
        painter.save();
        painter.setWorldTransform(QTransform());
        painter.setFont(fontOf(object));
        painter.setPen(Qt::black);
        painter.drawText(box, textFlags(object), item.text);
        painter.restore();
        break;
    }
    case Kind::Line: {
        // The end (or the whole of a level rule) on the bottom edge follows
        // the band down.
        QLineF line = object.line;
        const double lowest = object.rect.bottom();
        // An endpoint on the object's bottom edge moves down with the band. A level rule there
        // moves whole, and a vertical line reaching the bottom grows longer.
        if (line.y1() >= lowest - Epsilon)
            line.setP1(line.p1() + QPointF(0, item.stretch));
        if (line.y2() >= lowest - Epsilon)
            line.setP2(line.p2() + QPointF(0, item.stretch));
        painter.setPen(pen);
        painter.drawLine(line.translated(offset));
        break;
    }
    case Kind::Frame:
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect);
        break;
    case Kind::Barcode: {
        // Built from the evaluated text, so [alias.field] content gives each row's label its own
        // code.
        const TemplateBarcode barcode(object.symbology, item.text, object.showText);
        QFont font = fontOf(object);
        // The human-readable digits under the symbol are drawn in regular weight even when the
        // object is bold.
        font.setBold(false);
        if (barcode.isValid()) {
            barcode.paint(painter, rect, font);
        } else {
            // Printed where the symbol belongs, so the wrong label is noticed.
            const QRectF box = painter.transform().mapRect(rect);
            painter.save();
            painter.setWorldTransform(QTransform());
            font.setPointSizeF(6);
            painter.setFont(font);
            painter.setPen(Qt::red);
            painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap,
                             u"条码无效：%1"_s.arg(barcode.error()));
            painter.restore();
        }
        break;
    }
    case Kind::Image: {
        QString file = object.imageFile;
        // A relative image path is resolved against the template's folder when it has one; an
        // absolute path is used as it stands.
        if (QFileInfo(file).isRelative() && !m_report.folder().isEmpty())
            file = m_report.folder() + u'/' + file;
        const QImage image(file);
        // A file that cannot be loaded draws nothing.
        if (image.isNull())
            break;
        QRectF target = rect;
        if (object.keepAspect) {
            QSizeF size = image.size().toSizeF();
            // With keepAspect, the image is scaled to fit inside the rect and centred. For
            // example, a 400×200 image in a 30×30 mm rect becomes 30×15 mm, with 7.5 mm above and
            // below.
            size.scale(rect.size(), Qt::KeepAspectRatio);
            target = QRectF(QPointF(), size);
            target.moveCenter(rect.center());
        }
        painter.drawImage(target, image);
        break;
    }
    }
}

} // namespace smpos
