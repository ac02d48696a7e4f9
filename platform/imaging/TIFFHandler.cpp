#include "platform/imaging/TIFFHandler.h"

#include "platform/imaging/SafeFile.h"
#include "platform/imaging/codecs/Codec.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace {
uint32_t TypeSize(uint16_t type)
{
    switch (type) {
    case 1: case 2: case 6: case 7: return 1;
    case 3: case 8: return 2;
    case 4: case 9: case 11: return 4;
    case 5: case 10: case 12: return 8;
    default: return 0;
    }
}
}  // namespace

uint16_t TIETIFFHandler::Get16(const uint8_t* p) const { return bigEndian_ ? uint16_t((p[0] << 8) | p[1]) : uint16_t(p[0] | (p[1] << 8)); }
uint32_t TIETIFFHandler::Get32(const uint8_t* p) const
{
    return bigEndian_ ? (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]
                      : uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

bool TIETIFFHandler::ReadFile(const AnsiString& fileName)
{
    try {
        TFileStream in(fileName, fmOpenRead | fmShareDenyWrite);
        return ReadStream(&in);
    } catch (const std::exception&) {
        pages_.clear();
        return false;
    }
}

bool TIETIFFHandler::ReadStream(TStream* stream)
{
    pages_.clear();
    changes_.clear();
    try {
        file_ = IEReadRest(*stream);
    } catch (const std::exception&) {
        file_.clear();
    }
    const size_t n = file_.size();
    if (n < 8) return false;
    if (file_[0] == 'I' && file_[1] == 'I') bigEndian_ = false;
    else if (file_[0] == 'M' && file_[1] == 'M') bigEndian_ = true;
    else return false;
    if (Get16(&file_[2]) != 42) return false;
    uint32_t off = Get32(&file_[4]);
    std::set<uint32_t> seen;
    while (off != 0) {
        if (off > n - 2 || !seen.insert(off).second || pages_.size() >= 65536) { pages_.clear(); return false; }
        uint16_t count = Get16(&file_[off]);
        if (uint64_t(off) + 2 + uint64_t(count) * 12 + 4 > n) { pages_.clear(); return false; }
        PageInfo page{off, {}};
        for (uint16_t i = 0; i < count; ++i) {
            const uint8_t* e = &file_[off + 2 + size_t(i) * 12];
            Entry entry{Get16(e), Get16(e + 2), Get32(e + 4), {e[8], e[9], e[10], e[11]}};
            page.entries.push_back(entry);
        }
        off = Get32(&file_[off + 2 + size_t(count) * 12]);
        pages_.push_back(std::move(page));
    }
    return !pages_.empty();
}

const TIETIFFHandler::Entry* TIETIFFHandler::Find(int page, int tag) const
{
    if (page < 0 || page >= int(pages_.size())) return nullptr;
    for (const Entry& e : pages_[size_t(page)].entries)
        if (e.tag == tag) return &e;
    return nullptr;
}

bool TIETIFFHandler::HasTag(int page, int tag) const
{
    auto pc = changes_.find(page);
    if (pc != changes_.end()) {
        auto c = pc->second.find(tag);
        if (c != pc->second.end()) return !c->second.remove;
    }
    return Find(page, tag) != nullptr;
}

bool TIETIFFHandler::GetValueRAW(int page, int tag, std::vector<uint8_t>& value) const
{
    value.clear();
    auto pc = changes_.find(page);
    if (pc != changes_.end()) {
        auto c = pc->second.find(tag);
        if (c != pc->second.end()) {
            if (c->second.remove) return false;
            value = c->second.data;
            return true;
        }
    }
    const Entry* e = Find(page, tag);
    if (!e) return false;
    uint64_t size = uint64_t(TypeSize(e->type)) * e->count;
    if (size <= 4) {
        value.assign(e->raw, e->raw + size);
        return true;
    }
    uint32_t at = Get32(e->raw);
    if (uint64_t(at) + size > file_.size()) return false;
    value.assign(file_.begin() + at, file_.begin() + at + int64_t(size));
    return true;
}

void TIETIFFHandler::SetValueRAW(int page, int tag, TIETIFFTagType type, uint32_t count, const void* data)
{
    if (page < 0 || page >= int(pages_.size())) throw EIEException("TIFF: no such page");
    if (TypeSize(type) == 0) throw EIEException("TIFF: unknown tag type");
    Change c{false, uint16_t(type), count, {}};
    const uint8_t* p = static_cast<const uint8_t*>(data);
    c.data.assign(p, p + size_t(TypeSize(type)) * count);
    changes_[page][tag] = std::move(c);
}

void TIETIFFHandler::DeleteTag(int page, int tag)
{
    if (page < 0 || page >= int(pages_.size())) return;
    changes_[page][tag] = Change{true, 0, 0, {}};
}

std::vector<uint8_t> TIETIFFHandler::BuildFile() const
{
    if (pages_.empty()) throw EIEException("TIFF: nothing to write");
    std::vector<uint8_t> out = file_;
    auto put16 = [&](size_t at, uint16_t v) {
        if (bigEndian_) { out[at] = uint8_t(v >> 8); out[at + 1] = uint8_t(v); }
        else { out[at] = uint8_t(v); out[at + 1] = uint8_t(v >> 8); }
    };
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(bigEndian_ ? v >> (24 - 8 * i) : v >> (8 * i));
    };
    auto align = [&] { if (out.size() & 1) out.push_back(0); };
    size_t ptrLoc = 4;
    for (size_t i = 0; i < pages_.size(); ++i) {
        const PageInfo& page = pages_[i];
        auto pc = changes_.find(int(i));
        if (pc == changes_.end()) {
            put32(ptrLoc, page.offset);
            ptrLoc = page.offset + 2 + page.entries.size() * 12;
            continue;
        }
        std::vector<Entry> entries;
        for (const Entry& e : page.entries)
            if (!pc->second.count(e.tag)) entries.push_back(e);
        for (const auto& [tag, change] : pc->second) {
            if (change.remove) continue;
            Entry e{uint16_t(tag), change.type, change.count, {0, 0, 0, 0}};
            if (change.data.size() <= 4) {
                std::copy(change.data.begin(), change.data.end(), e.raw);
            } else {
                align();
                if (out.size() + change.data.size() > 0xFFFFFFFFu) throw EIEException("TIFF: file too large");
                uint32_t at = uint32_t(out.size());
                out.insert(out.end(), change.data.begin(), change.data.end());
                for (int k = 0; k < 4; ++k) e.raw[k] = uint8_t(bigEndian_ ? at >> (24 - 8 * k) : at >> (8 * k));
            }
            entries.push_back(e);
        }
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
        if (entries.size() > 0xFFFF) throw EIEException("TIFF: too many tags");
        align();
        if (out.size() + 6 + entries.size() * 12 > 0xFFFFFFFFu) throw EIEException("TIFF: file too large");
        uint32_t ifd = uint32_t(out.size());
        out.resize(out.size() + 2 + entries.size() * 12 + 4, 0);
        put16(ifd, uint16_t(entries.size()));
        for (size_t k = 0; k < entries.size(); ++k) {
            size_t at = ifd + 2 + k * 12;
            put16(at, entries[k].tag);
            put16(at + 2, entries[k].type);
            put32(at + 4, entries[k].count);
            std::memcpy(&out[at + 8], entries[k].raw, 4);
        }
        put32(ptrLoc, ifd);
        ptrLoc = ifd + 2 + entries.size() * 12;
    }
    put32(ptrLoc, 0);
    return out;
}

void TIETIFFHandler::WriteStream(TStream* stream)
{
    std::vector<uint8_t> out = BuildFile();
    stream->WriteBuffer(out.data(), int32_t(out.size()));
}

void TIETIFFHandler::WriteFile(const AnsiString& fileName)
{
    std::vector<uint8_t> out = BuildFile();
    IESafeWriteFile(fileName, [&](TStream& s) { s.WriteBuffer(out.data(), int32_t(out.size())); });
}
