#pragma once

#include <QObject>
#include <QString>

#include <stdexcept>

// A window's control found by its given name, as support staff would name it;
// a control that is missing or of another type fails the test loudly.
template <typename T> T *control(const QObject &window, const QString &name)
{
    T *found = window.findChild<T *>(name);
    if (!found)
        throw std::runtime_error("no control " + name.toStdString());
    return found;
}
