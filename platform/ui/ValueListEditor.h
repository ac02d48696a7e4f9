#pragma once
// A two-column grid of name=value pairs. Strings holds the pairs (one "name=value" line
// per row); row 0 is the title row (TitleCaptions), so the pairs are rows 1 to
// RowCount - 1. Edits in the grid go to Strings at once. The values of the keys named in
// MaskedKeys show masked, in the grid and while edited, as a password edit shows its text.

#include "platform/core/Strings.h"
#include "platform/ui/WinControl.h"

#include <memory>

enum TKeyOption { keyEdit, keyAdd, keyDelete, keyUnique };
PICTAVO_ENUM_INFO(TKeyOption, "keyEdit", "keyAdd", "keyDelete", "keyUnique")
using TKeyOptions = Set<TKeyOption, keyEdit, keyUnique>;
PICTAVO_SET_INFO(TKeyOptions)

enum TDisplayOption { doColumnTitles, doAutoColResize, doKeyColFixed };
PICTAVO_ENUM_INFO(TDisplayOption, "doColumnTitles", "doAutoColResize", "doKeyColFixed")
using TDisplayOptions = Set<TDisplayOption, doColumnTitles, doKeyColFixed>;
PICTAVO_SET_INFO(TDisplayOptions)

class TValueListEditor : public TWinControl {
    PICTAVO_CLASS(TValueListEditor)
public:
    explicit TValueListEditor(TComponent* AOwner);
    ~TValueListEditor() override;

    TStrings* Strings() const { return strings_.get(); }
    void SetStrings(TStrings* v);  // copies through Assign
    TStrings* TitleCaptions() const { return titleCaptions_.get(); }
    void SetTitleCaptions(TStrings* v);
    TKeyOptions KeyOptions() const { return keyOptions_; }
    void SetKeyOptions(TKeyOptions v);
    TDisplayOptions DisplayOptions() const { return displayOptions_; }
    void SetDisplayOptions(TDisplayOptions v);

    // Rows count the title row.
    int RowCount() const { return strings_->Count() + 1; }
    AnsiString Keys(int ARow) const;  // raises EListError for rows without a pair
    void SetKeys(int ARow, const AnsiString& v);
    AnsiString Values(const AnsiString& Key) const { return strings_->Values(Key); }
    void SetValues(const AnsiString& Key, const AnsiString& v);
    // The row of Key (case-insensitive); false when there is none.
    bool FindRow(const AnsiString& KeyName, int& Row) const;
    // Keys whose values show masked (compared without regard to case).
    TStrings* MaskedKeys() const { return maskedKeys_.get(); }
    void SetMaskedKeys(TStrings* v);  // copies through Assign
    bool ValueMasked(int ARow) const;
    // The row's value as the grid shows it.
    AnsiString DisplayValue(int ARow) const;
    // A new pair before the current row, or after the last with Append; answers its row.
    int InsertRow(const AnsiString& KeyName, const AnsiString& Value, bool Append);
    void DeleteRow(int ARow);
    int Row() const;

    TNotifyEvent OnStringsChange;

protected:
    void KeyDown(Word& Key, TShiftState Shift) override;
    void FontChanged() override;

private:
    void StringsChanged(TObject* Sender);
    void TitlesChanged(TObject* Sender);
    void MaskedKeysChanged(TObject* Sender);
    void CellEdited(int row, int column);
    // The rows from row from on (0-based) show their pairs again.
    void Rebuild(int from = 0);
    std::unique_ptr<TStringList> strings_;
    std::unique_ptr<TStringList> titleCaptions_;
    std::unique_ptr<TStringList> maskedKeys_;
    TKeyOptions keyOptions_;
    TDisplayOptions displayOptions_ = TDisplayOptions{doColumnTitles, doAutoColResize, doKeyColFixed};
    int syncing_ = 0;
};
