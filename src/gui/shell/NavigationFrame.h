#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class QAction;
class QToolButton;

namespace smpos {

// One page of the main window's launcher: a grid of large image buttons, each
// running a command's action and enabled with it.
class NavigationFrame : public QWidget
{
    Q_OBJECT

public:
    struct Button
    {
        QString objectName; // e.g. "fcImageBtn1"
        QAction *action;    // its icon text is the button's caption
    };

    NavigationFrame(const QString &objectName, const QString &title, const QColor &colour,
                    const QList<Button> &buttons, QWidget *parent = nullptr);

    QString title() const { return m_title; }

    // A large image button with its caption under a badge in the given colour.
    static QToolButton *imageButton(QWidget *parent, const QString &objectName,
                                    const QString &caption, const QColor &colour, int iconSize);
    // Captions that light up yellow under the mouse.
    static QString hoverStyle();

private:
    QString m_title;
};

} // namespace smpos
