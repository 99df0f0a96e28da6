#pragma once

#include <QString>

namespace smpos {

// Operator passwords are kept as salted, deliberately slow hashes (Argon2id).
// An empty password is hashed like any other.
class Password
{
public:
    // The text to store in workerinfo.psw for the given password.
    static QString hash(const QString &password);

    // Whether the typed password matches the stored text. The typed text is
    // compared exactly as given: no trimming, case and blanks count. A stored
    // empty value (a row written by hand or by an import) stands for the empty
    // password; any other text that is not one of our hashes matches nothing.
    static bool verify(const QString &stored, const QString &typed);

    static bool isHash(const QString &stored);
};

} // namespace smpos
