#pragma once

#include <QStringList>

namespace smpos {

// The printers installed in the system, as CUPS lists them. The settings keep
// the receipt and normal printers as indexes into this list.
class PrinterList
{
public:
    // Queue names in CUPS's order; an instance is named "queue/instance".
    // Empty when no printer is installed or the CUPS server cannot be reached.
    static QStringList names();
};

} // namespace smpos
