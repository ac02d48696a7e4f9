#pragma once
// TVidCapForm: the webcam window (global VidCapForm), created hidden with the program's forms
// at start-up. A window of the desktop, above the others, showing the live picture of the
// chosen video device in its view; the menus choose the device, its format and its property
// page, and two buttons (or the keys "p", "c" and "s") take a picture. The capture itself is
// the main form's (capturectl/MainFormWebcam.cpp): the handlers here call it.

#include "platform/ui/Form.h"

class TButton;
class TImageEnVideoView;
class TLabel;
class TMainMenu;
class TMenuItem;
class TPanel;
class TrsPropSaver;

class TVidCapForm : public TForm {
    PICTAVO_CLASS(TVidCapForm)
public:
    explicit TVidCapForm(TComponent* AOwner);

    TImageEnVideoView* ImageEnVideoViewVidCap = nullptr;
    TPanel* Panel_VidCapControls = nullptr;
    TLabel* LabelVideoCapInfo = nullptr;
    TButton* Button_SaveFrame = nullptr;          // "Snap +"
    TButton* Button_SaveFrameLikeShot = nullptr;  // "Snapshot"
    TMainMenu* MainMenu = nullptr;
    TMenuItem* ItemSource = nullptr;
    TMenuItem* ItemFormat = nullptr;
    TMenuItem* ItemProperties = nullptr;
    // Position and size, in the section the uploader and splice windows share.
    TrsPropSaver* rsPropSaver = nullptr;

    void Button_SaveFrameClick(TObject* Sender);
    void Button_SaveFrameLikeShotClick(TObject* Sender);
    void FormKeyPress(TObject* Sender, char& Key);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormShow(TObject* Sender);
    void FormHide(TObject* Sender);
    void ImageEnVideoViewVidCapDShowNewFrame(TObject* Sender);
};

extern TVidCapForm* VidCapForm;
