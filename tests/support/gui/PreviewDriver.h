#pragma once

#include <QKeyCombination>
#include <QString>

#include <functional>

class QDialog;
class QPrintPreviewWidget;

// Works a print preview as its user does: on the screen and active, its
// toolbar buttons clicked by their text, its keys pressed. Made inside a
// ScriptedPrompt dialog handler, where the preview is open.
class PreviewDriver
{
public:
    explicit PreviewDriver(QDialog &preview);

    // Shown, active and with its pages laid out; false when the preview could
    // not be brought up (the handler then stops and the test fails on it).
    bool ready() const { return m_ready; }

    QPrintPreviewWidget &view() const { return *m_view; }
    // The page shown, counted from 1.
    int currentPage() const;
    int pageCount() const;

    // Clicks the toolbar button of the action with this text; false when the
    // toolbar has no such button.
    bool click(const QString &text);
    void press(QKeyCombination key);

    // A ScriptedPrompt handler that brings the preview up, clicks one
    // command and closes it; `clicked` tells whether the click was made.
    static std::function<int(QDialog &)> clicking(const QString &text, bool &clicked);

private:
    QDialog &m_preview;
    QPrintPreviewWidget *m_view = nullptr;
    bool m_ready = false;
};
