// Builds the options dialog from the catalogue: the pages, then each row's control on its
// page or container, one row under the other.
#include "app/OptionsCatalogue.h"

#include "app/OptionsForm.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StrUtils.h"
#include "platform/core/Strings.h"
#include "platform/ui/CustomComboBox.h"
#include "platform/ui/CustomEdit.h"
#include "platform/ui/CustomListBox.h"
#include "platform/ui/CustomMemo.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/TabSheet.h"
#include "storage/rsProperty.h"

#include <algorithm>
#include <map>

namespace {

constexpr int kMargin = 8;
constexpr int kGap = 6;
constexpr int kLabelHeight = 16;

AnsiString FirstProperty(const char* properties) {
    const AnsiString all = properties;
    const int comma = all.Pos(",");
    return comma ? all.SubString(1, comma - 1) : all;
}

TStrings* StringsProperty(TObject* control, const AnsiString& property) {
    const TPropInfo* p = GetPropInfo(control, property);
    return p && p->PropType->Kind == tkClass ? dynamic_cast<TStrings*>(GetObjectProp(control, p)) : nullptr;
}

void SetIfPublished(TObject* control, const char* property, const Variant& value) {
    if (const TPropInfo* p = GetPropInfo(control, property); p && p->Set) SetPropValue(control, p, value);
}

// The value the settings file keeps, put into the control's property: a string list takes
// it as its whole text.
void ApplyDefault(TObject* control, const AnsiString& property, const AnsiString& value) {
    if (TStrings* list = StringsProperty(control, property)) list->SetText(value);
    else SetPropValue(control, FindPropInfo(control, property), Variant(value));
}

// Controls that show a value (edits, combo boxes, lists, memos) get a label before them;
// the others show the row's caption themselves.
bool ShowsCaption(const TComponent* control) {
    return !dynamic_cast<const TCustomEdit*>(control) && !dynamic_cast<const TCustomComboBox*>(control) &&
           !dynamic_cast<const TCustomListBox*>(control) && !dynamic_cast<const TCustomMemo*>(control);
}

// Each container fills from the top, one row under the other.
class RowLayout {
public:
    void Place(TWinControl* parent, TControl* control, const char* labelText) {
        int& top = next_[parent];
        if (top == 0) top = kMargin;
        const int width = std::max(60, parent->ClientWidth() - 2 * kMargin);
        if (labelText && *labelText) {
            auto* label = CreateComponent<TLabel>(control->Owner());
            label->SetParent(parent);
            label->SetCaption(labelText);
            label->SetBounds(kMargin, top, width, kLabelHeight);
            label->SetFocusControl(dynamic_cast<TWinControl*>(control));
            top += kLabelHeight;
        }
        control->SetParent(parent);
        control->SetBounds(kMargin, top, width, control->Height());
        top += control->Height() + kGap;
    }

private:
    std::map<TWinControl*, int> next_;
};

}  // namespace

void OptionSaverEntries(TOptionSaver saver, TStrings* entries) {
    entries->Clear();
    for (const TOptionRow& row : OptionRows()) {
        if (row.Saver != saver) continue;
        AnsiString rest = row.Properties;
        while (!rest.IsEmpty()) {
            const int comma = rest.Pos(",");
            const AnsiString property = comma ? rest.SubString(1, comma - 1) : rest;
            rest = comma ? rest.SubString(comma + 1, rest.Length()) : AnsiString();
            TrsProperty entry;
            entry.Name = AnsiString(row.Name) + "." + property;
            entry.Default = row.Default;
            entry.Encrypt = row.Protected;
            entries->Add(entry.GetAsString());
        }
    }
}

void BuildOptionsCatalogue(TOptionsForm* form) {
    TPageControl* pages = form->OptionTreePageControl;
    for (const TOptionPage& page : OptionPages()) {
        auto* sheet = CreateComponent<TTabSheet>(form);
        sheet->SetName(page.Name);
        sheet->SetCaption(page.Caption);
        sheet->SetPageControl(pages);
        sheet->SetBounds(0, 0, pages->ClientWidth(), pages->ClientHeight());
    }

    RowLayout layout;
    for (const TOptionRow& row : OptionRows()) {
        if (!row.HasControl()) continue;
        auto* container = dynamic_cast<TWinControl*>(form->FindComponent(*row.Parent ? row.Parent : row.Page));
        if (!container)
            throw EComponentError(AnsiString("Option ") + row.Name + ": no container " +
                                  (*row.Parent ? row.Parent : row.Page));
        auto* control = static_cast<TComponent*>(row.Class().Create(form));
        control->SetName(row.Name);
        row.Bind(form, control);

        const bool captioned = ShowsCaption(control);
        if (captioned) SetIfPublished(control, "Caption", Variant(AnsiString(row.Caption)));
        if (*row.Hint) {
            SetIfPublished(control, "Hint", Variant(AnsiString(row.Hint)));
            SetIfPublished(control, "ShowHint", Variant(true));
        }
        if (TStrings* items = StringsProperty(control, "Items"); items && *row.Items) items->SetText(row.Items);
        const AnsiString first = FirstProperty(row.Properties);
        if (auto* combo = dynamic_cast<TCustomComboBox*>(control); combo && SameText(first, "ItemIndex"))
            combo->SetStyle(csDropDownList);
        if (row.Min != 0 || row.Max != 0) {
            for (const char* name : {"MinValue", "Min"}) SetIfPublished(control, name, Variant(row.Min));
            for (const char* name : {"MaxValue", "Max"}) SetIfPublished(control, name, Variant(row.Max));
        }
        if (!first.IsEmpty() && *row.Default) ApplyDefault(control, first, row.Default);

        if (auto* visual = dynamic_cast<TControl*>(control))
            layout.Place(container, visual, captioned ? "" : row.Caption);
    }
}
