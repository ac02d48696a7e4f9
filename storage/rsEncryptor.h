#pragma once
// Hooks of a settings store for protecting values: TrsEncryptor enciphers listed keys and
// sections (or the whole store) before a save and deciphers them after a load or save; it
// brings no cipher of its own, a descendant supplies the four buffer operations.
// TrsCompressor is the matching hook for compression, which no store calls.

#include "platform/core/Component.h"

#include <cstdint>
#include <string>

class TStream;
class TStrings;
class TrsStorage;

class TrsEncryptor : public TComponent {
    PICTAVO_CLASS(TrsEncryptor)
public:
    explicit TrsEncryptor(TComponent* AOwner);
    ~TrsEncryptor() override;

    bool Active() const { return active_; }
    void SetActive(bool Value) { active_ = Value; }
    // Full paths of keys and sections to protect.
    TStrings* EncryptKeys() const { return encryptKeys_; }
    void SetEncryptKeys(TStrings* Value);
    bool EncryptAll() const { return encryptAll_; }
    void SetEncryptAll(bool Value) { encryptAll_ = Value; }
    TrsStorage* Storage() const { return storage_; }
    // The type the key last enciphered or deciphered had before.
    uint16_t LastKeyType() const { return lastKeyType_; }
    // Lists a key path unless it is listed already, with or without its leading separator.
    void AddEncryptKey(const AnsiString& Path);

    // The cipher. Sizes are what the cipher needs for that many bytes; the buffer
    // operations work in place and give the new size. The base has no cipher: all give -1,
    // and then nothing is enciphered.
    virtual int DecryptBuffer(void* Buffer, int Size);
    virtual int EncryptBuffer(void* Buffer, int Size);
    virtual int CalcDecryptBufferSize(int Size);
    virtual int CalcEncryptBufferSize(int Size);

    virtual void DoDecrypt();
    virtual void DoDecryptAll();
    virtual void DoDecryptKey(const AnsiString& Path);
    virtual void DoDecryptSection(const AnsiString& Path);
    // The plain value bytes of an enciphered key: 2-byte type, then the value.
    virtual bool GetDecryptedKey(const AnsiString& Path, AnsiString& Plain);
    virtual bool GetDecryptedValue(const AnsiString& Text, AnsiString& Plain);
    virtual void DoEncrypt();
    virtual void DoEncryptAll();
    virtual void DoEncryptKey(const AnsiString& Path);
    virtual void DoEncryptSection(const AnsiString& Path);
    // The key's type and value, enciphered, as Base64 text.
    virtual bool GetEncryptedKey(const AnsiString& Path, AnsiString& Text);
    virtual bool GetEncryptedValue(const AnsiString& Text, AnsiString& Encrypted);
    virtual bool IsSameEncryptedKey(const AnsiString& Path, const AnsiString& Text);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    bool Encipher(std::string& bytes);
    bool Decipher(std::string& bytes);

private:
    friend class TrsStorage;
    void Apply(bool encrypt);
    bool active_ = true;
    bool encryptAll_ = false;
    TStrings* encryptKeys_;
    TrsStorage* storage_ = nullptr;
    uint16_t lastKeyType_ = 0;
};

class TrsCompressor : public TComponent {
    PICTAVO_CLASS(TrsCompressor)
public:
    explicit TrsCompressor(TComponent* AOwner) : TComponent(AOwner) {}

    bool Active() const { return active_; }
    void SetActive(bool Value) { active_ = Value; }
    TrsStorage* Storage() const { return storage_; }
    void SetStorage(TrsStorage* Value);

    virtual void StreamComress(TStream* Source, TStream* Target);
    virtual void StreamDecompress(TStream* Source, TStream* Target);
    virtual bool IsCompressed(TStream* Stream);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    bool active_ = true;
    TrsStorage* storage_ = nullptr;
};
