#pragma once
// The lines a control shows from a string list of its own, which remember the first line that
// changed since the control last took them: a list filled line by line goes into the control
// a line at a time, without comparing or rebuilding every line at each change.

#include "platform/core/Strings.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace ui_detail {

class TrackedStrings : public TStringList {
public:
    // The first line that may differ from what the control shows; INT_MAX when none.
    int ChangedFrom() const { return changedFrom_; }
    // The control shows the lines as they are now.
    void Taken() { changedFrom_ = INT_MAX; }

    int AddObject(const AnsiString& s, TObject* obj) override {
        At at(this, Sorted() ? 0 : Count());
        return TStringList::AddObject(s, obj);
    }
    void InsertObject(int index, const AnsiString& s, TObject* obj) override {
        At at(this, index);
        TStringList::InsertObject(index, s, obj);
    }
    void Delete(int index) override {
        At at(this, index);
        TStringList::Delete(index);
    }
    void Exchange(int index1, int index2) override {
        At at(this, std::min(index1, index2));
        TStringList::Exchange(index1, index2);
    }

protected:
    void Put(int index, const AnsiString& s) override {
        At at(this, index);
        TStringList::Put(index, s);
    }
    void PutObject(int index, TObject* obj) override {
        At at(this, INT_MAX);  // the text stays
        TStringList::PutObject(index, obj);
    }
    void SetUpdateState(bool updating) override {
        At at(this, INT_MAX);
        TStringList::SetUpdateState(updating);
    }
    // Every change of the list passes here first; one not named above (a clear, a sort) may
    // have changed any line.
    void Changing() override {
        changedFrom_ = std::min(changedFrom_, next_);
        TStringList::Changing();
    }

private:
    struct At {
        At(TrackedStrings* list, int index) : list_(list), old_(std::exchange(list->next_, index)) {}
        ~At() { list_->next_ = old_; }
        TrackedStrings* list_;
        int old_;
    };
    int changedFrom_ = 0;
    int next_ = 0;
};

}  // namespace ui_detail
