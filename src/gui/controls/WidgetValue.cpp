/*
 * Reads and writes a bound control's value as a QVariant, choosing by class in a fixed order and
 * throwing AppError for any other class. Number edits give a double, check boxes a bool, combo
 * boxes an index, spin boxes an int, and line edits text.
 */
#include "gui/controls/WidgetValue.h"

#include "core/base/AppError.h"
#include "gui/controls/LabeledEdit.h"
#include "gui/controls/NumberEditBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
AppError unbindable(const QWidget *control)
{
    // The message names the control by its object name.
    return AppError(u"控件 %1 不能绑定数据！"_s.arg(control->objectName()));
}
} // namespace

QVariant WidgetValue::get(const QWidget *control)
{
    // The number edits are line edits too: they come first.
    if (auto *number = qobject_cast<const NumberEditBase *>(control))
        return number->value();
    if (auto *box = qobject_cast<const QCheckBox *>(control))
        return box->isChecked();
    if (auto *combo = qobject_cast<const QComboBox *>(control))
        return combo->currentIndex() >= 0 ? QVariant(combo->currentIndex()) : QVariant();
    if (auto *spin = qobject_cast<const QSpinBox *>(control))
        return spin->value();
    if (auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    if (auto *labelled = qobject_cast<const LabeledEdit *>(control))
        return labelled->text();
    throw unbindable(control);
}

void WidgetValue::set(QWidget *control, const QVariant &value)
{
    if (auto *number = qobject_cast<NumberEditBase *>(control))
        number->setValue(value.toDouble());
    else if (auto *box = qobject_cast<QCheckBox *>(control))
        box->setChecked(value.toBool());
    else if (auto *combo = qobject_cast<QComboBox *>(control))
        combo->setCurrentIndex(value.toInt());
    else if (auto *spin = qobject_cast<QSpinBox *>(control))
        spin->setValue(value.toInt());
    else if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setText(value.toString());
    else if (auto *labelled = qobject_cast<LabeledEdit *>(control))
        labelled->setText(value.toString());
    else
        throw unbindable(control);
}

} // namespace smpos
