#pragma once

#include "core/base/EditMode.h"
#include "core/base/Refusal.h"

#include <QList>
#include <QString>

#include <optional>

namespace smpos {

class Database;

// The operators of the shop (workerinfo): who may log in, their passwords and
// rights, and the rules of the operator windows. Every refusal comes back as
// the text the user is shown and the input that gets the focus; the windows
// only show it. Database errors propagate as DbError.
class Operators
{
public:
    // The built-in administrator: never disabled or deleted, his id and name
    // are fixed and his rights are not edited.
    static const QString Administrator;
    static bool isAdministrator(const QString &id);

    enum class Field
    {
        None,
        Id,
        Name,
        Password,
        OldPassword,
        NewPassword
    };

    using Refusal = smpos::Refusal<Field>;

    // One entry of the login list.
    struct Entry
    {
        QString id;
        QString name;
    };

    // An operator row as the editor shows it. The password is never handed out.
    struct Record
    {
        QString id;
        QString name;
        QString tel;
        QString remark;
        bool active = false;
        QString rights;
    };

    // What the editor's inputs hold, untrimmed.
    struct Input
    {
        QString id;
        QString name;
        QString tel;
        QString remark;
        QString password;
        QString confirmation;
        QString rights;
    };

    using EditMode = smpos::EditMode;

    explicit Operators(Database &db);

    // The active operators by name, for the login list.
    QList<Entry> activeOperators();

    // Checks the password exactly as typed. On success the session belongs to
    // the operator and the login is logged; the previous session stays when the
    // password is wrong or the log cannot be written.
    std::optional<Refusal> login(const Entry &entry, const QString &typed);

    // Every operator, by name.
    QList<Record> all();
    std::optional<Record> read(const QString &id);

    // Passwords are taken exactly as typed everywhere: a blank at either end
    // belongs to the password. Edit mode keeps the stored password when both
    // password inputs are left empty. The
    // administrator's name and rights stay as they are.
    std::optional<Refusal> save(EditMode mode, const Input &input);

    // Refuses for the administrator; otherwise the caller asks and then calls
    // setActive.
    std::optional<Refusal> checkSetActive(const QString &id);
    static QString setActiveQuestion(const QString &name, bool active);
    void setActive(const QString &id, bool active);

    // Refuses for the administrator, for the logged-in operator and for an
    // operator whose id is on any document; otherwise the caller asks and then
    // calls remove.
    std::optional<Refusal> checkRemove(const QString &id);
    static QString removeQuestion(const QString &name);
    void remove(const QString &id);

    // The old password is checked as typed; the new one is stored as typed in
    // the confirmation.
    std::optional<Refusal> changePassword(const QString &id, const QString &oldPassword,
                                          const QString &newPassword, const QString &confirmation);

    // Whether the typed text, exactly as typed, is the operator's password.
    // False when the operator no longer exists.
    bool unlocks(const QString &id, const QString &typed);

private:
    // The stored password hash, or nothing when there is no such operator.
    std::optional<QString> storedPassword(const QString &id);

    Database &m_db;
};

} // namespace smpos
