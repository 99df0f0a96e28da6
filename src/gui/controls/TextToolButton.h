#pragma once

#include <QString>

class QToolButton;
class QWidget;

namespace smpos {

// A toolbar command shown by its caption alone, as the windows' toolbars
// have them.
QToolButton *textToolButton(const QString &objectName, const QString &caption, QWidget *parent);

} // namespace smpos
