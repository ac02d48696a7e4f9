// Run-time menu sections and the preset-size lists built from the favourite sizes.
#include "app/CommandMap.h"
#include "app/MainForm.h"
#include "app/MenuSections.h"
#include "app/OptionsForm.h"
#include "editor/ResizeForm.h"
#include "editor/ThumbnailerForm.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/TBSeparatorItem.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/TBXSubmenuItem.h"

int ClearMenuSection(TMenuItem* parent, TMenuItem* first, TMenuItem* last) {
    const int n = parent->Count();
    if (n == 0 || (!first && !last)) {
        parent->Clear();
        return 0;
    }
    int s = first ? -1 : 0;
    int e = last ? -1 : n - 1;
    for (int i = 0; i < n; ++i) {
        TMenuItem* item = parent->Items(i);
        if (first && item == first) s = i;
        if (last && item == last) {
            e = i;
            break;
        }
    }
    if (s == -1 || e == -1) return 0;
    for (int i = e - 1; i > s; --i) parent->Delete(i);
    return s + 1;
}

std::vector<std::string> MenuSectionLines(const AnsiString& text) {
    std::vector<std::string> lines;
    const std::string all = text.str();
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        std::string line = all.substr(start, end - start);
        start = end + 1;
        // Memo texts end their lines with CR LF; the CR is no part of the entry.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '/') continue;
        lines.push_back(std::move(line));
    }
    return lines;
}

void FillMenuSectionFromLines(TMenuItem* parent, TMenuItem* first, TMenuItem* last, const AnsiString& text,
                              const AnsiString& prefix, const TNotifyEvent& onClick, int imageIndex,
                              TMenuItemMaker makeItem) {
    int p = ClearMenuSection(parent, first, last);
    // Held and freed by the menu alone: owned components each hear of every other's removal,
    // which for a list of 10,000 lines took seconds.
    for (const std::string& line : MenuSectionLines(text)) {
        TMenuItem* item = makeItem ? makeItem(nullptr) : static_cast<TMenuItem*>(CreateComponent<TTBXItem>(nullptr));
        item->SetCaption(prefix + AnsiString(line));
        item->SetTag(-1);
        item->SetImageIndex(imageIndex);
        item->OnClick = onClick;
        item->SetEnabled(Assigned(onClick));  // as the fixed entries of unbuilt commands
        parent->Insert(p++, item);
    }
}

void TMainForm::RebuildPresetSizeLists() {
    const AnsiString sizes = OptionsForm->GetFavoriteSizesText();
    for (TComboBox* box : {ResizeForm->ComboBoxPresetSizes, ThumbnailerForm->ComboBoxPresets}) {
        // A chosen preset stays chosen while the list still reaches it (the saved one).
        const int chosen = box->ItemIndex();
        TStrings* presets = box->Items();
        presets->Clear();
        for (const std::string& line : MenuSectionLines(sizes)) presets->Add(line.c_str());
        box->SetItemIndex(chosen < presets->Count() ? chosen : -1);
    }
    FillMenuSectionFromLines(SetSelectionSize, nullptr, nullptr, sizes, "",
                             CommandClickHandler(this, "SelectPresetSizeRegion"), -1);
    FillMenuSectionFromLines(ResizetoPresetSelectionSize, nullptr, TBSeparatorItemEndResizeMenu, sizes, "",
                             CommandClickHandler(this, "ResizePresetSizeRegion"), -1);
}
