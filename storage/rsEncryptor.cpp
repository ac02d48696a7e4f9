#include "storage/rsEncryptor.h"

#include "storage/rsStorage.h"
#include "storage/rsUtils.h"

#include "platform/core/Streams.h"
#include "platform/core/Strings.h"

#include <string>

PICTAVO_BEGIN_PROPS(TrsEncryptor, TComponent)
    PICTAVO_PROP_DEFAULT(Active, true)
    PICTAVO_PROP(EncryptKeys)
    PICTAVO_PROP_DEFAULT(EncryptAll, false)
PICTAVO_END_PROPS

PICTAVO_BEGIN_PROPS(TrsCompressor, TComponent)
    PICTAVO_PROP_DEFAULT(Active, true)
    PICTAVO_PROP(Storage)
PICTAVO_END_PROPS

namespace {

// "\A\B" for "A\B\", "/A/B" and "\A\B"; empty for the top level.
AnsiString SectionPathOf(const AnsiString& path) {
    std::string p = path.str();
    while (!p.empty() && IsSectionSeparator(p.back())) p.pop_back();
    if (p.empty()) return AnsiString();
    if (!IsSectionSeparator(p.front())) p.insert(p.begin(), '\\');
    return AnsiString(std::move(p));
}

void PutType(std::string& out, uint16_t type) {
    out.push_back(char(type & 0xFF));
    out.push_back(char(type >> 8));
}

}  // namespace

TrsEncryptor::TrsEncryptor(TComponent* AOwner) : TComponent(AOwner), encryptKeys_(new TStringList()) {}

TrsEncryptor::~TrsEncryptor() {
    if (storage_) storage_->encryptor_ = nullptr;
    storage_ = nullptr;
    delete encryptKeys_;
}

void TrsEncryptor::SetEncryptKeys(TStrings* Value) { encryptKeys_->Assign(Value); }

void TrsEncryptor::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == storage_) storage_ = nullptr;
}

void TrsEncryptor::AddEncryptKey(const AnsiString& Path) {
    const std::string_view bare = std::string_view(Path).substr(!Path.IsEmpty() && IsSectionSeparator(Path[1]) ? 1 : 0);
    for (int i = 0; i < encryptKeys_->Count(); ++i) {
        const AnsiString listed = encryptKeys_->Strings(i);
        const std::string_view l = std::string_view(listed).substr(!listed.IsEmpty() && IsSectionSeparator(listed[1]) ? 1 : 0);
        if (RSLCompareText(l, bare) == 0) return;
    }
    encryptKeys_->Add(Path);
}

int TrsEncryptor::DecryptBuffer(void*, int) { return -1; }
int TrsEncryptor::EncryptBuffer(void*, int) { return -1; }
int TrsEncryptor::CalcDecryptBufferSize(int) { return -1; }
int TrsEncryptor::CalcEncryptBufferSize(int) { return -1; }

bool TrsEncryptor::Encipher(std::string& bytes) {
    const int size = int(bytes.size());
    const int room = CalcEncryptBufferSize(size);
    if (room < size) return false;
    bytes.resize(size_t(room), '\0');
    const int got = EncryptBuffer(bytes.data(), room);
    if (got < 0 || got > room) return false;
    bytes.resize(size_t(got));
    return true;
}

bool TrsEncryptor::Decipher(std::string& bytes) {
    const int size = int(bytes.size());
    const int room = CalcDecryptBufferSize(size);
    if (room < size) return false;
    bytes.resize(size_t(room), '\0');
    const int got = DecryptBuffer(bytes.data(), room);
    if (got <= 0 || got > room) return false;
    bytes.resize(size_t(got));
    return true;
}

// ---- keys ---------------------------------------------------------------------------------

bool TrsEncryptor::GetEncryptedKey(const AnsiString& Path, AnsiString& Text) {
    Text = AnsiString();
    lastKeyType_ = 0;
    if (!storage_) return false;
    const int index = storage_->FindKey(Path, false);
    if (index < 0) return false;
    const TrsKeyValue& v = storage_->GetKeyItem(index)->Value;
    std::string plain;
    PutType(plain, v.Type);
    if (v.Type == rsktString || v.Type == rsktBinary) {
        plain += v.Str.str();
    } else {
        for (int i = 0; i < 8; ++i) plain.push_back(char((uint64_t(v.Data) >> (8 * i)) & 0xFF));
    }
    lastKeyType_ = v.Type;
    if (!Encipher(plain)) return false;
    StrToBase64(plain.data(), int(plain.size()), Text);
    return true;
}

void TrsEncryptor::DoEncryptKey(const AnsiString& Path) {
    AnsiString text;
    if (!GetEncryptedKey(Path, text)) return;
    TrsKeyWrapper* key = storage_->CurrentKey();
    if (storage_->FindKey(Path, false) < 0) return;
    if (key->GetKeyType() == rsktBinary) key->SetAsBinary(text);
    else key->SetAsString(text);
}

bool TrsEncryptor::GetDecryptedValue(const AnsiString& Text, AnsiString& Plain) {
    Plain = AnsiString();
    AnsiString bytes;
    if (!Base64ToStr(Text.data(), Text.Length(), bytes)) return false;
    std::string b = bytes.str();
    if (!Decipher(b) || b.size() < 2) return false;
    const uint16_t type = uint16_t(uint8_t(b[0]) | uint8_t(b[1]) << 8);
    if (type > rsktLast) return false;
    Plain = AnsiString(std::move(b));
    return true;
}

bool TrsEncryptor::GetDecryptedKey(const AnsiString& Path, AnsiString& Plain) {
    Plain = AnsiString();
    if (!storage_ || storage_->FindKey(Path, false) < 0) return false;
    const TrsKeyWrapper* key = storage_->CurrentKey();
    if (key->GetKeyType() != rsktString && key->GetKeyType() != rsktBinary) return false;
    return GetDecryptedValue(key->GetAsBytes(), Plain);
}

void TrsEncryptor::DoDecryptKey(const AnsiString& Path) {
    AnsiString plain;
    if (!GetDecryptedKey(Path, plain)) return;
    TrsKeyItem* item = storage_->CurrentKey()->Item();
    lastKeyType_ = item->Value.Type;
    const std::string& b = plain.str();
    TrsKeyValue v;
    v.Options = item->Value.Options;
    v.Type = uint16_t(uint8_t(b[0]) | uint8_t(b[1]) << 8);
    if (v.Type == rsktString || v.Type == rsktBinary) {
        v.Str = AnsiString(b.substr(2));
    } else {
        uint64_t data = 0;
        for (size_t i = 0; i < 8 && 2 + i < b.size(); ++i) data |= uint64_t(uint8_t(b[2 + i])) << (8 * i);
        v.Data = int64_t(data);
    }
    item->Value = v;
}

bool TrsEncryptor::GetEncryptedValue(const AnsiString& Text, AnsiString& Encrypted) {
    std::string plain;
    PutType(plain, rsktString);
    plain += Text.str();
    Encrypted = AnsiString();
    if (!Encipher(plain)) return false;
    StrToBase64(plain.data(), int(plain.size()), Encrypted);
    return true;
}

bool TrsEncryptor::IsSameEncryptedKey(const AnsiString& Path, const AnsiString& Text) {
    AnsiString encrypted;
    if (!storage_ || !GetEncryptedValue(Text, encrypted)) return false;
    return storage_->KeyExist(Path) && storage_->ReadString(Path, AnsiString()) == encrypted;
}

// ---- sections and the whole store -----------------------------------------------------------

void TrsEncryptor::DoEncryptSection(const AnsiString& Path) {
    const AnsiString path = SectionPathOf(Path);
    int index = -1;
    if (!storage_ || path.IsEmpty() || !storage_->FindSection(path, false, index)) return;
    TStringStream content;
    storage_->SectionSaveToStream(path, &content);
    std::string bytes = content.DataString().str();
    if (!Encipher(bytes)) return;
    storage_->SectionClear(path);
    storage_->WriteBuffer(path + "\\", bytes.data(), int(bytes.size()));
}

void TrsEncryptor::DoDecryptSection(const AnsiString& Path) {
    const AnsiString path = SectionPathOf(Path);
    if (!storage_ || path.IsEmpty() || storage_->GetKeyType(path + "\\") != rsktBinary) return;
    std::string bytes(size_t(storage_->ReadBuffer(path + "\\", nullptr, 0)), '\0');
    storage_->ReadBuffer(path + "\\", bytes.data(), int(bytes.size()));
    if (!Decipher(bytes)) return;
    TStringStream content{AnsiString(std::move(bytes))};
    storage_->SectionLoadFromStream(path, &content);
}

void TrsEncryptor::DoEncryptAll() {
    if (!storage_) return;
    TStringStream content;
    storage_->SectionSaveToStream(AnsiString(), &content);
    std::string bytes = content.DataString().str();
    if (!Encipher(bytes)) return;
    storage_->ClearAll();
    storage_->WriteBuffer("\\", bytes.data(), int(bytes.size()));
}

void TrsEncryptor::DoDecryptAll() {
    if (!storage_ || storage_->GetKeyType("\\") != rsktBinary) return;
    std::string bytes(size_t(storage_->ReadBuffer("\\", nullptr, 0)), '\0');
    storage_->ReadBuffer("\\", bytes.data(), int(bytes.size()));
    if (!Decipher(bytes)) return;
    TStringStream content{AnsiString(std::move(bytes))};
    storage_->SectionLoadFromStream(AnsiString(), &content);
}

void TrsEncryptor::DoEncrypt() { Apply(true); }

void TrsEncryptor::DoDecrypt() { Apply(false); }

// Each listed path is a key when one exists by that path, else a section.
void TrsEncryptor::Apply(bool encrypt) {
    if (!storage_) return;
    if (encryptAll_) {
        if (encrypt) DoEncryptAll();
        else DoDecryptAll();
        return;
    }
    for (int i = 0; i < encryptKeys_->Count(); ++i) {
        const AnsiString path = encryptKeys_->Strings(i);
        if (storage_->KeyExist(path)) {
            if (encrypt) DoEncryptKey(path);
            else DoDecryptKey(path);
        } else if (storage_->SectionExist(path)) {
            if (encrypt) DoEncryptSection(path);
            else DoDecryptSection(path);
        }
    }
}

// ---- TrsCompressor ----------------------------------------------------------------------------

void TrsCompressor::SetStorage(TrsStorage* Value) {
    if (storage_) RemoveFreeNotification(storage_);
    storage_ = Value;
    if (storage_) FreeNotification(storage_);
}

void TrsCompressor::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == storage_) storage_ = nullptr;
}

void TrsCompressor::StreamComress(TStream*, TStream*) {}
void TrsCompressor::StreamDecompress(TStream*, TStream*) {}
bool TrsCompressor::IsCompressed(TStream*) { return false; }
