/*
 * Makes a widget unreachable for the user by hanging a named DisableFocus object on it as a direct
 * child. That object serves both as the event filter and as the marker that apply and isApplied
 * look up. apply installs it and saves the widget's focus policy; on removal it restores that
 * policy and deletes the filter.
 */
#include "gui/controls/DisableFocus.h"

#include <QEvent>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
const char *const FilterName = "smposDisableFocus";

DisableFocus *filterOf(const QWidget *widget)
{
    return widget->findChild<DisableFocus *>(QLatin1StringView(FilterName),
                                             Qt::FindDirectChildrenOnly);
}
} // namespace

DisableFocus::DisableFocus(QWidget *widget)
    : QObject(widget), m_previousPolicy(widget->focusPolicy())
{
    // The object name is what filterOf searches for among the widget's direct children.
    setObjectName(QLatin1StringView(FilterName));
}

void DisableFocus::apply(QWidget *widget, bool disabled)
{
    DisableFocus *filter = filterOf(widget);
    // Applying the same state twice does nothing, because the filter's presence is checked first.
    if (disabled && !filter) {
        filter = new DisableFocus(widget);
        widget->installEventFilter(filter);
        widget->setFocusPolicy(Qt::NoFocus);
        widget->setCursor(Qt::ArrowCursor);
        // The NoFocus policy does not take away a focus already held, so it is cleared here.
        if (widget->hasFocus())
            widget->clearFocus();
    } else if (!disabled && filter) {
        widget->removeEventFilter(filter);
        widget->setFocusPolicy(filter->m_previousPolicy);
        widget->unsetCursor();
        delete filter;
    }
}

bool DisableFocus::isApplied(const QWidget *widget)
{
    return filterOf(widget) != nullptr;
}

bool DisableFocus::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        // Mouse events are swallowed, so clicks neither focus nor edit the widget.
        return true;
    case QEvent::FocusIn:
        // Focus given from code goes on to the next control.
        if (auto *widget = qobject_cast<QWidget *>(watched))
            widget->clearFocus();
        return false;
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace smpos
