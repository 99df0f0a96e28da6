#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class QToolButton;

namespace smpos {

// One page of the main window's launcher: a grid of large image buttons, each
// carrying the right that guards it in its Tag and the command it runs.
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
    // The button that runs a command, or nullptr.
    QToolButton *buttonFor(const QString &command) const;

signals:
    void commandRequested(const QString &command);

private:
    QString m_title;
};

} // namespace smpos
