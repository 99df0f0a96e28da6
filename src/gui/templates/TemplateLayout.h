#pragma once

#include "core/grid/PrintedTable.h"
#include "gui/templates/ReportTemplate.h"
#include "gui/templates/TemplateData.h"
#include "gui/templates/TemplateVariables.h"

#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

class QFont;
class QImage;
class QPainter;

namespace smpos {

// A template filled with its data and variables and cut into pages, ready to
// paint on any device. Lengths are millimetres from the paper's top-left
// corner.
//
// Text in square brackets is evaluated:
//   [alias.field]          the field of the row being printed (data band)
//   [SUM(alias.field)]     the field summed over all rows; [COUNT(alias)]
//   [name]                 a variable the window answers
//   [Date] [Time] [Now]    the print time; [Page], [TotalPages], [Line]
// A name nobody answers prints empty.
class TemplateLayout
{
public:
    struct Item
    {
        int band = 0; // indexes into the template's bands and their objects
        int object = 0;
        QPointF origin;     // the band's top-left corner on the page
        double shift = 0;   // moved down by a growing object above it
        double height = 0;  // the object's height after growing or stretching
        double stretch = 0; // how far its bottom edge followed the grown band down
        QString text;       // the evaluated text or barcode data
        // Set where the band runs past the page's body: nothing of the item
        // is painted below this line (millimetres from the paper's top).
        std::optional<double> clipBottom;
    };

    struct Page
    {
        QList<Item> items;
    };

    // Copies what it needs, so the layout outlives its arguments.
    TemplateLayout(ReportTemplate report, TemplateData data, TemplateVariables::RowLookup variables,
                   QDateTime printTime);

    // Roll paper gets the height of its content.
    QSizeF pageSize() const { return m_pageSize; }
    int pageCount() const { return static_cast<int>(m_pages.size()); }
    const QList<Page> &pages() const { return m_pages; }

    // The evaluated texts on a page, top to bottom and left to right.
    QStringList pageTexts(int page) const;
    // The same texts where they print, in millimetres from the paper's
    // corner.
    PrintedTable::Page printedTexts(int page) const;

    // Paints one page. The painter must address the paper's top-left corner in
    // the device's own units (as QPdfWriter and a full-page QPrinter do).
    void paint(QPainter &painter, int page) const;

    // One page as an image of white paper at the given resolution.
    QImage render(int page, int dpi) const;

private:
    struct Context;
    class Paginator;

    void build();
    QList<Item> placeBand(int band, const Context &context, double &height) const;
    const ReportTemplate::Object &objectOf(const Item &item) const;
    void paintItem(QPainter &painter, const Item &item) const;
    // Where the item lies on its page; a line's bounding box.
    QRectF boxOf(const Item &item) const;
    QString evaluate(const QString &text, const ReportTemplate::Object &object,
                     const Context &context) const;
    QString evaluateOne(const QString &expression, const ReportTemplate::Object &object,
                        const Context &context) const;
    double textHeight(const ReportTemplate::Object &object, const QString &text) const;
    QFont fontOf(const ReportTemplate::Object &object) const;

    ReportTemplate m_report;
    TemplateData m_data;
    TemplateVariables::RowLookup m_variables;
    QDateTime m_printTime;
    QSizeF m_pageSize;
    QList<Page> m_pages;
};

} // namespace smpos
