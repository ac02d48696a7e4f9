// Binary data that reaches the store from outside: section streams (deciphered values),
// LZRW1-KH blocks and streams (a backend's internal image), Base64 and hex texts, and
// variant arrays. Only the library's own errors may come out, and what is read writes
// back the same.
#include "storage/rsLZRW.h"
#include "storage/rsStorage.h"
#include "storage/rsStorageData.h"
#include "storage/rsUtils.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);

    // Section stream: what loads saves to a stream that loads into the same store.
    TrsStorage store(nullptr);
    TStringStream stream{AnsiString(input)};
    try {
        store.SectionLoadFromStream("\\In", &stream);
    } catch (const TrsException&) {
    }
    TStringStream saved;
    store.SectionSaveToStream("\\In", &saved);
    saved.SetPosition(0);
    TrsStorage again(nullptr);
    again.SectionLoadFromStream("\\In", &saved);
    TStringStream resaved;
    again.SectionSaveToStream("\\In", &resaved);
    if (resaved.DataString() != saved.DataString()) __builtin_trap();

    // LZRW1-KH: a block that decompresses compresses back into one that gives the same bytes.
    AnsiString plain;
    if (rsLZRWBufDecompression(input.data(), int(input.size()), plain)) {
        const AnsiString packed = rsLZRWBufCompression(plain.data(), plain.Length());
        AnsiString back;
        if (!rsLZRWBufDecompression(packed.data(), packed.Length(), back) || back != plain) __builtin_trap();
    }
    TStringStream packedStream{AnsiString(input)};
    TMemoryStream image;
    try {
        rsLZRWStreamDecompression(&packedStream, &image);
    } catch (const EStreamError&) {
    }
    TrsStreamData backend(nullptr);
    TStringStream property{AnsiString(input)};
    try {
        backend.ReadInternalFile(&property);
    } catch (const EStreamError&) {
    }

    // Base64 and hex texts.
    AnsiString bytes, text;
    if (Base64ToStr(input.data(), int(input.size()), bytes)) {
        StrToBase64(bytes.data(), bytes.Length(), text);
        AnsiString back;
        if (!Base64ToStr(text.data(), text.Length(), back) || back != bytes) __builtin_trap();
    }
    if (HexStrToBinBuf(input.data(), int(input.size()), bytes)) {
        text = HexText(bytes.data(), bytes.Length(), "\\\r\n  ", 10, false);
        AnsiString back;
        if (!HexStrToBinBuf(text.data(), text.Length(), back) || back != bytes) __builtin_trap();
    }

    // A variant array value.
    store.WriteBuffer("\\arr", input.data(), int(input.size()));
    Variant array;
    store.ReadArray("\\arr", array);
    return 0;
}
