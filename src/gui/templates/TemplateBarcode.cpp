/*
 * Encodes one barcode with libzint and copies its vector output (bar rectangles, the
 * human-readable strings and the overall size) into plain Qt lists, freeing the libzint symbol
 * before the constructor returns. A failure at any step leaves a message in m_error instead of
 * throwing, and paint then draws nothing. paint scales the stored symbol into a rectangle, keeping
 * the digits' area in proportion and letting the bars take up the remaining height.
 */
#include "gui/templates/TemplateBarcode.h"

#include "core/members/LabelGoods.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <zint.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace smpos {

TemplateBarcode::TemplateBarcode(ReportTemplate::Symbology symbology, const QString &data,
                                 bool showText)
{
    // The unique_ptr frees the symbol on every return path, including the early error returns.
    const std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(),
                                                                          &ZBarcode_Delete);
    if (!symbol) {
        m_error = u"条码库内存不足"_s;
        return;
    }
    symbol->symbology = resolve(symbology, data) == ReportTemplate::Symbology::Ean13
                            ? BARCODE_EANX
                            : BARCODE_CODE128;
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = showText ? 1 : 0;
    // Scanners need the quiet zones; they are part of the symbol's width here.
    symbol->output_options |= BARCODE_QUIET_ZONES;

    // Surrounding spaces are dropped before encoding, matching the trimming resolve applies when
    // it tests for EAN-13.
    const QByteArray bytes = data.trimmed().toUtf8();
    if (bytes.isEmpty()) {
        m_error = u"条码内容为空"_s;
        return;
    }
    int result =
        ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(bytes.data()),
                        static_cast<int>(bytes.size()));
    // Results below ZINT_ERROR are warnings that still produce a symbol, and only then is the
    // vector form built.
    if (result < ZINT_ERROR)
        result = ZBarcode_Buffer_Vector(symbol.get(), 0);
    if (result >= ZINT_ERROR || !symbol->vector) {
        m_error = QString::fromUtf8(symbol->errtxt);
        return;
    }

    m_text = QString::fromUtf8(reinterpret_cast<const char *>(symbol->text));
    // In symbol units with quiet zones included; paint maps these onto the target rectangle.
    m_size = QSizeF(symbol->vector->width, symbol->vector->height);
    for (auto *rect = symbol->vector->rectangles; rect; rect = rect->next) {
        // Colour -1 is the foreground; the others (white) only mark gaps.
        if (rect->colour == -1 || rect->colour == 7)
            m_bars << QRectF(rect->x, rect->y, rect->width, rect->height);
    }
    for (auto *string = symbol->vector->strings; string; string = string->next) {
        m_labels.append({QPointF(string->x, string->y), string->fsize, string->halign,
                         QString::fromUtf8(reinterpret_cast<const char *>(string->text))});
    }
}

ReportTemplate::Symbology TemplateBarcode::resolve(ReportTemplate::Symbology symbology,
                                                   const QString &data)
{
    // An explicit symbology passes through unchanged, and only Auto looks at the data.
    if (symbology != ReportTemplate::Symbology::Auto)
        return symbology;
    return LabelGoods::isEan13(data.trimmed()) ? ReportTemplate::Symbology::Ean13
                                               : ReportTemplate::Symbology::Code128;
}

void TemplateBarcode::paint(QPainter &painter, const QRectF &rect, const QFont &font) const
{
    if (!isValid() || rect.isEmpty() || m_size.isEmpty())
        return;

    // Below the shortest bar sit the digits (and the longer guard bars of an
    // EAN). That part keeps the symbol's proportions; the bars above it take
    // whatever height is left.
    double split = m_size.height();
    // split becomes the top of the digit area, which is the bottom of the shortest bars.
    for (const QRectF &bar : m_bars)
        split = std::min(split, bar.bottom());
    // sx maps symbol units across, and below split the same factor is used vertically so the
    // digits keep their shape. For example, a symbol 100 wide and 50 high with split 40, drawn
    // into a 50 by 30 rectangle, gives sx 0.5 and lower 5.
    const double sx = rect.width() / m_size.width();
    double lower = (m_size.height() - split) * sx;
    bool withLabels = !m_labels.isEmpty();
    // With the numbers above, 5 is under 0.6 × 30 = 18, so the digits stay.
    if (lower > rect.height() * 0.6) {
        // Too flat for the digits: bars only.
        withLabels = false;
        lower = 0;
        split = m_size.height();
    }
    // k stretches the bars: (30 − 5) / 40 = 0.625, so mapY(40) is 25 and mapY(50) is 25 + 10 × 0.5
    // = 30, the rectangle's bottom.
    const double k = (rect.height() - lower) / split;
    auto mapY = [&](double y) {
        return rect.top() + (y <= split ? y * k : split * k + (y - split) * sx);
    };

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const QRectF &bar : m_bars) {
        const double top = mapY(bar.top());
        // Without labels, the longer guard bars are cut at split so they end level with the
        // others.
        const double bottom = withLabels ? mapY(bar.bottom()) : mapY(std::min(bar.bottom(), split));
        painter.drawRect(
            QRectF(rect.left() + bar.left() * sx, top, bar.width() * sx, bottom - top));
    }
    if (withLabels) {
        // The digits go through an unscaled painter, as the template's texts do.
        const QTransform toDevice = painter.transform();
        // With the identity transform, font sizes and widths are measured on the device itself;
        // anchors are mapped through the saved transform first.
        painter.setWorldTransform(QTransform());
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setPen(Qt::black);
        for (const Label &label : m_labels) {
            QFont digits = font;
            // The em in millimetres, then in points.
            digits.setPointSizeF(label.size * sx * 72.0 / 25.4);
            painter.setFont(digits);
            const double width =
                QFontMetricsF(digits, painter.device()).horizontalAdvance(label.text);
            const QPointF anchor =
                toDevice.map(QPointF(rect.left() + label.anchor.x() * sx, mapY(label.anchor.y())));
            // align 1 anchors the text's left end and 2 its right end, and any other value centres
            // it.
            const double left = label.align == 1   ? anchor.x()
                                : label.align == 2 ? anchor.x() - width
                                                   : anchor.x() - width / 2;
            painter.drawText(QPointF(left, anchor.y()), label.text);
        }
    }
    painter.restore();
}

} // namespace smpos
