#pragma once
// Values only this user on this machine can read back, standing in for a per-user data
// protection service. A value is sealed with an authenticated cipher (a random nonce per
// value) under a 32-byte key kept in the data folder ($XDG_DATA_HOME/Pictavo/user-secret.key,
// mode 0600 in a folder of mode 0700), never beside the settings: a settings file copied to
// another account or machine carries no key. The key is made on first need.
//
// A protected value is the marker "PVU1" followed by the nonce and the sealed bytes.
// The cipher's library is loaded for a batch of values and unloaded when the main thread next
// drains its queue (CheckSynchronize); without a drain it stays until exit.

#include <cstddef>
#include <string>

namespace usersecret {

enum class Result { Ok, NotProtected, Failed };

// The protected form of plain; false when no key could be had.
bool Protect(const std::string& plain, std::string& sealed);
// NotProtected for bytes without the marker (plain is untouched), Failed when the bytes do
// not open under this user's key (another user's or machine's, or a lost key).
Result Unprotect(const std::string& sealed, std::string& plain);
// The key file's path.
std::string KeyFilePath();
// How many bytes the protected form adds to the plain value.
size_t Overhead();

}  // namespace usersecret
