// The store's extensions: raw bytes, streams, string lists and variant arrays as keys, the
// binary section stream with rename, and saving only what changed.

#include "storage/rsStorage.h"

#include "storage/rsStorageData.h"
#include "storage/rsUtils.h"

#include "platform/core/StrUtils.h"
#include "platform/core/Streams.h"
#include "platform/core/Strings.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

void Put(std::string& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

// Reads little-endian fields from a byte range; every read reports whether the data held it.
class FieldReader {
public:
    FieldReader(const char* data, size_t size) : p_(data), size_(size) {}
    bool Get(int bytes, uint64_t& v) {
        if (size_ - pos_ < size_t(bytes)) return false;
        v = 0;
        for (int i = 0; i < bytes; ++i) v |= uint64_t(static_cast<unsigned char>(p_[pos_ + size_t(i)])) << (8 * i);
        pos_ += size_t(bytes);
        return true;
    }
    bool Bytes(size_t n, std::string_view& out) {
        if (size_ - pos_ < n) return false;
        out = std::string_view(p_ + pos_, n);
        pos_ += n;
        return true;
    }
    bool Name(std::string_view& out) {
        uint64_t len = 0;
        return Get(1, len) && Bytes(size_t(len), out);
    }
    size_t Position() const { return pos_; }

private:
    const char* p_;
    size_t size_;
    size_t pos_ = 0;
};

bool HasSeparator(std::string_view name) {
    return std::any_of(name.begin(), name.end(), [](char c) { return IsSectionSeparator(c); });
}

// The value bytes of each type in the section stream.
void PutValue(std::string& out, const TrsKeyValue& v) {
    Put(out, v.Type, 2);
    switch (v.Type) {
    case rsktString:
    case rsktBinary:
        Put(out, uint32_t(v.Str.Length()), 4);
        out += v.Str.str();
        break;
    case rsktInteger:
    case rsktBoolean: Put(out, uint32_t(v.Low()), 4); break;
    case rsktFloat:
    case rsktCurrency:
    case rsktDateTime:
    case rsktPoint:
    case rsktInt64:
    case rsktPointer: Put(out, uint64_t(v.Data), 8); break;  // pointers are address-sized here
    default: break;
    }
}

bool ReadValue(FieldReader& r, TrsKeyValue& v) {
    uint64_t type = 0, raw = 0;
    if (!r.Get(2, type)) return false;
    v = TrsKeyValue();
    v.Type = TrsKeyType(type);
    switch (v.Type) {
    case rsktString:
    case rsktBinary: {
        std::string_view bytes;
        if (!r.Get(4, raw) || !r.Bytes(size_t(raw), bytes)) return false;
        v.Str = AnsiString(bytes);
        return true;
    }
    case rsktInteger:
    case rsktBoolean:
        if (!r.Get(4, raw)) return false;
        v.Data = int32_t(uint32_t(raw));
        return true;
    case rsktFloat:
    case rsktCurrency:
    case rsktDateTime:
    case rsktPoint:
    case rsktInt64:
    case rsktPointer:
        if (!r.Get(8, raw)) return false;
        v.Data = int64_t(raw);
        return true;
    default: return true;
    }
}

AnsiString ItemName(std::string_view base, int i) { return AnsiString(base) + ".Item" + IntToStr(i); }

// "Base.Item<n>" with n not below count (case-insensitive prefix).
bool IsSurplusItem(const AnsiString& name, std::string_view base, int count) {
    const std::string prefix = std::string(base) + ".Item";
    if (size_t(name.Length()) <= prefix.size() || RSLCompareText(name.str().substr(0, prefix.size()), prefix) != 0)
        return false;
    const std::string_view digits = std::string_view(name.str()).substr(prefix.size());
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    if (digits.size() > 9) return true;
    return std::stoi(std::string(digits)) >= count;
}

}  // namespace

// ---- bytes and streams --------------------------------------------------------------------------

void TrsStorage::WriteBuffer(const AnsiString& Path, const void* Buffer, int Count) {
    if (FindKey(Path, true) >= 0)
        keyView_.SetAsBinary(AnsiString(static_cast<const char*>(Buffer), Buffer && Count > 0 ? Count : 0));
}

namespace {

// Hex text that did not parse is kept as a string of its text, so that a save writes it
// back; as bytes it is an empty buffer, as the file's reader makes of it.
bool IsUnreadHex(const TrsKeyValue& v) {
    const std::string_view text = v.Str.str();
    if (v.Type != rsktString || text.size() < 4 || RSLCompareText(text.substr(0, 4), "hex:") != 0) return false;
    AnsiString bytes;
    return !HexStrToBinBuf(v.Str.c_str() + 4, v.Str.Length() - 4, bytes);
}

}  // namespace

int TrsStorage::ReadBuffer(const AnsiString& Path, void* Buffer, int Size) {
    if (ReadKey(Path) < 0) return 0;
    const TrsKeyValue& v = keyView_.Item()->Value;
    if ((v.Type != rsktString && v.Type != rsktBinary) || IsUnreadHex(v)) return 0;
    if (Size <= 0) return v.Str.Length();
    const int n = std::min(Size, v.Str.Length());
    if (n > 0) std::memcpy(Buffer, v.Str.data(), size_t(n));
    return n;
}

void TrsStorage::WriteStream(const AnsiString& Path, TStream* Stream) {
    if (!Stream) return;
    Stream->SetPosition(0);
    std::string bytes(size_t(Stream->Size()), '\0');
    if (!bytes.empty()) Stream->ReadBuffer(bytes.data(), int32_t(bytes.size()));
    WriteBuffer(Path, bytes.data(), int(bytes.size()));
}

int TrsStorage::ReadStream(const AnsiString& Path, TStream* Stream) {
    if (!Stream || ReadKey(Path) < 0) return 0;
    const TrsKeyValue& v = keyView_.Item()->Value;
    if ((v.Type != rsktString && v.Type != rsktBinary) || IsUnreadHex(v)) return 0;
    if (v.Str.Length() > 0) Stream->WriteBuffer(v.Str.data(), v.Str.Length());
    return v.Str.Length();
}

// ---- string lists -------------------------------------------------------------------------------

void TrsStorage::WriteStrings(const AnsiString& Path, TStrings* List) {
    if (!List) return;
    const std::string_view path = Path;
    size_t sep = path.size();
    while (sep > 0 && !IsSectionSeparator(path[sep - 1])) --sep;
    int section = current_;
    if (sep > 0 && !FindSection(path.substr(0, sep), true, section)) return;
    const int32_t id = IdOf(section);
    const std::string_view base = path.substr(sep);
    const int count = List->Count();
    int first = 0, end = 0;
    KeyRangeOf(id, first, end);
    for (int i = end - 1; i >= first; --i) {
        const AnsiString& name = keys_[size_t(i)].Name;
        if (RSLCompareText(name, base) == 0 || IsSurplusItem(name, base, count)) DeleteKeyRange(i, i + 1);
    }
    for (int i = 0; i < count; ++i) {
        const int index = FindOrAddKey(id, ItemName(base, i));
        keyView_.SetIndex(index);
        keyView_.SetAsString(List->Strings(i));
    }
}

bool TrsStorage::ReadStrings(const AnsiString& Path, TStrings* List) {
    if (!List) return false;
    List->Clear();
    const std::string_view path = Path;
    size_t sep = path.size();
    while (sep > 0 && !IsSectionSeparator(path[sep - 1])) --sep;
    int section = current_;
    if (sep > 0 && !FindSection(path.substr(0, sep), false, section)) return false;
    const int32_t id = IdOf(section);
    const std::string_view base = path.substr(sep);
    List->BeginUpdate();
    for (int i = 0;; ++i) {
        int at = 0;
        const int index = FindKeyIn(id, ItemName(base, i), at);
        if (index < 0) break;
        keyView_.SetIndex(index);
        List->Add(keyView_.GetAsString());
    }
    List->EndUpdate();
    return List->Count() > 0;
}

// ---- variant arrays -----------------------------------------------------------------------------

void TrsStorage::WriteArray(const AnsiString& Path, const Variant& Value) {
    const bool existed = ReadKey(Path) >= 0;
    if (FindKey(Path, true) < 0) return;
    try {
        keyView_.SetAsArray(Value);
    } catch (...) {
        if (!existed) KeyDelete(Path);
        throw;
    }
}

int TrsStorage::ReadArray(const AnsiString& Path, Variant& Value) {
    if (ReadKey(Path) < 0) return 0;
    return keyView_.GetAsArray(Value);
}

// ---- binary section stream ----------------------------------------------------------------------
//
// Per section: sub-section count and key count (4 bytes each); per sub-section its name
// (length byte and bytes) and its own content; per key its name, its type (2 bytes) and
// the value bytes of its type. Written and read without recursion, so depth costs no stack.

void TrsStorage::WriteSectionStream(int index, std::string& out) const {
    struct Frame {
        int32_t id;
        int next;
        int end;
    };
    auto header = [&](int32_t id, std::vector<Frame>& stack) {
        int cf = 0, ce = 0, kf = 0, ke = 0;
        ChildRangeOf(id, cf, ce);
        KeyRangeOf(id, kf, ke);
        Put(out, uint32_t(ce - cf), 4);
        Put(out, uint32_t(ke - kf), 4);
        stack.push_back({id, cf, ce});
    };
    auto name = [&](const AnsiString& n, int32_t sectionId) {
        if (n.Length() > 255) rsError(egCommon, Format(SrsCantSaveSection, SectionFullNameById(sectionId), n));
        Put(out, uint8_t(n.Length()), 1);
        out += n.str();
    };
    std::vector<Frame> stack;
    header(IdOf(index), stack);
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next < f.end) {
            const TrsSectionItem& s = sections_[size_t(f.next++)];
            name(s.Name, s.ParentId);
            header(s.Id, stack);
            continue;
        }
        int kf = 0, ke = 0;
        KeyRangeOf(f.id, kf, ke);
        for (int k = kf; k < ke; ++k) {
            name(keys_[size_t(k)].Name, f.id);
            PutValue(out, keys_[size_t(k)].Value);
        }
        stack.pop_back();
    }
}

void TrsStorage::ReadSectionStream(int index, TStream* stream, const AnsiString& path) {
    const int64_t start = stream->Position();
    const int64_t size = stream->Size() - start;
    std::string data(size_t(size > 0 ? size : 0), '\0');
    if (!data.empty()) stream->ReadBuffer(data.data(), int32_t(data.size()));
    FieldReader r(data.data(), data.size());
    struct Frame {
        int32_t id;
        uint64_t sections;
        uint64_t keys;
    };
    std::vector<Frame> stack;
    bool ok = true;
    auto header = [&](int32_t id) {
        Frame f{id, 0, 0};
        ok = r.Get(4, f.sections) && r.Get(4, f.keys);
        if (ok) stack.push_back(f);
    };
    header(IdOf(index));
    while (ok && !stack.empty()) {
        Frame& f = stack.back();
        const int32_t id = f.id;
        if (f.sections > 0) {
            --f.sections;
            std::string_view name;
            ok = r.Name(name) && !name.empty() && !HasSeparator(name);
            if (!ok) break;
            int at = 0;
            int child = FindChild(id, name, at);
            if (child < 0) child = InsertSection(id, name, at);
            header(sections_[size_t(child)].Id);
            continue;
        }
        for (; ok && f.keys > 0; --f.keys) {
            std::string_view name;
            TrsKeyValue value;
            ok = r.Name(name) && !HasSeparator(name) && ReadValue(r, value);
            if (ok) keys_[size_t(FindOrAddKey(id, name))].Value = value;
        }
        if (ok) stack.pop_back();
    }
    stream->SetPosition(start + int64_t(r.Position()));
    if (!ok) rsError(egCommon, Format(SrsCantLoadSection, path));
}

void TrsStorage::SectionSaveToStream(const AnsiString& Path, TStream* Stream) {
    if (!Stream) return;
    int index = -1;
    if (!Path.IsEmpty() && !FindSection(Path, false, index)) return;
    std::string out;
    WriteSectionStream(index, out);
    Stream->WriteBuffer(out.data(), int32_t(out.size()));
}

void TrsStorage::SectionLoadFromStream(const AnsiString& Path, TStream* Stream) {
    if (!Stream) return;
    SectionKeeper keep(*this);
    int index = -1;
    if (!Path.IsEmpty() && !FindSection(Path, true, index)) return;
    ClearSection(index);
    if (Stream->Position() < Stream->Size()) ReadSectionStream(index, Stream, Path);
}

bool TrsStorage::SectionRename(const AnsiString& OldPath, const AnsiString& NewPath) {
    NotificationsOff quiet(*this);
    int from = -1;
    if (!FindSection(OldPath, false, from) || from < 0) return false;
    const int32_t fromId = sections_[size_t(from)].Id;
    std::vector<int> reached;
    int to = -1;
    const bool exists = ResolveSection(NewPath, StartOf(NewPath), false, to, &reached);
    if (exists && to == from) return true;
    for (int r : reached)
        if (r >= 0 && InSubtree(r, fromId)) return false;  // the new place lies inside the old section
    std::string content;
    WriteSectionStream(from, content);
    if (!FindSection(NewPath, true, to)) return false;
    ClearSection(to);
    TStringStream stream{AnsiString(std::move(content))};
    ReadSectionStream(to, &stream, NewPath);
    DeleteSections(fromId, false);
    return true;
}

// ---- saving only the changes --------------------------------------------------------------------

void TrsStorage::SaveChanges(TrsStorageData* Reference) {
    StateScope savingChanges(*this, ssSavingChanges);
    TrsStorage* temp = new TrsStorage(Owner());
    try {
        temp->SetStorageData(Reference);
        temp->Load();
        AnsiString sectionPath;
        int32_t sectionId = -1;
        for (const TrsKeyItem& key : keys_) {
            if (key.SectionId != sectionId) {
                sectionId = key.SectionId;
                sectionPath = "\\" + SectionFullNameById(sectionId) + "\\";
            }
            const AnsiString path = sectionPath + key.Name;
            int index = temp->FindKey(path, false);
            const bool created = index < 0;
            if (created) index = temp->FindKey(path, true);
            if (index < 0) continue;
            TrsKeyValue& theirs = temp->keys_[size_t(index)].Value;
            temp->keyView_.SetIndex(index);
            if (!created && temp->keyView_.EqualValue(key.Value)) continue;
            theirs = key.Value;
            theirs.Options |= rsKeyOptionVisited;
        }
        for (int i = int(temp->keys_.size()) - 1; i >= 0; --i)
            if (!(temp->keys_[size_t(i)].Value.Options & rsKeyOptionVisited)) temp->DeleteKeyRange(i, i + 1);
        temp->SetStorageData(data_);
        temp->Save();
    } catch (...) {
        temp->Free();
        throw;
    }
    temp->Free();
}
