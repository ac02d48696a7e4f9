#include "capturectl/VidCapForm.h"

#include "app/MainForm.h"
#include "editor/DialogControls.h"
#include "platform/graphics/Font.h"
#include "platform/ui/MainMenu.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SizeConstraints.h"
#include "storage/rsPropSaver.h"
#include "util/ui/Dpifix.h"
#include "vector/TImageEnVideoView.h"

PICTAVO_CLASS_INFO(TVidCapForm, TForm)

TVidCapForm* VidCapForm = nullptr;

namespace {

constexpr int kButtonWidth = 90, kStripHeight = 25;

TMenuItem* AddMenu(TVidCapForm* form, const char* name, const char* caption) {
    auto* item = CreateComponent<TMenuItem>(form);
    item->SetName(name);
    item->SetCaption(caption);
    form->MainMenu->Items()->Add(item);
    return item;
}

}  // namespace

TVidCapForm::TVidCapForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("VidCapForm");
    SetCaption("PV Webcam Capture");
    // A window of the desktop, not of the main window, kept above the others.
    SetOwnerWindow(owNone);
    SetFormStyle(fsStayOnTop);
    SetPosition(poDesigned);
    SetBounds(200, 150, 351, 194);
    SetClientSize(351, 194);
    Constraints()->SetMinWidth(320);
    Constraints()->SetMinHeight(240);
    SetKeyPreview(true);
    Font()->SetName("Tahoma");
    Font()->SetHeight(-11);
    OnKeyPress = TKeyPressEvent(this, &TVidCapForm::FormKeyPress);
    OnClose = TCloseEvent(this, &TVidCapForm::FormClose);
    OnShow = TNotifyEvent(this, &TVidCapForm::FormShow);
    OnHide = TNotifyEvent(this, &TVidCapForm::FormHide);

    // The layer's menus add no accelerators of their own: captions stay as they are built.
    MainMenu = CreateComponent<TMainMenu>(this);
    MainMenu->SetName("MainMenu");
    ItemSource = AddMenu(this, "ItemSource", "&Source");
    ItemFormat = AddMenu(this, "ItemFormat", "&Format");
    ItemProperties = AddMenu(this, "ItemProperties", "&Properties");

    Panel_VidCapControls = PlaceControl<TPanel>(this, this, "Panel_VidCapControls", 0, 194 - kStripHeight, 351,
                                                kStripHeight);
    Panel_VidCapControls->SetAlign(alBottom);
    Panel_VidCapControls->SetCaption("");
    Panel_VidCapControls->SetBevelOuter(bvNone);
    Button_SaveFrameLikeShot = PlaceControl<TButton>(this, Panel_VidCapControls, "Button_SaveFrameLikeShot",
                                                     351 - kButtonWidth, 0, kButtonWidth, kStripHeight);
    Button_SaveFrameLikeShot->SetAlign(alRight);
    Button_SaveFrameLikeShot->SetCaption("Snapshot");
    Button_SaveFrameLikeShot->OnClick = TNotifyEvent(this, &TVidCapForm::Button_SaveFrameLikeShotClick);
    Button_SaveFrame = PlaceControl<TButton>(this, Panel_VidCapControls, "Button_SaveFrame", 351 - 2 * kButtonWidth,
                                             0, kButtonWidth, kStripHeight);
    Button_SaveFrame->SetAlign(alRight);
    Button_SaveFrame->SetCaption("Snap +");
    Button_SaveFrame->OnClick = TNotifyEvent(this, &TVidCapForm::Button_SaveFrameClick);
    LabelVideoCapInfo = PlaceControl<TLabel>(this, Panel_VidCapControls, "LabelVideoCapInfo", 0, 0,
                                             351 - 2 * kButtonWidth, kStripHeight);
    LabelVideoCapInfo->SetAlign(alClient);
    LabelVideoCapInfo->SetAutoSize(false);
    LabelVideoCapInfo->SetWordWrap(true);
    LabelVideoCapInfo->SetLayout(tlCenter);
    LabelVideoCapInfo->SetCaption("");

    ImageEnVideoViewVidCap = PlaceControl<TImageEnVideoView>(this, this, "ImageEnVideoViewVidCap", 0, 0, 351,
                                                             194 - kStripHeight);
    ImageEnVideoViewVidCap->SetAlign(alClient);
    ImageEnVideoViewVidCap->SetBackground(clBlack);
    ImageEnVideoViewVidCap->SetAutoShrink(true);
    ImageEnVideoViewVidCap->OnDShowNewFrame = TNotifyEvent(this, &TVidCapForm::ImageEnVideoViewVidCapDShowNewFrame);

    rsPropSaver = CreateComponent<TrsPropSaver>(this);
    rsPropSaver->SetName("rsPropSaver");
    if (MainForm) rsPropSaver->SetStorage(MainForm->rsStorage1);
    rsPropSaver->SetRootSection("SpliceForm.rsPropSaver");
    rsPropSaver->SetFormPlacementOptions(TrsPropSaverFormPlacements{pfpPlacement, pfpSize});

    ResizeControlsforHighDPI(this);
}

void TVidCapForm::Button_SaveFrameClick(TObject*) { MainForm->TakeWebcamSnapshot(false); }

void TVidCapForm::Button_SaveFrameLikeShotClick(TObject*) { MainForm->TakeWebcamSnapshot(true); }

void TVidCapForm::FormKeyPress(TObject*, char& Key) {
    switch (Key) {
    case 'C': case 'P': case 'c': case 'p': MainForm->TakeWebcamSnapshot(false); break;
    case 's': case 'S': MainForm->TakeWebcamSnapshot(true); break;
    default: break;
    }
}

void TVidCapForm::FormClose(TObject*, TCloseAction&) { MainForm->VideoCap_Disconnect(); }

void TVidCapForm::FormShow(TObject*) {}

void TVidCapForm::FormHide(TObject*) {}

void TVidCapForm::ImageEnVideoViewVidCapDShowNewFrame(TObject*) { MainForm->WebcamNewFrame(nullptr); }
