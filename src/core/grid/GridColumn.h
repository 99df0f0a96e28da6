#pragma once

#include <QString>

namespace smpos {

// One column of a data grid: the field it shows, its title, how it shows the
// value and what its footer cell holds. Written as a brace list by the window:
//
//     {u"cmoney"_s, u"金额"_s, u"￥0.00"_s, GridColumn::Footer::sum()}
struct GridColumn
{
    struct Footer
    {
        enum class Kind
        {
            None,  // an empty footer cell
            Text,  // a fixed text, such as "合计："
            Count, // the number of rows, through a format such as "0条记录"
            Sum    // the column's sum, in the column's format
        };
        Kind kind = Kind::None;
        QString text{}; // the fixed text, or the format of the count

        static Footer fixed(const QString &text) { return {Kind::Text, text}; }
        static Footer count(const QString &format) { return {Kind::Count, format}; }
        static Footer sum() { return {Kind::Sum, {}}; }
    };

    // Every member has a default, so a window writes only what it needs:
    // {u"unit"_s, u"单位"_s}.
    QString field{};
    // A title with "|" is a two-level title: the part before it is a band over
    // the neighbouring columns that share it ("库存信息|数量").
    QString title{};
    QString format{};
    Footer footer{};
    bool visible = true;
    int width = 0; // in pixels; 0 fits the column to its content
    bool readOnly = true;
    // Shown as a check box instead of a text, such as a tick to print a row
    // or a yes/no column; an editable one is ticked with a click.
    bool checkBox = false;

    QString band() const
    {
        const qsizetype bar = title.indexOf(u'|');
        return bar < 0 ? QString() : title.left(bar);
    }
    QString caption() const
    {
        const qsizetype bar = title.indexOf(u'|');
        return bar < 0 ? title : title.mid(bar + 1);
    }
};

} // namespace smpos
