// The selection-mode menu, select all and deselect.
#include "app/MainForm.h"

#include "platform/imaging/ImageEnView.h"
#include "platform/ui/JamShellList.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/TBXSubmenuItem.h"
#include "vector/TImageEnVideoView.h"

#include <optional>

namespace {

struct SelectionModeRow {
    const char* Item;
    std::optional<TIEMouseInteractItems> Interact;  // none: the object item, which removes miSelect
    std::optional<TIEMagicWandMode> Wand;
};

// In the order the checked item is looked for.
constexpr SelectionModeRow kSelectionModes[] = {
    {"TBXItemSelectNormal", miSelect, std::nullopt},
    {"TBXItemSelectCircle", miSelectCircle, std::nullopt},
    {"TBXItemSelectLasso", miSelectLasso, std::nullopt},
    {"TBXItemMagicWand_Inclusive", miSelectMagicWand, iewInclusive},
    {"TBXItemMagicWand_Exclusive", miSelectMagicWand, iewExclusive},
    {"TBXItemMagicWand_Global", miSelectMagicWand, iewGlobal},
    {"TBXItemSelectPolygon", miSelectPolygon, std::nullopt},
    {"TBXItemSelectObject", std::nullopt, std::nullopt},
};

// The view takes the first selection item it holds; one mode replaces the other.
const TIEMouseInteract kSelectionItems{miSelect,      miSelectPolygon,   miSelectCircle,
                                       miSelectZoom,  miSelectMagicWand, miSelectLasso};

// Processwide: DeselectAll ignores calls made while it runs.
bool deselecting = false;

}  // namespace

void TMainForm::UpdateSelectionMode() {
    TIEMouseInteract interact = ImageEnWin->MouseInteract();
    for (const SelectionModeRow& row : kSelectionModes) {
        auto* item = dynamic_cast<TTBCustomItem*>(FindComponent(row.Item));
        if (!item || !item->Checked()) continue;
        TBXSubmenuItemSelectionMode->SetCaption("Selection &Mode: " + item->Caption());
        if (row.Interact) {
            interact -= kSelectionItems;
            interact << *row.Interact;
        } else {
            interact >> miSelect;
        }
        if (row.Wand) ImageEnWin->MagicWandMode = *row.Wand;
        break;
    }
    ImageEnWin->SetMouseInteract(interact);
}

namespace {

void CheckModeItem(TMainForm* form, const char* name) {
    if (auto* item = dynamic_cast<TTBCustomItem*>(form->FindComponent(name))) item->SetChecked(true);
}

void ChooseRegionMode(TMainForm* form, const char* name) {
    form->LeaveObjectMode();
    CheckModeItem(form, name);
    form->UpdateSelectionMode();
}

}  // namespace

void TMainForm::TBXItemSelectClick(TObject*) { UpdateSelectionMode(); }
void TMainForm::TBXItemSelectNormalClick(TObject*) { ChooseRegionMode(this, "TBXItemSelectNormal"); }
void TMainForm::TBXItemSelectLassoClick(TObject*) { ChooseRegionMode(this, "TBXItemSelectLasso"); }
void TMainForm::TBXItemSelectCircleClick(TObject*) { ChooseRegionMode(this, "TBXItemSelectCircle"); }
void TMainForm::TBXItemSelectPolygonClick(TObject*) { ChooseRegionMode(this, "TBXItemSelectPolygon"); }
void TMainForm::TBXItemMagicWand_InclusiveClick(TObject*) { ChooseRegionMode(this, "TBXItemMagicWand_Inclusive"); }
void TMainForm::TBXItemMagicWand_ExclusiveClick(TObject*) { ChooseRegionMode(this, "TBXItemMagicWand_Exclusive"); }
void TMainForm::TBXItemMagicWand_GlobalClick(TObject*) { ChooseRegionMode(this, "TBXItemMagicWand_Global"); }

void TMainForm::TBXItemSelectObjectClick(TObject*) {
    if (CurrentTool == 0) {
        TBItem_CursorObject->SetChecked(true);
        TBItem_CursorObjectClick(TBItem_CursorObject);
    }
    CheckModeItem(this, "TBXItemSelectObject");
    UpdateSelectionMode();
}

void TMainForm::SelectAll() {
    if (CurrentTool != 0) {
        ImageEnWin->SelAllObjects();
    } else {
        ImageEnWin->DeSelect();
        ImageEnWin->UnSelAllObjects();
        LastSelectedObject = -1;
        ImageEnWin->SetSelectionBase(iesbBitmap);
        ImageEnWin->Select(0, 0, ImageEnWin->ImageWidth(), ImageEnWin->ImageHeight(), iespReplace);
    }
    UpdateSelectionInfo(false);
}

void TMainForm::TBItemSelectAllClick(TObject*) {
    if (JamShellList->Focused()) return;  // the list selects its own files
    SelectAll();
}

void TMainForm::DeselectAll() {
    if (deselecting) return;
    deselecting = true;
    struct Release {
        ~Release() { deselecting = false; }
    } release;
    ImageEnWin->DeSelect();
    ImageEnWin->UnSelAllObjects();
    LastSelectedObject = -1;
    UpdateSelectionInfo(false);
}
