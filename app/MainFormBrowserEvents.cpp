// The main form's answers to the browser list: which items it shows (file types and the
// search filter), the ".objects" files that follow the images through the list's own file
// operations, the item menu's delete, the columns and sort events, the scroll-bar rule; and
// the search bar's buttons and keys, the sort entries, the browser's timers and two hidden
// diagnostic entries.
#include "app/MainForm.h"
#include "app/OptionsForm.h"

#include "platform/core/StrUtils.h"
#include "platform/core/Streams.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/JamShellList.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Timer.h"
#include "util/Hxutils.h"
#include "util/Hxutils_mini.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kDetailsLeft = 3;  // the layout that keeps the horizontal scroll bar

enum TObjectFileTransport { otNone, otMove, otCopy, otDelete, otRename };

int TransportKind(TJamShellOperations ops) {
    if (ops.Contains(sopDelete)) return otDelete;
    if (ops.Contains(sopCopy)) return otCopy;
    if (ops.Contains(sopMove)) return otMove;
    if (ops.Contains(sopRename)) return otRename;
    return otNone;
}

AnsiString JoinFolder(const AnsiString& folder, const AnsiString& name) {
    return IncludeTrailingPathDelimiter(folder) + name;
}

}  // namespace

void TMainForm::BindBrowserEvents() {
    JamShellList->OnAddItem = TJamAddItemEvent(this, &TMainForm::JamShellListAddItem);
    JamShellList->OnOperation = TJamOperationEvent(this, &TMainForm::JamShellListOperation);
    JamShellList->OnContextMenuSelect = TJamContextMenuSelectEvent(this, &TMainForm::JamShellListContextMenuSelect);
    JamShellList->OnContextPopup = TContextPopupEvent(this, &TMainForm::JamShellListContextPopup);
    JamShellList->OnCreateColumns = TNotifyEvent(this, &TMainForm::JamShellListCreateColumns);
    JamShellList->OnBeforeFullRefresh = TNotifyEvent(this, &TMainForm::JamShellListBeforeFullRefresh);
    JamShellList->OnSort = TNotifyEvent(this, &TMainForm::JamShellListSort);

    ButtonSearchClose = CreateComponent<TButton>(this);
    ButtonSearchClose->SetName("ButtonSearchClose");
    // A small button: the side bar leaves the search box little room.
    ButtonSearchClose->SetCaption("X");
    ButtonSearchClose->SetHint("Close search bar");
    ButtonSearchClose->SetShowHint(true);
    ButtonSearchClose->SetParent(PanelSearch);
    ButtonSearchClose->SetWidth(24);
    ButtonSearchClose->SetAlign(alLeft);
    ButtonSearchClose->OnClick = TNotifyEvent(this, &TMainForm::ButtonSearchCloseClick);
    ButtonSearchClear->OnClick = TNotifyEvent(this, &TMainForm::ButtonSearchClearClick);
    ComboBoxSearch->OnChange = TNotifyEvent(this, &TMainForm::ComboBoxSearchChange);
    ComboBoxSearch->OnKeyPress = TKeyPressEvent(this, &TMainForm::ComboBoxSearchKeyPress);
}

// ---- the list's events ------------------------------------------------------------------

void TMainForm::JamShellListAddItem(TObject*, const TJamShellListItem* Item, bool& CanAdd) {
    if (SearchText == "*") return;  // everything, whatever its type
    const AnsiString ext = AnsiLowerCase(ExtractFileExt(Item->Caption()));
    if (Item->IsFolder()) {
        if (ext == ".zip") CanAdd = false;
        return;
    }
    // A name without an extension says nothing: a script or a notes file at the top of a
    // folder must not be offered (and opened) as a picture.
    if (ext.Length() <= 1 ? !IsPictureByContent(Item) : !IsExtensionInLoadableList(ext)) {
        CanAdd = false;
        return;
    }
    if (SearchText.IsEmpty()) return;
    const AnsiString search = AnsiLowerCase(SearchText);
    const bool matches = AnsiLowerCase(Item->Path()).Pos(search) != 0;
    // The open screenshot always stays in view.
    if (matches == SearchInverted && Item->Path() != CurrentFile) CanAdd = false;
}

bool TMainForm::IsPictureByContent(const TJamShellListItem* Item) {
    const uint64_t size = Item->Size(), written = FileTimeToUInt64(Item->LastWriteTime());
    auto it = PictureContentSeen.find(Item->Path().str());
    if (it != PictureContentSeen.end() && it->second.Size == size && it->second.WriteTime == written)
        return it->second.Picture;
    // Bounded: only names without an extension land here.
    if (PictureContentSeen.size() >= 10000) PictureContentSeen.clear();
    bool picture = false;
    // Not blocking: a named pipe or a device has no picture to show.
    const int fd = ::open(Item->Path().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st {};
        uint8_t head[64];
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            const ssize_t n = ::read(fd, head, sizeof head);
            if (n > 0) {
                TMemoryStream stream;
                stream.WriteBuffer(head, int32_t(n));
                stream.SetPosition(0);
                picture = TImageEnIO::FindStreamFormat(&stream) != ioUnknown;
            }
        }
        ::close(fd);
    }
    PictureContentSeen[Item->Path().str()] = TPictureContent{size, written, picture};
    return picture;
}

void TMainForm::JamShellListOperation(TObject*, TJamShellOperations Operations, TStrings* Files,
                                      const AnsiString& Destination) {
    const int kind = TransportKind(Operations);
    const bool recycle = UseRecycleBinForDelete();
    if (kind == otNone || !Files) return;
    for (int i = 0; i < Files->Count(); ++i)
        DoTransportObjectFileForImageFile(Files->Strings(i), Destination, kind, recycle);
}

bool TMainForm::DoTransportObjectFileForImageFile(const AnsiString& file, const AnsiString& destination, int kind,
                                                  bool recycle) {
    const AnsiString source = file + ".objects";
    if (!HX_FileExists(source)) return true;
    const bool imageStayed = HX_FileExists(file);
    if (kind == otMove && imageStayed) kind = otCopy;  // the image was copied, or its move failed
    const AnsiString target = kind == otRename ? destination + ".objects" : JoinFolder(destination, ExtractFileName(source));
    if (target == source) return true;
    switch (kind) {
        case otDelete:
            // Annotations go only with their image.
            if (!imageStayed) Hxb_DeleteFileOrRecycle(source, recycle);
            break;
        case otCopy: Hxb_CopyFile(source, target, true); break;
        case otMove:
        case otRename:
            // The list never moves an image over another, so a side file already at the
            // target belongs to no image: it makes way for the moved image's own.
            if (!imageStayed && HX_FileExists(target)) Hxb_DeleteFileOrRecycle(target, true);
            Hxb_RenameFile(source, target);  // a failure leaves it beside the old place
            break;
        default: break;
    }
    return true;
}

void TMainForm::JamShellListContextMenuSelect(TObject*, const AnsiString& Verb, bool& Execute) {
    if (Verb != "delete") return;
    // The program's own delete, with its confirmation, takes the list's place.
    Execute = false;
    DeleteSelectedScreenshots();
}

void TMainForm::JamShellListContextPopup(TObject*, TPoint, bool&) {}

void TMainForm::JamShellListCreateColumns(TObject*) {
    if (OptionsForm) SetJamShellListColumnDetails(OptionsForm->ViewModeComboBox->ItemIndex());
}

void TMainForm::JamShellListBeforeFullRefresh(TObject*) { StoreBrowserSortKey(); }

void TMainForm::JamShellListSort(TObject*) { StoreBrowserSortKey(); }

void TMainForm::ShellListWindowProc(TObject* Sender) {
    ApplyBrowserScrollBarRule();
    if (SavedShellListWindowProc) SavedShellListWindowProc(Sender);
}

void TMainForm::ApplyBrowserScrollBarRule() {
    // Each policy change lays the list out again: set only what differs.
    const auto keep = [this](TScrollBarPolicy horizontal, TScrollBarPolicy vertical) {
        if (JamShellList->HorzScrollBarPolicy() != horizontal) JamShellList->SetHorzScrollBarPolicy(horizontal);
        if (JamShellList->VertScrollBarPolicy() != vertical) JamShellList->SetVertScrollBarPolicy(vertical);
    };
    if (BrowserViewMode != kDetailsLeft) keep(sbpAlwaysOff, sbpAlwaysOn);
    else keep(sbpAlwaysOn, JamShellList->VertScrollBarPolicy());
}

bool TMainForm::IsBrowserSortAscending() {
    if (JamShellList->OnCompare == TJamCompareEvent(this, &TMainForm::JamShellListCompare))
        return BrowserSortDirection == 1;
    return !JamShellList->ReverseSortOrder();
}

// ---- the search bar ---------------------------------------------------------------------

void TMainForm::TBItemToggleSearchBarClick(TObject*) { ToggleSearchBar(); }

void TMainForm::ButtonSearchCloseClick(TObject*) {
    PanelSearch->SetVisible(false);
    SetSearchFilter("", false);
}

void TMainForm::ButtonSearchClearClick(TObject*) { SetSearchText(""); }

void TMainForm::ComboBoxSearchChange(TObject*) { SetSearchFilter(ComboBoxSearch->Text(), false); }

void TMainForm::ComboBoxSearchKeyPress(TObject*, char& Key) {
    if (Key == '\r') SetSearchFilter(ComboBoxSearch->Text(), true);
    else if (Key == '\x1b') SetSearchText("");
}

// ---- the sort entries, timers and diagnostics -------------------------------------------

void TMainForm::TBItemSortByItemClick(TObject* Sender) {
    if (!IsReady()) return;
    const auto* entry = dynamic_cast<const TComponent*>(Sender);
    if (!entry) return;
    OptionsForm->ComboBoxSortThumbnailsBy->SetItemIndex(entry->Tag());
    ApplyOptionsToUI();
}

void TMainForm::TimerPendingFileSelectTimer(TObject*) { TimerSays_HighlightPendingFileInBrowser(); }

void TMainForm::RedrawTimerTimer(TObject*) { DoRedrawTimer(); }

void TMainForm::TBItemDebugSelectLastClick(TObject*) { DoSelectCurrentOrPendingFileOrLastOneInDirectory(); }

void TMainForm::TBItemDebugTestThumbnailFixClick(TObject*) { JamShellList->SetWrapText(!JamShellList->WrapText()); }
