// Watermarks: the "Watermarks" menu built from the image files of the clip-art folders whose
// path names a watermark, and the merge of a watermark picture onto the image.
#include "app/CommandMap.h"
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "editor/WatermarkGeometry.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/TBXItem.h"
#include "util/HxConfigManager.h"
#include "vector/TImageEnVideoView.h"
#include "vector/ievect.h"

namespace {

constexpr const char* kWatermarkFilter = "*.bmp|*.png|*.jpg2000|*.tif|*.tiff|*.gif|*.jpg";

}  // namespace

void TMainForm::ItemAddWatermarkClick(TObject*) {}

void TMainForm::FillWatermarkMenu() {
    AnsiString folders;
    const AnsiString own = OptionsForm->UserClipartDirEdit->Text();
    if (!own.IsEmpty()) folders = own + "|";
    folders += ConfigFolder + "MyClipart/|" + ProgramFolder + "Clipart/";
    HxConfigManager<ConfigEntry>& collector = *FileListCollector;
    collector.SetSearchFolders(folders.str());
    collector.SetFileFilter(kWatermarkFilter, false, true);
    collector.SetCategoryName("watermark");
    collector.ClearEntries();
    collector.Scan(true);
    collector.SortEntries();
    const std::string shortfall = collector.ShortfallText("watermarks");
    if (!shortfall.empty()) SetStatusText(shortfall.c_str(), 0);

    auto* menu = dynamic_cast<TMenuItem*>(FindComponent("TBSubmenuItemWatermarks"));
    auto* explore = dynamic_cast<TMenuItem*>(FindComponent("TBItemBrowseWatermarkFolder"));
    if (!menu) return;
    // The command map ends the menu with a separator and the explore entry; the watermarks
    // go before them.
    const int tail = explore && menu->IndexOf(explore) > 0 ? menu->IndexOf(explore) - 1 : menu->Count();
    for (int i = tail - 1; i >= 0; --i) menu->Delete(i);
    WatermarkFiles.clear();
    const TNotifyEvent click = CommandClickHandler(this, "TBItem_WatermarkItemClick");
    for (int i = 0; i < collector.GetEntryCount(); ++i) {
        const ConfigEntry* entry = collector.GetEntry(i);
        AnsiString label = entry->GetLabel().c_str();
        if (!label.IsEmpty() && label[1] == '/') label = label.SubString(2, label.Length() - 1);
        TTBXItem* item = CreateComponent<TTBXItem>(this);
        item->SetCaption(label);
        item->SetImageIndex(CommandImageIndex("TBItem_WatermarkItemClick"));
        item->SetTag(i);
        item->OnClick = click;
        menu->Insert(i, item);
        WatermarkFiles.push_back(entry->GetFullPath().c_str());
    }
    // Said in the menu too: the status bar's word is gone by the time the menu opens.
    if (!shortfall.empty()) {
        TTBXItem* note = CreateComponent<TTBXItem>(this);
        note->SetCaption(AnsiString("Not every watermark is listed: " + collector.ShortfallBrief()));
        note->SetEnabled(false);
        note->SetHint(AnsiString(shortfall));
        menu->Insert(collector.GetEntryCount(), note);
    }
    if (explore) {
        explore->SetCaption("&Explore watermark directories");
        explore->SetImageIndex(CommandImageIndex("TBItemBrowseWatermarkFolderClick"));
        explore->SetTag(-1);
    }
}

void TMainForm::BrowseWatermarkFolder() {
    FillWatermarkMenu();
    ExploreFolders(ConfigFolder + "MyClipart/");
}

void TMainForm::ApplyWatermarkMenuItem(int tag) {
    if (tag >= 0 && tag < int(WatermarkFiles.size())) ApplyWatermark(WatermarkFiles[size_t(tag)]);
}

// A file that does not load, or a watermark scaled below one pixel, changes nothing: the
// status line still names the file.
void TMainForm::ApplyWatermark(const AnsiString& file) {
    SetStatusText("Applying watermark to image: " + file + ".", 0);
    TIEBitmap* mark = ivec->IEBitmap();
    const bool loaded = ivec->IO()->LoadFromFileAuto(file) && !mark->IsEmpty();
    TImageEnVideoView* v = ImageEnWin;
    TOptionsForm* o = OptionsForm;
    const WatermarkPlacement place =
        loaded ? PlaceWatermark(v->ImageWidth(), v->ImageHeight(), mark->Width(), mark->Height(),
                                o->acNumberEdit_WatermarkPercentSize->Value(), o->acNumberEdit_Watermark_MaxSize->Value(),
                                o->ComboBox_WatermarkPosition->ItemIndex())
               : WatermarkPlacement{};
    if (place.Positions.empty()) {
        mark->FreeImage();
        return;
    }
    v->SetLayersCurrent(0);
    v->Proc()->SaveUndoCaptioned("Applying Watermark", ieuImage);
    const TIERenderOperation operation = BlendIndexToOperation(o->ComboBox_WatermarkBlendmode->ItemIndex());
    for (const TPoint& at : place.Positions)
        mark->MergeWithAlpha(v->IEBitmap(), at.x, at.y, place.Width, place.Height,
                             o->acNumberEdit_WatermarkTransparency->Value(), rfBilinear, operation);
    mark->FreeImage();
    v->Update();
    SetDirty(true);
    ShadowAdded = true;
}
