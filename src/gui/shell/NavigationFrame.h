#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class QToolButton;

namespace smpos {

// One page of the main window's launcher: a grid of large image buttons, each
// carrying the right that guards it and the command it runs.
class NavigationFrame : public QWidget
{
    Q_OBJECT

public:
    struct Button
    {
        QString objectName; // e.g. "fcImageBtn1"
        QString caption;
        int right;
        QString command;
    };

    NavigationFrame(const QString &objectName, const QString &title, const QColor &colour,
                    const QList<Button> &buttons, QWidget *parent = nullptr);

    QString title() const { return m_title; }

    // A large image button with its caption under a badge in the given colour.
    static QToolButton *imageButton(QWidget *parent, const QString &objectName,
                                    const QString &caption, const QColor &colour, int iconSize);
    // Captions that light up yellow under the mouse.
    static QString hoverStyle();

    // The command a button or menu item runs (empty when none).
    static QString commandOf(const QObject *object);
    static void setCommand(QObject *object, const QString &command);

signals:
    void commandRequested(const QString &command);

private:
    QString m_title;
};

} // namespace smpos
