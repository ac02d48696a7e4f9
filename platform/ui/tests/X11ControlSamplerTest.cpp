// One of each control on a form shown by the X server, compared with a reference picture
// that a person has looked at (reference/control-sampler.png; rewrite it with
// PICTAVO_UPDATE_REFERENCE_PICTURES=1 and look at it again).
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/Application.h"
#include "platform/ui/Bevel.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/ColorBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/FloatSpinEdit.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/HotKey.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MainMenu.h"
#include "platform/ui/Memo.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Shape.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/SpinEdit.h"
#include "platform/ui/Splitter.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TrackBar.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/ValueListEditor.h"
#include "platform/ui/testing/GuiTest.h"

#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

namespace {

template <class T>
T* Place(TWinControl* parent, int left, int top, int width, int height) {
    T* c = new T(GetParentForm(parent));
    c->SetParent(parent);
    c->SetBounds(left, top, width, height);
    return c;
}

TEST(X11ControlSampler, OneOfEachControlLooksAsItShould) {
    TForm* form = CreateComponent<TForm>(Application);
    form->SetScaled(false);
    form->SetPosition(poDesigned);
    form->SetBorderStyle(bsNone);  // the client is the whole window: no frame to guess
    form->SetCaption("Control sampler");
    form->SetBounds(40, 40, 700, 520);
    form->SetClientWidth(680);
    form->SetClientHeight(480);

    auto* menu = new TMainMenu(form);
    for (const char* caption : {"&File", "&Edit", "&View", "&Help"}) {
        auto* item = new TMenuItem(form);
        item->SetCaption(caption);
        menu->Items()->Add(item);
    }

    auto* status = Place<TStatusBar>(form, 0, 0, 680, 19);
    status->Panels()->Add()->SetText("1024 x 768");
    status->Panels()->Items(0)->SetWidth(120);
    status->Panels()->Add()->SetText("Zoom 100%");

    Place<TLabel>(form, 10, 10, 60, 15)->SetCaption("File &name:");
    Place<TEdit>(form, 80, 6, 160, 22)->SetText("Screenshot - %datetime%");
    auto* memo = Place<TMemo>(form, 10, 34, 230, 60);
    memo->Lines()->SetText("First line of a note\r\nSecond line\r\n");
    auto* ok = Place<TButton>(form, 10, 100, 75, 25);
    ok->SetCaption("&Accept");
    Place<TBitBtn>(form, 90, 100, 75, 25)->SetKind(bkCancel);
    auto* speed = Place<TSpeedButton>(form, 170, 100, 70, 25);
    speed->SetCaption("Speed");
    speed->SetGroupIndex(1);
    speed->SetDown(true);
    auto* check = Place<TCheckBox>(form, 10, 132, 110, 17);
    check->SetCaption("Checked box");
    check->SetChecked(true);
    Place<TRadioButton>(form, 125, 132, 115, 17)->SetCaption("Radio button");

    auto* group = Place<TGroupBox>(form, 10, 155, 230, 50);
    group->SetCaption("Group box");
    Place<TCheckBox>(group, 10, 20, 150, 17)->SetCaption("Inside the group");
    auto* radios = Place<TRadioGroup>(form, 10, 210, 230, 80);
    radios->SetCaption(" After Capture Show ");
    radios->Items()->SetText("Show Main Form\r\nStay Minimized\r\nPopUp Choice Dialog\r\n");
    radios->SetItemIndex(2);

    auto* combo = Place<TComboBox>(form, 10, 296, 110, 22);
    combo->SetStyle(csDropDownList);
    combo->Items()->SetText("PNG\r\nJPEG\r\n");
    combo->SetItemIndex(0);
    Place<TColorBox>(form, 125, 296, 115, 22)->SetSelected(clRed);
    auto* list = Place<TListBox>(form, 10, 324, 110, 70);
    list->Items()->SetText("alpha\r\nbeta\r\ngamma\r\n");
    list->SetItemIndex(1);
    auto* checks = Place<TCheckListBox>(form, 125, 324, 115, 70);
    checks->Items()->SetText("Blur - soft\r\nGlow\r\nShadow\r\n");
    checks->SetChecked(1, true);
    auto* hotkey = Place<THotKey>(form, 10, 400, 110, 22);
    hotkey->SetHotKey(scCtrl | scShift | 'P');
    Place<TSpinEdit>(form, 125, 400, 55, 22)->SetValue(1000);
    Place<TFloatSpinEdit>(form, 185, 400, 55, 22)->SetValue(96.0);
    auto* track = Place<TTrackBar>(form, 10, 426, 230, 30);
    track->SetPosition(5);

    auto* pages = Place<TPageControl>(form, 250, 6, 420, 200);
    TTabSheet* first = nullptr;
    for (const char* caption : {"Tree", "List", "Values"}) {
        auto* sheet = new TTabSheet(form);
        sheet->SetCaption(caption);
        sheet->SetPageControl(pages);
        if (!first) first = sheet;
    }
    auto* tree = Place<TTreeView>(first, 0, 0, 10, 10);
    tree->SetAlign(alClient);
    TTreeNode* basics = tree->Items()->Add(nullptr, "The Basics");
    tree->Items()->AddChild(basics, "Startup Options");
    tree->Items()->AddChild(basics, "File Naming");
    tree->Items()->Add(basics, "Basic Capturing");
    tree->FullExpand();
    tree->SetSelected(basics->getFirstChild());

    auto* view = Place<TListView>(form, 250, 212, 420, 90);
    view->SetViewStyle(vsReport);
    view->Columns()->Add()->SetCaption("Filename");
    view->Columns()->Items(0)->SetWidth(140);
    view->Columns()->Add()->SetCaption("Status");
    view->Columns()->Items(1)->SetAutoSize(true);
    for (const char* file : {"a.png", "b.png"}) {
        TListItem* row = view->Items()->Add();
        row->SetCaption(file);
        row->SubItems()->Add("pending");
    }
    auto* values = Place<TValueListEditor>(form, 250, 308, 200, 86);
    values->Strings()->SetText("user=me\r\nalbum=shots\r\n");

    auto* panel = Place<TPanel>(form, 460, 308, 210, 40);
    panel->SetCaption("Panel");
    panel->SetBevelInner(bvLowered);
    auto* shape = Place<TShape>(form, 460, 354, 40, 40);
    shape->SetShape(stCircle);
    shape->Brush()->SetColor(clYellow);
    Place<TBevel>(form, 505, 354, 60, 40);
    TBitmap picture(32, 32, pf24bit);
    picture.Canvas()->Brush()->SetColor(clNavy);
    picture.Canvas()->FillRect(Rect(0, 0, 32, 32));
    picture.Canvas()->Brush()->SetColor(clAqua);
    picture.Canvas()->FillRect(Rect(8, 8, 24, 24));
    auto* image = Place<TImage>(form, 575, 354, 40, 40);
    image->Picture()->SetBitmap(&picture);
    image->SetCenter(true);

    auto* left = Place<TPanel>(form, 250, 400, 100, 56);
    left->SetCaption("Left");
    Place<TSplitter>(form, 350, 400, 5, 56)->SetAlign(alNone);
    Place<TPanel>(form, 355, 400, 315, 56)->SetCaption("Right of the splitter");

    form->Show();
    ok->SetFocus();  // no caret blinks in a text box
    ASSERT_TRUE(uitest::WaitUntil([&] { return form->Widget()->isVisible(); }));
    EXPECT_TRUE(uitest::ShowsReferencePicture(form, std::string(UI_REFERENCE_DIR) + "/control-sampler.png", 24, 400));
    TBitmap shot;
    uitest::GrabControl(form, &shot);
    EXPECT_EQ(shot.Width(), 680);
    EXPECT_EQ(shot.Height(), 480 + form->MenuHeight());
    form->Hide();
    form->Free();
}

}  // namespace
