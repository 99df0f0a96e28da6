#pragma once

#include <QList>
#include <QString>

#include <functional>

class QDialog;
class QEvent;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace smpos {

class MoneyEdit;
class NumberEdit;

// The controls the bill windows (purchase, wholesale, other stock changes,
// split and assembly, stocktaking) and their goods-entry panel build the
// same way.
namespace BillControls {

// A toolbar command: its handler runs guarded by the prompt service; a
// command without one closes the window.
struct Tool
{
    QString objectName;
    QString caption;
    std::function<void()> handler;
};
// The window's toolbar of text buttons, left-aligned.
QHBoxLayout *toolBar(QDialog *window, const QList<Tool> &tools);

// A button of an entry panel, which Enter in the panel's edits never presses.
QPushButton *panelButton(const QString &objectName, const QString &caption, QWidget *parent);

// A name box with the button beside it that opens the goods selection; the
// button is named after the box with "Button" appended.
struct ButtonEdit
{
    QWidget *row;
    QLineEdit *edit;
    QToolButton *button;
};
ButtonEdit buttonEdit(const QString &objectName, QWidget *parent);

QLineEdit *lineEdit(const QString &objectName, QWidget *parent);
// A quantity box of the given decimals.
NumberEdit *quantityEdit(const QString &objectName, int decimals, QWidget *parent);
MoneyEdit *moneyEdit(const QString &objectName, QWidget *parent);
// Shows a value the user does not type: greyed and passed over by the focus.
void showOnly(QWidget *edit);

// A press of Enter, on either key.
bool isEnter(const QEvent *event);

} // namespace BillControls

} // namespace smpos
