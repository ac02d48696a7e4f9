#include "platform/imaging/codecs/Metadata.h"

#include <exiv2/exiv2.hpp>

#include <cstring>
#include <mutex>

namespace {
const char kExif[6] = {'E', 'x', 'i', 'f', 0, 0};
const char kPhotoshop[] = "Photoshop 3.0";  // with its terminating zero

void Quiet()
{
    static std::once_flag once;
    std::call_once(once, [] { Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute); });
}
}  // namespace

std::vector<uint8_t> IEBuildExifApp1(const TIOParams& p)
{
    if (!p.EXIF_HasEXIFData && p.EXIF_ImageDescription.IsEmpty()) return {};
    Quiet();
    try {
        Exiv2::ExifData exif;
        exif["Exif.Image.ImageDescription"] = std::string(p.EXIF_ImageDescription.str());
        if (p.DPIX > 0 && p.DPIY > 0) {
            exif["Exif.Image.XResolution"] = Exiv2::URational(p.DPIX, 1);
            exif["Exif.Image.YResolution"] = Exiv2::URational(p.DPIY, 1);
            exif["Exif.Image.ResolutionUnit"] = uint16_t(2);
        }
        Exiv2::Blob blob;
        Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, exif);
        std::vector<uint8_t> out(kExif, kExif + 6);
        out.insert(out.end(), blob.begin(), blob.end());
        return out.size() <= 65533 ? out : std::vector<uint8_t>();
    } catch (const std::exception&) {
        return {};
    }
}

std::vector<uint8_t> IEBuildIptcApp13(const TIOParams& p)
{
    if (p.IPTC_Info.Count() == 0) return {};
    Quiet();
    try {
        Exiv2::IptcData iptc;
        // The values are UTF-8: say so in the envelope record.
        Exiv2::IptcKey charset("Iptc.Envelope.CharacterSet");
        auto cs = Exiv2::Value::create(Exiv2::string);
        cs->read("\x1b%G");
        iptc.add(charset, cs.get());
        for (const auto& item : p.IPTC_Info.Items()) {
            if (item.record == 1 && item.dataset == 90) continue;
            Exiv2::IptcKey key(uint16_t(item.dataset), uint16_t(item.record));
            auto v = Exiv2::Value::create(Exiv2::string);
            v->read(item.value.str());
            iptc.add(key, v.get());
        }
        Exiv2::DataBuf irb = Exiv2::Photoshop::setIptcIrb(nullptr, 0, iptc);
        std::vector<uint8_t> out(kPhotoshop, kPhotoshop + sizeof kPhotoshop);
        out.insert(out.end(), irb.pData_, irb.pData_ + irb.size_);
        return out.size() <= 65533 ? out : std::vector<uint8_t>();
    } catch (const std::exception&) {
        return {};
    }
}

void IEParseExifApp1(const uint8_t* data, size_t size, TIOParams& p)
{
    if (size < 14 || std::memcmp(data, kExif, 6) != 0) return;
    Quiet();
    try {
        Exiv2::ExifData exif;
        Exiv2::ExifParser::decode(exif, data + 6, uint32_t(size - 6));
        p.EXIF_HasEXIFData = true;
        auto it = exif.findKey(Exiv2::ExifKey("Exif.Image.ImageDescription"));
        if (it != exif.end()) {
            std::string s = it->toString();
            while (!s.empty() && s.back() == '\0') s.pop_back();
            p.EXIF_ImageDescription = s;
        }
        it = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
        if (it != exif.end() && it->count() > 0) {
            const long orientation = it->toLong();
            if (orientation >= 1 && orientation <= 8) p.EXIF_Orientation = int(orientation);
        }
    } catch (const std::exception&) {
    }
}

void IEParseIptcApp13(const uint8_t* data, size_t size, TIOParams& p)
{
    if (size < sizeof kPhotoshop || std::memcmp(data, kPhotoshop, sizeof kPhotoshop) != 0) return;
    Quiet();
    try {
        const Exiv2::byte* record = nullptr;
        uint32_t sizeHdr = 0, sizeData = 0;
        const Exiv2::byte* ps = data + sizeof kPhotoshop;
        long psSize = long(size - sizeof kPhotoshop);
        if (Exiv2::Photoshop::locateIptcIrb(ps, psSize, &record, &sizeHdr, &sizeData) != 0) return;
        if (record + sizeHdr + sizeData > ps + psSize) return;
        Exiv2::IptcData iptc;
        if (Exiv2::IptcParser::decode(iptc, record + sizeHdr, sizeData) != 0) return;
        for (const auto& d : iptc) {
            if (d.record() == 1 && d.tag() == 90) continue;
            p.IPTC_Info.AddStringData(d.record(), d.tag(), AnsiString(d.toString()));
        }
    } catch (const std::exception&) {
    }
}
