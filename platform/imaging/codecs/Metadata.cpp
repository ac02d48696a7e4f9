#include "platform/imaging/codecs/Metadata.h"

#include "platform/core/LazyLibrary.h"
#include "platform/imaging/codecs/MetadataModule.h"

#include <cstring>

namespace {
const char kExif[6] = {'E', 'x', 'i', 'f', 0, 0};
const char kPhotoshop[] = "Photoshop 3.0";  // with its terminating zero

struct TMetadataModule {
    TLazyLibrary lib{"libpictavo_metadata_exiv2", TLazyLibrary::ProgramModule(kMetadataModuleFile)};
    const IMetadataCodec* codec = lib.Function<TMetadataCodecEntry>(kMetadataModuleEntry)();
};

// Loads the module with the first image that has metadata; throws ELibraryMissing.
const IMetadataCodec& Codec() { return *LazyTable<TMetadataModule>().codec; }

// A block's payload after its signature, or nothing when it would not fit a JPEG segment.
std::vector<uint8_t> Block(const char* signature, size_t signatureSize, const std::vector<uint8_t>& payload) {
    if (payload.empty()) return {};
    std::vector<uint8_t> out(signature, signature + signatureSize);
    out.insert(out.end(), payload.begin(), payload.end());
    return out.size() <= 65533 ? out : std::vector<uint8_t>();
}
}  // namespace

std::vector<uint8_t> IEBuildExifApp1(const TIOParams& p)
{
    if (!p.EXIF_HasEXIFData && p.EXIF_ImageDescription.IsEmpty()) return {};
    return Block(kExif, sizeof kExif, Codec().EncodeExif(p.EXIF_ImageDescription.str(), p.DPIX, p.DPIY));
}

std::vector<uint8_t> IEBuildIptcApp13(const TIOParams& p)
{
    if (p.IPTC_Info.Count() == 0) return {};
    std::vector<TIptcEntry> entries;
    for (const auto& item : p.IPTC_Info.Items())
        if (item.record != 1 || item.dataset != 90) entries.push_back({item.record, item.dataset, item.value.str()});
    return Block(kPhotoshop, sizeof kPhotoshop, Codec().EncodeIptcIrb(entries));
}

void IEParseExifApp1(const uint8_t* data, size_t size, TIOParams& p)
{
    if (size < 14 || std::memcmp(data, kExif, 6) != 0) return;
    const TExifRead read = Codec().DecodeExif(data + 6, size - 6);
    if (!read.found) return;
    p.EXIF_HasEXIFData = true;
    if (read.hasDescription) p.EXIF_ImageDescription = read.description;
    if (read.orientation != 0) p.EXIF_Orientation = read.orientation;
}

void IEParseIptcApp13(const uint8_t* data, size_t size, TIOParams& p)
{
    if (size < sizeof kPhotoshop || std::memcmp(data, kPhotoshop, sizeof kPhotoshop) != 0) return;
    std::vector<TIptcEntry> entries;
    if (!Codec().DecodeIptcIrb(data + sizeof kPhotoshop, size - sizeof kPhotoshop, entries)) return;
    for (const TIptcEntry& entry : entries)
        if (entry.record != 1 || entry.dataset != 90)
            p.IPTC_Info.AddStringData(entry.record, entry.dataset, AnsiString(entry.value));
}
