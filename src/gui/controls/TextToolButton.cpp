/*
 * Creates a text-only tool button owned by the parent, named and captioned as given, at least 72
 * pixels wide.
 */
#include "gui/controls/TextToolButton.h"

#include <QToolButton>

namespace smpos {

QToolButton *textToolButton(const QString &objectName, const QString &caption, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumWidth(72);
    return button;
}

} // namespace smpos
