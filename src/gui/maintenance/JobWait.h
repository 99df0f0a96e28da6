#pragma once

#include <QFuture>
#include <QString>

class QWidget;

namespace smpos {

// A wait window over work running on another thread: it shows the text
// until the work ends and cannot be closed before. Returns the work's
// result, the reason it failed or an empty text.
class JobWait
{
public:
    static QString run(QWidget *parent, const QString &title, const QString &text,
                       QFuture<QString> job);
};

} // namespace smpos
