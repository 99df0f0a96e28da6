/*
 * Builds one launcher page: a bold heading above a grid of tool buttons, four to a row, each with
 * a badge icon in the page colour and a "command" property. A click emits commandRequested with
 * that button's command. buttonFor finds a button again by reading that same property on the
 * page's children, so the property is the only link between the two.
 */
#include "app/NavigationFrame.h"

#include "app/BadgeIcon.h"
#include "app/Tag.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// Buttons per grid row. The button with index 5 lands at row 5 / 4 = 1, column 5 % 4 = 1. Column
// 4, just past the last one, takes the spare width.
constexpr int Columns = 4;
const char *const CommandProperty = "command";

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
        auto *button = new QToolButton(this);
        button->setObjectName(b.objectName);
        button->setText(b.caption);
        button->setIcon(BadgeIcon::make(b.caption, colour));
        button->setIconSize(QSize(48, 48));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setMinimumSize(132, 96);
        button->setAutoRaise(true);
        // buttonFor compares this property. If two buttons share a command, buttonFor returns the
        // first one findChildren yields.
        button->setProperty(CommandProperty, b.command);
        Tag::set(button, b.right);
        connect(button, &QToolButton::clicked, this,
                [this, command = b.command] { emit commandRequested(command); });
        grid->addWidget(button, index / Columns, index % Columns);
        ++index;
    }
    grid->setColumnStretch(Columns, 1);
    // Captions light up yellow under the mouse.
    setStyleSheet(u"QToolButton:hover { color: #c8a000; }"_s);
}

QToolButton *NavigationFrame::buttonFor(const QString &command) const
{
    const QList<QToolButton *> buttons = findChildren<QToolButton *>();
    for (QToolButton *b : buttons) {
        if (b->property(CommandProperty).toString() == command)
            return b;
    }
    return nullptr;
}

} // namespace smpos
