// The browser panel's own components and the list's events that the panel and its refresh
// answer.
#include "app/MainForm.h"

#include "platform/graphics/Font.h"
#include "platform/imaging/ThumbnailLoader.h"
#include "platform/system/OxygenDirectorySpy.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/JamShellList.h"
#include "platform/ui/Timer.h"

namespace {

// The program's one thumbnail loader, alive with the main form; a loader already installed
// (a test's) is left in place.
class TBrowserThumbnailLoader : public TComponent {
public:
    explicit TBrowserThumbnailLoader(TComponent* owner) : TComponent(owner) {
        if (!ThumbnailLoader()) SetThumbnailLoader(&loader_);
    }

private:
    TIEThumbnailLoader loader_;
};

}  // namespace

void TMainForm::BuildBrowserComponents() {
    CheckBoxScreenshotPanel = CreateComponent<TCheckBox>(this);
    CheckBoxScreenshotPanel->SetName("CheckBoxScreenshotPanel");
    CheckBoxScreenshotPanel->SetCaption("Thumbnail Panel");
    CheckBoxScreenshotPanel->SetChecked(true);
    CheckBoxScreenshotPanel->OnClick = TNotifyEvent(this, &TMainForm::CheckBoxScreenshotPanelClick);

    RedrawTimer = CreateComponent<TTimer>(this);
    RedrawTimer->SetName("RedrawTimer");
    RedrawTimer->SetEnabled(false);
    RedrawTimer->SetInterval(50);
    RedrawTimer->OnTimer = TNotifyEvent(this, &TMainForm::RedrawTimerTimer);

    OxygenDirectorySpy = CreateComponent<TOxygenDirectorySpy>(this);
    OxygenDirectorySpy->SetName("OxygenDirectorySpy");
    OxygenDirectorySpy->SetWatchSubTree(false);

    new TBrowserThumbnailLoader(this);
    JamShellList->Font()->SetName("Segoe UI");
    JamShellList->Font()->SetHeight(-12);
    JamShellList->SetAutoArrange(true);
    JamShellList->OnColumnClick = TJamColumnClickEvent(this, &TMainForm::JamShellListColumnClick);
    JamShellList->OnClick = TNotifyEvent(this, &TMainForm::JamShellListClick);
    JamShellList->OnSelectItem = TJamSelectItemEvent(this, &TMainForm::JamShellListSelectItem);
    JamShellList->OnKeyDown = TKeyEvent(this, &TMainForm::JamShellListKeyDown);
    JamShellList->OnKeyUp = TKeyEvent(this, &TMainForm::JamShellListKeyUp);
    JamShellList->OnExit = TNotifyEvent(this, &TMainForm::JamShellListExit);
    JamShellList->OnPopulated = TNotifyEvent(this, &TMainForm::JamShellListPopulated);
    JamShellList->OnEdited = TJamEditedEvent(this, &TMainForm::JamShellListEdited);
}
