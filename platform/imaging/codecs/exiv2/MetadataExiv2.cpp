// libpictavo_metadata_exiv2.so: EXIF and IPTC blocks through exiv2 (MetadataModule.h).
#include "platform/imaging/codecs/MetadataModule.h"

#include <exiv2/exiv2.hpp>

namespace {

class TExiv2Codec final : public IMetadataCodec {
public:
    TExiv2Codec() { Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute); }

    std::vector<uint8_t> EncodeExif(const std::string& description, int dpiX, int dpiY) const override {
        try {
            Exiv2::ExifData exif;
            exif["Exif.Image.ImageDescription"] = description;
            if (dpiX > 0 && dpiY > 0) {
                exif["Exif.Image.XResolution"] = Exiv2::URational(dpiX, 1);
                exif["Exif.Image.YResolution"] = Exiv2::URational(dpiY, 1);
                exif["Exif.Image.ResolutionUnit"] = uint16_t(2);
            }
            Exiv2::Blob blob;
            Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, exif);
            return std::vector<uint8_t>(blob.begin(), blob.end());
        } catch (const std::exception&) {
            return {};
        }
    }

    std::vector<uint8_t> EncodeIptcIrb(const std::vector<TIptcEntry>& entries) const override {
        try {
            Exiv2::IptcData iptc;
            // The values are UTF-8: say so in the envelope record.
            Exiv2::IptcKey charset("Iptc.Envelope.CharacterSet");
            auto cs = Exiv2::Value::create(Exiv2::string);
            cs->read("\x1b%G");
            iptc.add(charset, cs.get());
            for (const TIptcEntry& entry : entries) {
                Exiv2::IptcKey key(uint16_t(entry.dataset), uint16_t(entry.record));
                auto v = Exiv2::Value::create(Exiv2::string);
                v->read(entry.value);
                iptc.add(key, v.get());
            }
            Exiv2::DataBuf irb = Exiv2::Photoshop::setIptcIrb(nullptr, 0, iptc);
            return std::vector<uint8_t>(irb.pData_, irb.pData_ + irb.size_);
        } catch (const std::exception&) {
            return {};
        }
    }

    TExifRead DecodeExif(const uint8_t* data, size_t size) const override {
        TExifRead read;
        try {
            Exiv2::ExifData exif;
            Exiv2::ExifParser::decode(exif, data, uint32_t(size));
            read.found = true;
            auto it = exif.findKey(Exiv2::ExifKey("Exif.Image.ImageDescription"));
            if (it != exif.end()) {
                std::string s = it->toString();
                while (!s.empty() && s.back() == '\0') s.pop_back();
                read.hasDescription = true;
                read.description = s;
            }
            it = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
            if (it != exif.end() && it->count() > 0) {
                const long orientation = it->toLong();
                if (orientation >= 1 && orientation <= 8) read.orientation = int(orientation);
            }
        } catch (const std::exception&) {
        }
        return read;
    }

    bool DecodeIptcIrb(const uint8_t* data, size_t size, std::vector<TIptcEntry>& entries) const override {
        try {
            const Exiv2::byte* record = nullptr;
            uint32_t sizeHdr = 0, sizeData = 0;
            const long psSize = long(size);
            if (Exiv2::Photoshop::locateIptcIrb(data, psSize, &record, &sizeHdr, &sizeData) != 0) return false;
            if (record + sizeHdr + sizeData > data + psSize) return false;
            Exiv2::IptcData iptc;
            if (Exiv2::IptcParser::decode(iptc, record + sizeHdr, sizeData) != 0) return false;
            for (const auto& d : iptc) entries.push_back({d.record(), d.tag(), d.toString()});
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const IMetadataCodec* pictavo_metadata_codec() {
    static const TExiv2Codec codec;
    return &codec;
}
