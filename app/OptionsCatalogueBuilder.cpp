// Builds the options dialog from the catalogue: the pages and the tree's nodes, then each
// row's control on its page or container, laid out in rows, and in further columns where a
// page runs out of height.
#include "app/OptionsCatalogue.h"

#include "app/OptionsForm.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StrUtils.h"
#include "platform/core/Strings.h"
#include "platform/ui/AcLabeledComboBox.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CustomComboBox.h"
#include "platform/ui/CustomEdit.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/TabSheet.h"
#include "platform/ui/TreeNodes.h"
#include "platform/ui/TreeView.h"
#include "storage/rsProperty.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kMargin = 8;
constexpr int kGap = 6;
constexpr int kLabelHeight = 16;
constexpr int kColumnWidth = 330;
constexpr int kGroupCaption = 18;
constexpr int kMenuBar = 24;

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
    const TPropInfo* p = FindPropInfo(control, property);
    auto* list = p->PropType->Kind == tkClass ? dynamic_cast<TStrings*>(GetObjectProp(control, p)) : nullptr;
    if (list) list->SetText(value);
    else SetPropValue(control, p, Variant(value));
}

// Buttons, check boxes, radio buttons, group boxes and labels show the row's caption
// themselves; the others (edits, number edits, combo boxes, lists, memos, track bars,
// hotkeys) get a label above them.
bool ShowsCaption(TComponent* control) {
    return dynamic_cast<TButton*>(control) || dynamic_cast<TCheckBox*>(control) ||
           dynamic_cast<TRadioButton*>(control) || dynamic_cast<TGroupBox*>(control) || dynamic_cast<TLabel*>(control);
}

// One placed row: the control and the label above it (its own, or one the builder made).
struct Placed {
    TControl* control;
    TLabel* label;        // null: none, or the control places its own
    int labelSpace;       // height kept free above the control
    int height = 0;       // the control's height when the dialog was built
    AnsiString caption;   // a label row's caption then
};

// Lays the rows out container by container, the inner ones first so that a group box
// knows its height before its own container places it. A container fills a column from
// the top and starts the next column to the right when the next row would pass its
// bottom; a group box grows to hold what it contains. Captions are measured once, at the
// width they end with: check boxes wrap and labels size themselves only when placed.
// Nothing reads the rows' places before the dialog shows, so they are worked out then,
// from the sizes the controls and pages had when the dialog was built: what changed in
// between (a restored dialog size, heights scaled for the screen, a label's new text)
// comes out as it would after a layout made at once.
class Layout {
public:
    void Add(TWinControl* container, const Placed& row) { rows_[container].push_back(row); }
    // A row that never shows still wraps its caption as a shown one does.
    void AddHidden(TControl* control, TLabel* label) { hidden_.push_back({control, label, 0, 0, {}}); }

    // The sizes the layout starts from, taken when the dialog is built.
    void Freeze(const std::vector<TWinControl*>& roots, int pageHeight) {
        pageHeight_ = pageHeight;
        roots_ = roots;
        for (auto& [container, rows] : rows_) {
            client_[container] = {container->ClientWidth(), container->ClientHeight()};
            for (Placed& row : rows) {
                row.height = row.control->Height();
                if (auto* label = dynamic_cast<TLabel*>(row.control)) row.caption = label->Caption();
            }
        }
    }

    void ArrangeAll() {
        for (TWinControl* root : roots_)
            if (rows_.count(root)) Arrange(root, client_[root].first - 2 * kMargin);
        for (const Placed& row : hidden_) {
            if (auto* check = dynamic_cast<TCheckBox*>(row.control)) check->SetWordWrap(true);
            if (row.label) row.label->SetAutoSize(true);
        }
    }

private:
    void Arrange(TWinControl* container, int width) {
        auto* group = dynamic_cast<TGroupBox*>(container);
        const int top = group ? kGroupCaption + kGap : kMargin;
        // The menu bar takes its height from the pages only once the dialog shows.
        const int bottom = (group ? pageHeight_ - 3 * kMargin : client_[container].second - kMargin) - kMenuBar;
        int x = kMargin, y = top, columnWidth = 0, right = 0;
        int groupHeight = group ? group->Height() : 0;
        for (const Placed& row : rows_[container]) {
            const int innerWidth = std::min(width, kColumnWidth) - (group ? 2 * kMargin : 0);
            const bool inner = rows_.count(dynamic_cast<TWinControl*>(row.control));
            if (inner) Arrange(static_cast<TWinControl*>(row.control), innerWidth);
            const int controlWidth = inner ? row.control->Width() : innerWidth;
            // Captions wrap at the column's width: their heights follow from it.
            if (row.label) {
                row.label->SetWidth(controlWidth);
                row.label->SetAutoSize(true);
            }
            if (!inner) row.control->SetWidth(controlWidth);
            auto* check = dynamic_cast<TCheckBox*>(row.control);
            if (check) check->SetWordWrap(true);
            // A notice row wraps at the column too; its text comes and goes with the
            // options it stands for, which keep their place below it.
            if (auto* notice = dynamic_cast<TLabel*>(row.control)) notice->SetWordWrap(true);
            const int controlHeight = check || inner ? row.control->Height() : row.height;
            const bool wrapped = row.label && row.label->Height() >= kLabelHeight * 3 / 2;
            const int labelSpace = wrapped ? row.label->Height() + 2 : row.labelSpace;
            const int height = labelSpace + controlHeight;
            if (y > top && y + height > bottom) {
                x += columnWidth + kGap;
                y = top;
                columnWidth = 0;
            }
            if (row.label) row.label->SetBounds(x, y, controlWidth, wrapped ? row.label->Height() : kLabelHeight);
            row.control->SetBounds(x, y + labelSpace, controlWidth, row.control->Height());
            // A label whose text changed since the build fits it again, as the change did.
            if (auto* label = dynamic_cast<TLabel*>(row.control); label && label->Caption() != row.caption)
                label->AdjustBounds();
            y += height + kGap;
            columnWidth = std::max(columnWidth, controlWidth);
            right = std::max(right, x + controlWidth);
            if (group) group->SetHeight(groupHeight = std::max(groupHeight, y + kMargin));
        }
        if (group) group->SetWidth(right + kMargin);
    }

    int pageHeight_ = 0;
    std::vector<TWinControl*> roots_;
    std::map<TWinControl*, std::vector<Placed>> rows_;
    std::map<TWinControl*, std::pair<int, int>> client_;
    std::vector<Placed> hidden_;
};

}  // namespace

void OptionSaverEntries(TOptionSaver saver, TStrings* entries) {
    entries->Clear();
    for (const TOptionRow& row : OptionRows()) {
        if (row.Saver != saver) continue;
        if (row.User) {
            TrsProperty entry;
            entry.Name = row.Name;
            entry.Type = ptUser;
            entries->Add(entry.GetAsString());
            continue;
        }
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

std::function<void()> BuildOptionsCatalogue(TOptionsForm* form) {
    TPageControl* pages = form->OptionTreePageControl;
    std::vector<TWinControl*> roots;
    std::map<std::string, TTreeNode*> groups;
    for (const TOptionPage& page : OptionPages()) {
        auto* sheet = CreateComponent<TTabSheet>(form);
        sheet->SetName(page.Name);
        sheet->SetCaption(page.Caption);
        sheet->SetPageControl(pages);
        sheet->SetBounds(0, 0, pages->ClientWidth(), pages->ClientHeight());
        roots.push_back(sheet);
        if (!form->OptionTreeTreeView || !*page.Group) continue;
        TTreeNodes* nodes = form->OptionTreeTreeView->Items();
        TTreeNode*& group = groups[page.Group];
        if (!group) group = nodes->Add(nullptr, page.Group);
        nodes->AddChild(group, page.Caption);
    }
    roots.push_back(form);

    // Containers may follow their contents in table order: every control first, then
    // each into its container.
    std::vector<std::pair<const TOptionRow*, TComponent*>> made;
    for (const TOptionRow& row : OptionRows()) {
        if (!row.HasControl()) continue;
        auto* control = static_cast<TComponent*>(row.Class().Create(form));
        control->SetName(row.Name);
        row.Bind(form, control);
        made.emplace_back(&row, control);
    }

    auto layout = std::make_shared<Layout>();
    // Rows share a few containers: each is looked up once among the dialog's components.
    std::map<std::string, TWinControl*> containers;
    for (auto [rowp, control] : made) {
        const TOptionRow& row = *rowp;
        const char* containerName = *row.Parent ? row.Parent : row.Page;
        const auto known = containers.find(containerName);
        auto* container = known != containers.end() ? known->second
                          : *containerName ? dynamic_cast<TWinControl*>(form->FindComponent(containerName))
                                           : static_cast<TWinControl*>(form);
        containers.emplace(containerName, container);
        if (!container) throw EComponentError(AnsiString("Option ") + row.Name + ": no container " + containerName);

        const bool captioned = ShowsCaption(control);
        // Every class that shows its caption publishes it.
        if (captioned) static_cast<TControl*>(control)->SetCaption(row.Caption);
        if (*row.Hint) {
            SetIfPublished(control, "Hint", Variant(AnsiString(row.Hint)));
            SetIfPublished(control, "ShowHint", Variant(true));
        }
        // A list's style first, so that its items go straight into a list; nothing is chosen
        // until the default says so.
        const AnsiString first = FirstProperty(row.Properties);
        auto* list = dynamic_cast<TCustomComboBox*>(control);
        if (list && SameText(first, "ItemIndex")) list->SetStyle(csDropDownList);
        else list = nullptr;
        if (TStrings* items = *row.Items ? StringsProperty(control, "Items") : nullptr) items->SetText(row.Items);
        if (list) list->SetItemIndex(-1);
        if (row.Min != 0 || row.Max != 0) {
            for (const char* name : {"MinValue", "Min"}) SetIfPublished(control, name, Variant(row.Min));
            for (const char* name : {"MaxValue", "Max"}) SetIfPublished(control, name, Variant(row.Max));
        }
        if (!first.IsEmpty() && *row.Default) ApplyDefault(control, first, row.Default);
        // A protected value is a secret: its edit does not show it either.
        if (auto* edit = dynamic_cast<TCustomEdit*>(control); edit && row.Protected) edit->SetPasswordChar('*');

        auto* visual = dynamic_cast<TControl*>(control);
        if (!visual) continue;
        visual->SetParent(container);
        Placed placed{visual, nullptr, 0, 0, {}};
        if (auto* labeled = dynamic_cast<TacLabeledComboBox*>(control)) {
            labeled->EditLabel()->SetCaption(row.Caption);
            placed.labelSpace = kLabelHeight + labeled->LabelSpacing();
        } else if (!captioned && *row.Caption) {
            placed.label = CreateComponent<TLabel>(form);
            placed.label->SetAutoSize(false);
            placed.label->SetParent(container);
            placed.label->SetWordWrap(true);
            placed.label->SetCaption(row.Caption);
            placed.label->SetFocusControl(dynamic_cast<TWinControl*>(control));
            placed.labelSpace = kLabelHeight;
        }
        if (row.Hidden) {
            visual->SetVisible(false);
            if (placed.label) placed.label->SetVisible(false);
            layout->AddHidden(visual, placed.label);
            continue;
        }
        layout->Add(container, placed);
    }
    layout->Freeze(roots, pages->ClientHeight());
    return [layout] { layout->ArrangeAll(); };
}
