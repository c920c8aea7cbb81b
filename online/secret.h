#pragma once

#include <QString>
#include <functional>
#include <optional>

class QObject;

// The publishing password, kept in the desktop's keyring (the Secret Service on Linux, the
// Credential Manager on Windows) and nowhere else. Without a keyring a password given is kept
// in memory for this run only.
namespace online {

// The password kept for account, or nothing when none is kept or no keyring answers in time;
// found runs once, in context's thread.
void findPassword(const QString& account, QObject* context,
                  std::function<void(std::optional<QString>)> found);
// Keeps password for account; kept runs once with whether the keyring has it (else it is kept
// for this run only).
void keepPassword(const QString& account, const QString& password, QObject* context,
                  std::function<void(bool inKeyring)> kept);

}  // namespace online
