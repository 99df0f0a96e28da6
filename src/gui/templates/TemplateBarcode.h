#pragma once

#include "gui/templates/ReportTemplate.h"

#include <QList>
#include <QRectF>
#include <QString>

class QFont;
class QPainter;

namespace smpos {

// One barcode symbol, encoded by libzint and kept as vector bars so that it
// prints sharp at any resolution.
class TemplateBarcode
{
public:
    TemplateBarcode(ReportTemplate::Symbology symbology, const QString &data, bool showText);

    // The symbology a symbol of this data is made in: Auto picks EAN-13 for a
    // valid EAN-13 code and Code 128 for anything else.
    static ReportTemplate::Symbology resolve(ReportTemplate::Symbology symbology,
                                             const QString &data);

    // libzint's reason when the data does not fit the symbology (a letter in
    // an EAN-13, a wrong check digit); empty when the symbol was made.
    const QString &error() const { return m_error; }
    bool isValid() const { return m_error.isEmpty() && !m_bars.isEmpty(); }
    // The human-readable line, check digit included.
    const QString &text() const { return m_text; }

    // Stretches the symbol, quiet zones included, over rect (in the painter's
    // units). The bars keep the symbol's proportions across and take the
    // height the digits leave free.
    void paint(QPainter &painter, const QRectF &rect, const QFont &font) const;

private:
    struct Label
    {
        QPointF anchor; // on the baseline
        double size;    // em height
        int align;      // 0 centre, 1 left, 2 right
        QString text;
    };

    QString m_error;
    QString m_text;
    QSizeF m_size;
    QList<QRectF> m_bars;
    QList<Label> m_labels;
};

} // namespace smpos
