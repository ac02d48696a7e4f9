#include "storage/rsUserEncryptor.h"

#include "storage/rsKeyValue.h"

#include "platform/system/UserSecret.h"

#include <cstring>
#include <string>

PICTAVO_CLASS_INFO(TrsUserEncryptor, TrsEncryptor)

TrsUserEncryptor::TrsUserEncryptor(TComponent* AOwner) : TrsEncryptor(AOwner) {}

int TrsUserEncryptor::CalcEncryptBufferSize(int Size) { return Size + int(usersecret::Overhead()); }

int TrsUserEncryptor::CalcDecryptBufferSize(int Size) { return Size; }

// The buffer holds the plain bytes followed by the room CalcEncryptBufferSize asked for.
int TrsUserEncryptor::EncryptBuffer(void* Buffer, int Size) {
    const int plainSize = Size - int(usersecret::Overhead());
    if (!Buffer || plainSize < 0) return -1;
    auto* bytes = static_cast<char*>(Buffer);
    std::string sealed;
    if (!usersecret::Protect(std::string(bytes, size_t(plainSize)), sealed)) {
        // Without a key the secret is dropped rather than written in the clear: the bare
        // marker opens to an empty text.
        sealed.assign("PVU1");
    }
    std::memcpy(bytes, sealed.data(), sealed.size());
    return int(sealed.size());
}

int TrsUserEncryptor::DecryptBuffer(void* Buffer, int Size) {
    if (!Buffer || Size <= 0) return -1;
    auto* bytes = static_cast<char*>(Buffer);
    std::string plain;
    switch (usersecret::Unprotect(std::string(bytes, size_t(Size)), plain)) {
    case usersecret::Result::NotProtected: return -1;
    case usersecret::Result::Failed:
        // An empty text: the sealed bytes must never be taken for the secret itself.
        bytes[0] = char(rsktString & 0xFF);
        bytes[1] = char(rsktString >> 8);
        return 2;
    case usersecret::Result::Ok: break;
    }
    if (plain.size() > size_t(Size)) return -1;
    std::memcpy(bytes, plain.data(), plain.size());
    return int(plain.size());
}
