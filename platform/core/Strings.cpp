#include "platform/core/Strings.h"

#include "platform/core/Exceptions.h"
#include "platform/core/StrUtils.h"
#include "platform/core/Streams.h"

#include <algorithm>
#include <numeric>

namespace {

bool IsBlank(char c)
{
    return c >= 1 && c <= ' ';
}

// Reads the quoted item that starts at t[p] (the opening quote) into out, folding doubled
// quotes, and returns the index after the closing quote. An unterminated item runs to the
// end of the text.
size_t ExtractQuoted(const std::string& t, size_t p, char quote, std::string& out)
{
    ++p;
    for (;;) {
        size_t q = t.find(quote, p);
        if (q == std::string::npos) {
            out.append(t, p, std::string::npos);
            return t.size();
        }
        out.append(t, p, q - p);
        if (q + 1 < t.size() && t[q + 1] == quote) {
            out += quote;
            p = q + 2;
            continue;
        }
        return q + 1;
    }
}

}  // namespace

PICTAVO_CLASS_INFO(TStrings, TPersistent)
PICTAVO_CLASS_INFO(TStringList, TStrings)

// ---------------------------------------------------------------------------------------
// TStrings

void TStrings::IndexError(int index)
{
    throw EStringListError("List index out of bounds (" + AnsiString(index) + ")");
}

int TStrings::Add(const AnsiString& s)
{
    int index = GetCount();
    Insert(index, s);
    return index;
}

int TStrings::AddObject(const AnsiString& s, TObject* obj)
{
    int index = Add(s);
    PutObject(index, obj);
    return index;
}

void TStrings::InsertObject(int index, const AnsiString& s, TObject* obj)
{
    Insert(index, s);
    PutObject(index, obj);
}

TObject* TStrings::GetObject(int) const
{
    return nullptr;
}

void TStrings::Put(int index, const AnsiString& s)
{
    TObject* obj = GetObject(index);
    Delete(index);
    InsertObject(index, s, obj);
}

void TStrings::PutObject(int, TObject*)
{
}

void TStrings::SetUpdateState(bool)
{
}

int TStrings::CompareStrings(const AnsiString& s1, const AnsiString& s2) const
{
    return s1.AnsiCompareIC(s2);
}

void TStrings::Exchange(int index1, int index2)
{
    BeginUpdate();
    AnsiString s = Get(index1);
    TObject* obj = GetObject(index1);
    Put(index1, Get(index2));
    PutObject(index1, GetObject(index2));
    Put(index2, s);
    PutObject(index2, obj);
    EndUpdate();
}

void TStrings::Move(int curIndex, int newIndex)
{
    if (curIndex == newIndex) return;
    BeginUpdate();
    AnsiString s = Get(curIndex);
    TObject* obj = GetObject(curIndex);
    // Detach the object first so a list that owns its objects does not free it.
    PutObject(curIndex, nullptr);
    Delete(curIndex);
    InsertObject(newIndex, s, obj);
    EndUpdate();
}

void TStrings::AddStrings(const TStrings* strings)
{
    BeginUpdate();
    int n = strings->Count();  // fixed first: adding a list to itself must end
    for (int i = 0; i < n; ++i) AddObject(strings->Get(i), strings->GetObject(i));
    EndUpdate();
}

void TStrings::Assign(TPersistent* persistent)
{
    auto* source = dynamic_cast<TStrings*>(persistent);
    if (!source) {
        TPersistent::Assign(persistent);
        return;
    }
    if (source == this) return;
    BeginUpdate();
    Clear();
    delimiter_ = source->delimiter_;
    quoteChar_ = source->quoteChar_;
    nameValueSeparator_ = source->nameValueSeparator_;
    strictDelimiter_ = source->strictDelimiter_;
    AddStrings(source);
    EndUpdate();
}

int TStrings::IndexOf(const AnsiString& s) const
{
    int n = GetCount();
    for (int i = 0; i < n; ++i)
        if (CompareStrings(Get(i), s) == 0) return i;
    return -1;
}

int TStrings::IndexOfName(const AnsiString& name) const
{
    int n = GetCount();
    for (int i = 0; i < n; ++i) {
        const AnsiString line = Get(i);
        size_t p = line.str().find(nameValueSeparator_);
        if (p != std::string::npos && CompareStrings(AnsiString(line.str().substr(0, p)), name) == 0) return i;
    }
    return -1;
}

int TStrings::IndexOfObject(const TObject* obj) const
{
    int n = GetCount();
    for (int i = 0; i < n; ++i)
        if (GetObject(i) == obj) return i;
    return -1;
}

AnsiString TStrings::Names(int index) const
{
    const AnsiString line = Get(index);
    size_t p = line.str().find(nameValueSeparator_);
    return p == std::string::npos ? AnsiString() : AnsiString(line.str().substr(0, p));
}

AnsiString TStrings::ValueFromIndex(int index) const
{
    if (index < 0) return AnsiString();
    const AnsiString line = Get(index);
    size_t p = line.str().find(nameValueSeparator_);
    return p == std::string::npos ? AnsiString() : AnsiString(line.str().substr(p + 1));
}

AnsiString TStrings::Values(const AnsiString& name) const
{
    return ValueFromIndex(IndexOfName(name));
}

void TStrings::SetValue(const AnsiString& name, const AnsiString& value)
{
    int index = IndexOfName(name);
    if (value.IsEmpty()) {
        if (index >= 0) Delete(index);
        return;
    }
    AnsiString line = name + nameValueSeparator_ + value;
    if (index < 0) {
        Add(line);
        return;
    }
    const auto* list = dynamic_cast<const TStringList*>(this);
    if (list && list->Sorted()) {
        // A sorted list cannot take a line in place; re-adding keeps its order.
        BeginUpdate();
        Delete(index);
        Add(line);
        EndUpdate();
    } else {
        Put(index, line);
    }
}

AnsiString TStrings::Text() const
{
    std::string r;
    int n = GetCount();
    for (int i = 0; i < n; ++i) {
        r += Get(i).str();
        r += "\r\n";
    }
    return AnsiString(std::move(r));
}

void TStrings::SetTextStr(const AnsiString& text)
{
    BeginUpdate();
    Clear();
    const std::string& t = text.str();
    size_t p = 0;
    while (p < t.size()) {
        size_t start = p;
        while (p < t.size() && t[p] != '\r' && t[p] != '\n') ++p;
        Add(AnsiString(t.substr(start, p - start)));
        if (p < t.size() && t[p] == '\r') ++p;
        if (p < t.size() && t[p] == '\n') ++p;
    }
    EndUpdate();
}

AnsiString TStrings::DelimitedTextWith(char delimiter, char quote, bool strict) const
{
    int n = GetCount();
    if (n == 1 && Get(0).IsEmpty()) return AnsiString(std::string(2, quote));
    std::string r;
    for (int i = 0; i < n; ++i) {
        const std::string s = Get(i).str();
        bool quoteIt = std::any_of(s.begin(), s.end(), [&](char c) {
            return c == quote || c == delimiter || c == '\0' || (!strict && IsBlank(c));
        });
        if (i > 0) r += delimiter;
        r += quoteIt ? AnsiQuotedStr(AnsiString(s), quote).str() : s;
    }
    return AnsiString(std::move(r));
}

void TStrings::SetDelimitedTextWith(const AnsiString& text, char delimiter, char quote, bool strict)
{
    BeginUpdate();
    Clear();
    const std::string& t = text.str();
    const size_t n = t.size();
    size_t p = 0;
    if (!strict)
        while (p < n && IsBlank(t[p])) ++p;
    while (p < n) {
        std::string item;
        if (t[p] == quote) {
            p = ExtractQuoted(t, p, quote, item);
        } else {
            size_t start = p;
            while (p < n && t[p] != delimiter && (strict || !IsBlank(t[p]))) ++p;
            item = t.substr(start, p - start);
        }
        Add(AnsiString(std::move(item)));
        if (!strict)
            while (p < n && IsBlank(t[p])) ++p;
        if (p < n && t[p] == delimiter) {
            if (p + 1 == n) Add(AnsiString());  // a trailing delimiter ends with an empty item
            do ++p;
            while (!strict && p < n && IsBlank(t[p]));
        }
    }
    EndUpdate();
}

AnsiString TStrings::DelimitedText() const
{
    return DelimitedTextWith(delimiter_, quoteChar_, strictDelimiter_);
}

void TStrings::SetDelimitedText(const AnsiString& text)
{
    SetDelimitedTextWith(text, delimiter_, quoteChar_, strictDelimiter_);
}

AnsiString TStrings::CommaText() const
{
    return DelimitedTextWith(',', '"', false);
}

void TStrings::SetCommaText(const AnsiString& text)
{
    SetDelimitedTextWith(text, ',', '"', false);
}

void TStrings::LoadFromStream(TStream* stream)
{
    // Read until the stream runs dry: decompression streams know no size.
    std::string data;
    char buf[16384];
    for (;;) {
        int32_t n = stream->Read(buf, int32_t(sizeof buf));
        if (n <= 0) break;
        data.append(buf, size_t(n));
    }
    if (data.starts_with("\xEF\xBB\xBF")) data.erase(0, 3);
    SetText(AnsiString(std::move(data)));
}

void TStrings::SaveToStream(TStream* stream) const
{
    const AnsiString text = Text();
    stream->WriteBuffer(text.data(), text.Length());
}

void TStrings::LoadFromFile(const AnsiString& fileName)
{
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&file);
}

void TStrings::SaveToFile(const AnsiString& fileName) const
{
    TFileStream file(fileName, fmCreate);
    SaveToStream(&file);
}

void TStrings::BeginUpdate()
{
    if (updateCount_ == 0) SetUpdateState(true);
    ++updateCount_;
}

void TStrings::EndUpdate()
{
    if (updateCount_ == 0) return;  // unbalanced: ignore rather than silence events for good
    if (--updateCount_ == 0) SetUpdateState(false);
}

// ---------------------------------------------------------------------------------------
// TStringList

TStringList::~TStringList()
{
    OnChange = nullptr;
    OnChanging = nullptr;
    if (ownsObjects_)
        for (Item& item : items_) FreeAndNil(item.obj);
}

void TStringList::CheckIndex(int index) const
{
    if (index < 0 || index >= int(items_.size())) IndexError(index);
}

void TStringList::Changed()
{
    if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::Changing()
{
    if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

void TStringList::SetUpdateState(bool updating)
{
    if (updating)
        Changing();
    else
        Changed();
}

int TStringList::CompareStrings(const AnsiString& s1, const AnsiString& s2) const
{
    return caseSensitive_ ? s1.AnsiCompare(s2) : s1.AnsiCompareIC(s2);
}

AnsiString TStringList::Get(int index) const
{
    CheckIndex(index);
    return items_[size_t(index)].s;
}

TObject* TStringList::GetObject(int index) const
{
    CheckIndex(index);
    return items_[size_t(index)].obj;
}

void TStringList::Put(int index, const AnsiString& s)
{
    if (sorted_) throw EStringListError("Operation not allowed on sorted list");
    CheckIndex(index);
    Changing();
    items_[size_t(index)].s = s;
    Changed();
}

void TStringList::PutObject(int index, TObject* obj)
{
    CheckIndex(index);
    Changing();
    items_[size_t(index)].obj = obj;
    Changed();
}

void TStringList::InsertItem(int index, const AnsiString& s, TObject* obj)
{
    Changing();
    items_.insert(items_.begin() + index, Item{s, obj});
    Changed();
}

int TStringList::Add(const AnsiString& s)
{
    return AddObject(s, nullptr);
}

int TStringList::AddObject(const AnsiString& s, TObject* obj)
{
    int index = Count();
    if (sorted_ && Find(s, index)) {
        if (duplicates_ == dupIgnore) return index;
        if (duplicates_ == dupError) throw EStringListError("String list does not allow duplicates");
    }
    InsertItem(index, s, obj);
    return index;
}

void TStringList::Insert(int index, const AnsiString& s)
{
    InsertObject(index, s, nullptr);
}

void TStringList::InsertObject(int index, const AnsiString& s, TObject* obj)
{
    if (sorted_) throw EStringListError("Operation not allowed on sorted list");
    if (index < 0 || index > Count()) IndexError(index);
    InsertItem(index, s, obj);
}

void TStringList::Delete(int index)
{
    CheckIndex(index);
    Changing();
    TObject* obj = ownsObjects_ ? items_[size_t(index)].obj : nullptr;
    items_.erase(items_.begin() + index);
    FreeAndNil(obj);
    Changed();
}

void TStringList::Clear()
{
    if (items_.empty()) return;
    Changing();
    std::vector<Item> old;
    old.swap(items_);
    if (ownsObjects_)
        for (Item& item : old) FreeAndNil(item.obj);
    Changed();
}

void TStringList::Exchange(int index1, int index2)
{
    CheckIndex(index1);
    CheckIndex(index2);
    Changing();
    std::swap(items_[size_t(index1)], items_[size_t(index2)]);
    Changed();
}

void TStringList::Move(int curIndex, int newIndex)
{
    if (sorted_) throw EStringListError("Operation not allowed on sorted list");
    TStrings::Move(curIndex, newIndex);
}

int TStringList::IndexOf(const AnsiString& s) const
{
    if (!sorted_) return TStrings::IndexOf(s);
    int index;
    return Find(s, index) ? index : -1;
}

bool TStringList::Find(const AnsiString& s, int& index) const
{
    // Lower bound: with duplicates the first of the equal items.
    int lo = 0, hi = Count() - 1;
    bool found = false;
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        int c = CompareStrings(items_[size_t(mid)].s, s);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) found = true;
        }
    }
    index = lo;
    return found;
}

void TStringList::SortBy(TStringListSortCompare compare)
{
    if (items_.size() < 2) return;
    Changing();
    // The compare function gets indexes into the list, so sort a permutation while the
    // list itself stays put; a stable sort stays in bounds even for inconsistent compares.
    std::vector<int> order(items_.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(this, a, b) < 0; });
    std::vector<Item> sorted;
    sorted.reserve(items_.size());
    for (int i : order) sorted.push_back(std::move(items_[size_t(i)]));
    items_.swap(sorted);
    Changed();
}

void TStringList::Sort()
{
    SortBy([](TStringList* list, int a, int b) {
        return list->CompareStrings(list->items_[size_t(a)].s, list->items_[size_t(b)].s);
    });
}

void TStringList::CustomSort(TStringListSortCompare compare)
{
    if (!sorted_) SortBy(compare);
}

void TStringList::SetSorted(bool v)
{
    if (v == sorted_) return;
    if (v) Sort();
    sorted_ = v;
}

void TStringList::SetCaseSensitive(bool v)
{
    if (v == caseSensitive_) return;
    caseSensitive_ = v;
    if (sorted_) Sort();
}
