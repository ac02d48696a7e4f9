#pragma once
// TrsUserEncryptor: the settings store's cipher for secrets such as passwords. Values are
// sealed for the current user (platform/system/UserSecret.h), so a settings file read by
// another account or on another machine yields no secret. A value without the protected
// form (a plain value of an older file) is left as read and goes out protected at the next
// save; a protected value that does not open reads as an empty text.

#include "storage/rsEncryptor.h"

class TrsUserEncryptor : public TrsEncryptor {
    PICTAVO_CLASS(TrsUserEncryptor)
public:
    explicit TrsUserEncryptor(TComponent* AOwner);

    int DecryptBuffer(void* Buffer, int Size) override;
    int EncryptBuffer(void* Buffer, int Size) override;
    int CalcDecryptBufferSize(int Size) override;
    int CalcEncryptBufferSize(int Size) override;
};
