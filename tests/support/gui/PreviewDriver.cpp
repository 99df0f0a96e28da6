/*
 * Finds the QPrintPreviewWidget inside a preview dialog, shows and activates the dialog, and then
 * works it through QTest: mouse clicks on toolbar buttons found by action text, and key clicks
 * sent to the dialog. The view accessors dereference m_view, so they need ready() to be true
 * first.
 */
#include "PreviewDriver.h"

#include <QAction>
#include <QDialog>
#include <QPrintPreviewWidget>
#include <QTest>
#include <QToolBar>

PreviewDriver::PreviewDriver(QDialog &preview)
    : m_preview(preview), m_view(preview.findChild<QPrintPreviewWidget *>())
{
    if (!m_view)
        return;
    preview.show();
    preview.activateWindow();
    // Ready only when the window became active and the view has at least one page laid out.
    m_ready = QTest::qWaitForWindowActive(&preview) && m_view->pageCount() > 0;
}

int PreviewDriver::currentPage() const
{
    return m_view->currentPage();
}

int PreviewDriver::pageCount() const
{
    return m_view->pageCount();
}

bool PreviewDriver::click(const QString &text)
{
    for (QToolBar *toolbar : m_preview.findChildren<QToolBar *>()) {
        for (QAction *action : toolbar->actions()) {
            if (action->text() != text)
                continue;
            // A button the toolbar had no room for is not there to click.
            QWidget *button = toolbar->widgetForAction(action);
            if (!button || !button->isVisible())
                return false;
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
    }
    return false;
}

void PreviewDriver::press(QKeyCombination key)
{
    QTest::keyClick(&m_preview, key.key(), key.keyboardModifiers());
}

std::function<int(QDialog &)> PreviewDriver::clicking(const QString &text, bool &clicked)
{
    // clicked is reset now and set when the handler runs; it is held by reference, so it must
    // outlive the handler, and the preview is rejected whatever the click did.
    clicked = false;
    return [text, &clicked](QDialog &dialog) {
        PreviewDriver preview(dialog);
        clicked = preview.ready() && preview.click(text);
        return int(QDialog::Rejected);
    };
}
