/*
 * Lays out one launcher page: a large bold title over a grid of image buttons, four to a row, each
 * tied to a shared QAction. A button copies the action's enabled state when it is built and again
 * on every change, and a click triggers the action. Rights applied to the actions therefore reach
 * the launcher without the page knowing them.
 */
#include "gui/shell/NavigationFrame.h"

#include "gui/shell/BadgeIcon.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
constexpr int Columns = 4;
} // namespace

NavigationFrame::NavigationFrame(const QString &objectName, const QString &title,
                                 const QColor &colour, const QList<Button> &buttons,
                                 QWidget *parent)
    : QWidget(parent), m_title(title)
{
    setObjectName(objectName);
    auto *outer = new QVBoxLayout(this);
    auto *heading = new QLabel(title, this);
    QFont font = heading->font();
    // Six points above the default size, and bold.
    font.setPointSize(font.pointSize() + 6);
    font.setBold(true);
    heading->setFont(font);
    outer->addWidget(heading);

    auto *grid = new QGridLayout;
    grid->setSpacing(16);
    outer->addLayout(grid);
    outer->addStretch(1);
    int index = 0;
    for (const Button &b : buttons) {
        QToolButton *button = imageButton(this, b.objectName, b.action->iconText(), colour, 48);
        button->setMinimumSize(132, 96);
        button->setEnabled(b.action->isEnabled());
        // The button is the connection's context, so the connection ends when the button is
        // destroyed.
        connect(b.action, &QAction::changed, button,
                [button, action = b.action] { button->setEnabled(action->isEnabled()); });
        connect(button, &QToolButton::clicked, b.action, &QAction::trigger);
        // Buttons are placed row by row: index 5 lands on row 1, column 1.
        grid->addWidget(button, index / Columns, index % Columns);
        ++index;
    }
    // Stretches the empty fifth column, which keeps the buttons packed to the left.
    grid->setColumnStretch(Columns, 1);
    setStyleSheet(hoverStyle());
}

QToolButton *NavigationFrame::imageButton(QWidget *parent, const QString &objectName,
                                          const QString &caption, const QColor &colour,
                                          int iconSize)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setText(caption);
    // The badge is drawn from the caption itself in the given colour; the icon is square, iconSize
    // on each side.
    button->setIcon(BadgeIcon::make(caption, colour));
    button->setIconSize(QSize(iconSize, iconSize));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    return button;
}

QString NavigationFrame::hoverStyle()
{
    return u"QToolButton:hover { color: #c8a000; }"_s;
}

} // namespace smpos
