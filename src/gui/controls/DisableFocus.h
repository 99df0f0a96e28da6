#pragma once

#include <QObject>

class QWidget;

namespace smpos {

// Turns an edit into a display: it can never take the focus (by Tab, mouse or
// code) and ignores mouse presses and moves, showing the arrow cursor.
class DisableFocus : public QObject
{
    Q_OBJECT

public:
    static void apply(QWidget *widget, bool disabled);
    static bool isApplied(const QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit DisableFocus(QWidget *widget);
    Qt::FocusPolicy m_previousPolicy;
};

} // namespace smpos
