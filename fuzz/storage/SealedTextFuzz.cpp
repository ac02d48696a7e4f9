// Copies of a settings file with their secrets sealed: any text is taken, a second pass
// finds nothing left to seal and changes nothing, and no line is added or lost.
#include "storage/rsEncryptor.h"
#include "storage/rsSealedText.h"

#include "platform/core/Strings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// A stand-in cipher: a marker before the plain bytes.
class MarkerCipher : public TrsEncryptor {
public:
    MarkerCipher() : TrsEncryptor(nullptr) {
        AddEncryptKey("\\OptionsForm.rsPropSaver2\\acEditSmtpPassword.Text");
        AddEncryptKey("\\SpliceForm.rsPropSaver\\DefaultApiKey");
        AddEncryptKey("Top");
    }
    int CalcEncryptBufferSize(int Size) override { return Size + 4; }
    int CalcDecryptBufferSize(int Size) override { return Size; }
    int EncryptBuffer(void* Buffer, int Size) override {
        auto* b = static_cast<char*>(Buffer);
        std::memmove(b + 4, b, size_t(Size - 4));
        std::memcpy(b, "SEAL", 4);
        return Size;
    }
    int DecryptBuffer(void* Buffer, int Size) override {
        auto* b = static_cast<char*>(Buffer);
        if (Size < 4 || std::memcmp(b, "SEAL", 4) != 0) return -1;
        std::memmove(b, b + 4, size_t(Size - 4));
        return Size - 4;
    }
};

size_t LineEnds(const std::string& s) { return size_t(std::count(s.begin(), s.end(), '\n')); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MarkerCipher cipher;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const TrsSealedText once = rsSealListedValues(AnsiString(text), &cipher);
    if (LineEnds(once.Text.str()) != LineEnds(text)) __builtin_trap();
    const TrsSealedText twice = rsSealListedValues(once.Text, &cipher);
    if (twice.Sealed != 0 || twice.Text != once.Text || twice.HoldsListed != once.HoldsListed) __builtin_trap();
    return 0;
}
