#pragma once

#include <QDialog>

#include <initializer_list>

class QHBoxLayout;

namespace smpos {

// The base of every business window and dialog: Esc closes it, Enter in the
// edits it names moves to the next control, and clearInputs() resets a
// data-entry form after a save. A window with modes takes its mode as a
// constructor argument.
class BaseForm : public QDialog
{
    Q_OBJECT

public:
    explicit BaseForm(QWidget *parent = nullptr);

    // Enter in any of these controls moves the focus on in tab order.
    void moveOnEnter(std::initializer_list<QWidget *> controls);

    // The buttons of a window's bottom row, pushed to the right.
    static QHBoxLayout *buttonRow(std::initializer_list<QWidget *> buttons);

    // Numeric and money edits go to 0; plain, labelled and memo edits are emptied.
    static void clearInputs(QWidget *root);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace smpos
