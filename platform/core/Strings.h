#pragma once
// The class library's string lists. TStrings holds the generic behaviour (text forms,
// name=value pairs, files and streams) over a few virtual primitives, so a control's item
// list can derive from it; TStringList is the stand-alone list with sorting and objects.

#include "platform/core/AnsiString.h"
#include "platform/core/Events.h"
#include "platform/core/Persistent.h"

#include <vector>

class TStream;

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStrings : public TPersistent {
    PICTAVO_CLASS(TStrings)
public:
    TStrings() = default;
    ~TStrings() override = default;

    // --- items (index errors raise EStringListError "List index out of bounds (%d)")
    int Count() const { return GetCount(); }
    AnsiString Strings(int index) const { return Get(index); }
    void SetString(int index, const AnsiString& s) { Put(index, s); }
    AnsiString operator[](int index) const { return Get(index); }
    TObject* Objects(int index) const { return GetObject(index); }
    void SetObject(int index, TObject* obj) { PutObject(index, obj); }

    virtual int Add(const AnsiString& s);
    virtual int AddObject(const AnsiString& s, TObject* obj);
    void Append(const AnsiString& s) { Add(s); }
    virtual void Insert(int index, const AnsiString& s) = 0;
    virtual void InsertObject(int index, const AnsiString& s, TObject* obj);
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    virtual void Exchange(int index1, int index2);
    virtual void Move(int curIndex, int newIndex);
    virtual void AddStrings(const TStrings* strings);
    // From another list: its items, objects and text settings (delimiter, quote, separator).
    void Assign(TPersistent* source) override;

    // --- search
    virtual int IndexOf(const AnsiString& s) const;
    virtual int IndexOfName(const AnsiString& name) const;
    int IndexOfObject(const TObject* obj) const;

    // --- name=value pairs (the first NameValueSeparator of a line splits it)
    AnsiString Names(int index) const;
    AnsiString Values(const AnsiString& name) const;
    // An empty value deletes the line; a new name is added at the end (sorted lists: in order).
    void SetValue(const AnsiString& name, const AnsiString& value);
    AnsiString ValueFromIndex(int index) const;
    char NameValueSeparator() const { return nameValueSeparator_; }
    void SetNameValueSeparator(char c) { nameValueSeparator_ = c; }

    // --- text forms
    // Every line followed by CR LF, the last one too. Setting splits at CR LF, LF or CR.
    AnsiString Text() const;
    void SetText(const AnsiString& text) { SetTextStr(text); }
    // Delimited with ',' and '"', blanks also separating, whatever the current settings are.
    AnsiString CommaText() const;
    void SetCommaText(const AnsiString& text);
    AnsiString DelimitedText() const;
    void SetDelimitedText(const AnsiString& text);
    char Delimiter() const { return delimiter_; }
    void SetDelimiter(char c) { delimiter_ = c; }
    char QuoteChar() const { return quoteChar_; }
    void SetQuoteChar(char c) { quoteChar_ = c; }
    // When set, only the delimiter separates items and blanks are kept.
    bool StrictDelimiter() const { return strictDelimiter_; }
    void SetStrictDelimiter(bool v) { strictDelimiter_ = v; }

    // --- files and streams: the bytes as they are (UTF-8 text; a leading UTF-8 byte-order
    // mark is skipped on load, none is written)
    virtual void LoadFromStream(TStream* stream);
    virtual void SaveToStream(TStream* stream) const;
    void LoadFromFile(const AnsiString& fileName);
    void SaveToFile(const AnsiString& fileName) const;

    // --- change notification: nested updates fire one OnChanging at the start and one
    // OnChange at the end
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }

protected:
    virtual AnsiString Get(int index) const = 0;
    virtual int GetCount() const = 0;
    virtual TObject* GetObject(int index) const;
    virtual void Put(int index, const AnsiString& s);
    virtual void PutObject(int index, TObject* obj);
    virtual void SetUpdateState(bool updating);
    // The lines of a whole text: by default cleared and added one by one inside an update;
    // a list that takes a whole text in one step overrides it.
    virtual void SetTextStr(const AnsiString& text);
    // Case-insensitive by default; lists that know better override it.
    virtual int CompareStrings(const AnsiString& s1, const AnsiString& s2) const;
    [[noreturn]] static void IndexError(int index);

private:
    AnsiString DelimitedTextWith(char delimiter, char quote, bool strict) const;
    void SetDelimitedTextWith(const AnsiString& text, char delimiter, char quote, bool strict);

    int updateCount_ = 0;
    char delimiter_ = ',';
    char quoteChar_ = '"';
    char nameValueSeparator_ = '=';
    bool strictDelimiter_ = false;
};

class TStringList;
using TStringListSortCompare = int (*)(TStringList* list, int index1, int index2);

class TStringList : public TStrings {
    PICTAVO_CLASS(TStringList)
public:
    TStringList() = default;
    explicit TStringList(bool ownsObjects) : ownsObjects_(ownsObjects) {}
    ~TStringList() override;

    int Add(const AnsiString& s) override;
    int AddObject(const AnsiString& s, TObject* obj) override;
    void Insert(int index, const AnsiString& s) override;
    void InsertObject(int index, const AnsiString& s, TObject* obj) override;
    void Delete(int index) override;
    void Clear() override;
    void Exchange(int index1, int index2) override;
    // Raises on a sorted list before anything moves.
    void Move(int curIndex, int newIndex) override;
    int IndexOf(const AnsiString& s) const override;

    // Binary search by CompareStrings: true when found; index is the match (the first of
    // equal items) or the place where s would be inserted. Meaningful on a sorted list.
    bool Find(const AnsiString& s, int& index) const;
    void Sort();
    // Sorts by compare (stable); does nothing on a Sorted list, which keeps its own order.
    void CustomSort(TStringListSortCompare compare);

    bool Sorted() const { return sorted_; }
    void SetSorted(bool v);
    TDuplicates Duplicates() const { return duplicates_; }
    void SetDuplicates(TDuplicates v) { duplicates_ = v; }
    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool v);
    // When set, the list frees the objects of deleted items and its remaining objects.
    bool OwnsObjects() const { return ownsObjects_; }
    void SetOwnsObjects(bool v) { ownsObjects_ = v; }

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    AnsiString Get(int index) const override;
    int GetCount() const override { return int(items_.size()); }
    TObject* GetObject(int index) const override;
    void Put(int index, const AnsiString& s) override;
    void PutObject(int index, TObject* obj) override;
    void SetUpdateState(bool updating) override;
    int CompareStrings(const AnsiString& s1, const AnsiString& s2) const override;

    virtual void Changed();
    virtual void Changing();

private:
    struct Item {
        AnsiString s;
        TObject* obj = nullptr;
    };
    void CheckIndex(int index) const;
    void InsertItem(int index, const AnsiString& s, TObject* obj);
    void SortBy(TStringListSortCompare compare);

    std::vector<Item> items_;
    TDuplicates duplicates_ = dupIgnore;
    bool sorted_ = false;
    bool caseSensitive_ = false;
    bool ownsObjects_ = false;
};
