#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace smpos {

// One running copy of each kind per machine: "ZAVERA" for the full program,
// "ZAVERAHEAD" for the cashier station. The lock is held until this object
// goes; a lock left by a crashed copy is taken over.
class SingleInstance
{
public:
    static const QString FullProgram;
    static const QString CashierStation;

    // lockFolder: where the lock files live (the system's temporary folder by default).
    explicit SingleInstance(const QString &name, const QString &lockFolder = QString());
    ~SingleInstance();

    // False when another copy of the same kind runs.
    bool acquire();

    // Whether the first argument asks for the cashier station: exactly "POS".
    static bool isCashierStation(const QStringList &arguments);

private:
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace smpos
