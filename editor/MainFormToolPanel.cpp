// The dockable "Tool Options" panel beside the editor: one page per object tool with the
// controls that hold the settings of the next new object, and the help panel that stands in
// for the name field and the comment box while a tool is active. Every control carries its
// name, so the property savers and the tool presets reach it as "Name.Property".
#include "app/MainForm.h"
#include "editor/ToolPanelProperties.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Color.h"
#include "platform/imaging/ImageEnMView.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/BMSpinEdit.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/IconTheme.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/ScFontComboBox.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/TBCustomItem.h"
#include "platform/ui/TBXDock.h"
#include "platform/ui/TBXDockablePanel.h"
#include "platform/ui/TabSheet.h"
#include "util/ui/RtColorPicker.h"
#include "vector/TImageEnVideoView.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The blend operations the object panels offer, in list order.
constexpr std::initializer_list<const char*> kObjectBlendEntries = {
    "Normal", "Multiply", "And", "Minimum", "Average", "ColorBurn", "Freeze", "Subtractive", "Interpolation"};

// The paint layer's blend operations; the index is the operation.
constexpr std::initializer_list<const char*> kPaintBlendEntries = {
    "Normal",    "Add",        "Sub",        "Div",        "Mul",          "OR",          "AND",       "XOR",
    "MAX",       "MIN",        "Average",    "Screen",     "Negation",     "Exclusion",   "Overlay",   "HardLight",
    "SoftLight", "XFader",     "ColorEdge",  "ColorBurn",  "InverseDodge", "InverseBurn", "SoftDodge", "SoftBurn",
    "Reflect",   "Glow",       "Freeze",     "Eat",        "Subtractive",  "Interpolation", "Stamp",  "Red",
    "Green",     "Blue",       "Hue",        "Saturation", "Color",        "Luminosity"};

// The thumbnail grids under the folder lists: two rows of thumbnails in sight.
constexpr int kGridHeight = 150;

// The panel's width, and the rows inside it: a caption column on the left, the fields beside
// it to the right edge.
constexpr int kPanelWidth = 224;
constexpr int kRowLeft = 4;
constexpr int kRowWidth = kPanelWidth - 20;
constexpr int kCaptionGap = 4;
// A check box that captions a field is its box and its text.
constexpr int kCheckIndicator = 24;

void SetHintOf(TControl* control, const char* hint) {
    control->SetHint(hint);
    control->SetShowHint(true);
}

// Places the controls of one page top to bottom. A captioned field shares its row with its
// caption; once the page is filled, Finish makes the caption column as wide as the widest
// caption, so that no caption is cut in the fonts of the desktop.
class PageFiller {
public:
    PageFiller(TMainForm* form, TTabSheet* page) : form_(form), page_(page) {}

    template <class T>
    T* Add(T*& field, const char* name, int height = 22) {
        field = CreateComponent<T>(form_);
        field->SetName(name);
        Place(field, height);
        return field;
    }

    void Place(TControl* control, int height = 22) {
        control->SetParent(page_);
        control->SetBounds(kRowLeft, top_, kRowWidth, height);
        top_ += height + 4;
    }

    // The caption on the left of the field just added; the hint goes to both.
    void Caption(TControl* field, const char* caption, const char* hint) {
        auto* label = CreateComponent<TLabel>(form_);
        label->SetParent(page_);
        label->SetAutoSize(true);
        label->SetCaption(caption);
        label->SetTop(field->Top() + (field->Height() - label->Height()) / 2);
        SetHintOf(label, hint);
        SetHintOf(field, hint);
        rows_.push_back({label, field, label->Width(), false});
    }

    // A check box as the caption of the field just added: it switches what the field sets.
    TCheckBox* CheckCaption(TControl* field, TCheckBox*& check, const char* name, const char* caption, bool checked,
                            const char* checkHint, const char* fieldHint) {
        check = CreateComponent<TCheckBox>(form_);
        check->SetName(name);
        check->SetParent(page_);
        check->SetCaption(caption);
        check->SetChecked(checked);
        check->SetBounds(kRowLeft, field->Top(), kRowWidth, field->Height());
        SetHintOf(check, checkHint);
        SetHintOf(field, fieldHint);
        rows_.push_back({check, field, TextWidth(caption) + kCheckIndicator, true});
        return check;
    }

    // The border colour, its width and the inside colour, each switched by its check box.
    void BorderAndInner(TColorPickCombo*& border, const char* borderName, TColor borderColour, TCheckBox*& borderCheck,
                        const char* borderCheckName, TacNumberEdit*& width, const char* widthName, int widthValue,
                        TColorPickCombo*& inner, const char* innerName, TCheckBox*& innerCheck,
                        const char* innerCheckName) {
        CheckCaption(Colour(border, borderName, borderColour), borderCheck, borderCheckName, "Border Color", true,
                     "Draw a border", "Colour of the border");
        Caption(Number(width, widthName, 1, 60, widthValue), "Border width", "Width of the border in pixels");
        CheckCaption(Colour(inner, innerName, clYellow), innerCheck, innerCheckName, "Inner Color", true,
                     "Fill the inside", "Colour of the inside");
    }

    TCheckBox* Check(TCheckBox*& field, const char* name, const char* caption, bool checked, const char* hint) {
        Add(field, name, 18)->SetCaption(caption);
        field->SetChecked(checked);
        SetHintOf(field, hint);
        return field;
    }

    TColorPickCombo* Colour(TColorPickCombo*& field, const char* name, TColor colour) {
        Add(field, name)->SetActiveColor(colour);
        return field;
    }

    TacNumberEdit* Number(TacNumberEdit*& field, const char* name, int min, int max, int value) {
        Add(field, name);
        field->SetMinValue(min);
        field->SetMaxValue(max);
        field->SetValue(value);
        return field;
    }

    // Whole numbers in the decimal spin box the pages keep their opacities and sizes in.
    TBMSpinEdit* Spin(TBMSpinEdit*& field, const char* name, int min, int max, int value) {
        Add(field, name);
        field->SetDecimals(0);
        field->SetMinValue(min);
        field->SetMaxValue(max);
        field->SetValue(value);
        return field;
    }

    // The opacity every page has: 255 draws the object as it is, lower values let the
    // picture through.
    TBMSpinEdit* Opacity(TBMSpinEdit*& field, const char* name, const char* what) {
        Spin(field, name, 0, 255, 255);
        Caption(field, "Opacity", (std::string("Opacity of the ") + what + ": 0 invisible, 255 opaque").c_str());
        return field;
    }

    TComboBox* List(TComboBox*& field, const char* name, std::initializer_list<const char*> entries, int index) {
        Add(field, name);
        field->SetStyle(csDropDownList);
        for (const char* entry : entries) field->Items()->Add(entry);
        field->SetItemIndex(index);
        return field;
    }

    TButton* Button(TButton*& field, const char* name, const char* caption) {
        Add(field, name, 24)->SetCaption(caption);
        return field;
    }

    // A button at the end of the row of control, which gives it the room.
    template <class T>
    void Beside(TControl* control, T*& field, const char* name, const char* caption, int width) {
        field = CreateComponent<T>(form_);
        field->SetName(name);
        field->SetCaption(caption);
        field->SetParent(page_);
        control->SetWidth(control->Width() - width - 2);
        field->SetBounds(control->Left() + control->Width() + 2, control->Top(), width, control->Height());
        besides_.push_back({control, field});
    }

    // Every page ends with the way back to region mode.
    void CloseButton(int tool) {
        TButton* button = nullptr;
        Button(button, ("ButtonCloseObjectPanelMode" + std::to_string(tool)).c_str(), "Close object mode");
        SetHintOf(button, "Close object mode and return to normal mode.");
    }

    // A row of grouped speed buttons, each showing its icon; the first named one starts down
    // unless down is -1.
    void Group(std::initializer_list<std::tuple<TSpeedButton**, const char*, const char*, const char*>> buttons,
               int groupIndex, bool allowAllUp, int down) {
        int left = kRowLeft, i = 0;
        TBitmap glyph;
        for (auto [field, name, hint, icon] : buttons) {
            auto* b = CreateComponent<TSpeedButton>(form_);
            *field = b;
            b->SetName(name);
            b->SetParent(page_);
            b->SetBounds(left, top_, 24, 24);
            // The hint names the button where the theme has no picture.
            if (LoadThemePicture(TThemePicture{icon}, 16, &glyph)) b->SetGlyph(&glyph);
            else b->SetCaption(hint);
            SetHintOf(b, hint);
            b->SetGroupIndex(groupIndex);
            b->SetAllowAllUp(allowAllUp);
            if (i++ == down) b->SetDown(true);
            left += 26;
        }
        top_ += 28;
    }

    // The caption column takes the widest caption; the fields, and the buttons beside them,
    // keep to the right of it.
    void Finish() {
        int column = 0;
        for (const Row& row : rows_) column = std::max(column, row.width);
        const int fieldLeft = kRowLeft + column + kCaptionGap;
        for (const Row& row : rows_) {
            row.caption->SetLeft(kRowLeft);
            if (row.check) row.caption->SetWidth(column);
            int right = kRowLeft + kRowWidth;
            for (const auto& [control, button] : besides_)
                if (control == row.field) right = button->Left() - 2;
            row.field->SetBounds(fieldLeft, row.field->Top(), right - fieldLeft, row.field->Height());
        }
    }

private:
    struct Row {
        TControl* caption;
        TControl* field;
        int width;  // what the caption needs
        bool check;
    };

    int TextWidth(const char* text) {
        TLabel measure(nullptr);
        measure.SetParent(page_);
        measure.SetVisible(false);
        measure.SetAutoSize(true);
        measure.SetCaption(text);
        return measure.Width();
    }

    TMainForm* form_;
    TTabSheet* page_;
    int top_ = 4;
    std::vector<Row> rows_;
    std::vector<std::pair<TControl*, TControl*>> besides_;
};

constexpr const char* kSavedProperties[] = {
    // Clipart.
    "BMSpinEdit_Clipart_Transparency.Value", "ComboBox_ClipartDir.Text", "CheckBox_Clipart_Shadow.Checked",
    "BMSpinEditClipartSize.Value", "ComboBoxBitmapBlend.ItemIndex",
    // Text boxes.
    "ColorPickCombo_Border_Text.ActiveColor", "ColorPickCombo_Inner_Text.ActiveColor",
    "ComboBox_TextBox_BlendMode.ItemIndex", "CheckBox_Shadow_Text.Checked", "CheckBox_TextBorder.Checked",
    "CheckBox_TextInner.Checked", "Button_Bold.Down", "Button_Center.Down", "Button_Italic.Down", "Button_Justify.Down",
    "Button_Left.Down", "Button_Right.Down", "Button_Underline.Down", "ColorPickCombo_Text.ActiveColor",
    "scFontComboBox_Text.FontName", "NumberEdit_FontSize_Text.Value", "BMSpinEdit_Text_Transparency.Value",
    "acNumberEdit_LineWidth_Text.Value",
    // Highlights.
    "ComboBoxHighlightBox_BlendMode.ItemIndex", "Button_ShapeCircle.Down", "Button_ShapeSquare.Down",
    "CheckBox_Shadow_Box.Checked", "CheckBox_Border_Box.Checked", "CheckBox_Inner_Box.Checked",
    "NumberEdit_LineWidth_Box.Value", "ColorPickCombo_Border_Box.ActiveColor", "ColorPickCombo_Inner_Box.ActiveColor",
    "BMSpinEdit_Box_Transparency.Value",
    // Arrows.
    "ColorPickCombo_Line.ActiveColor", "CheckBox_Shadow_Line.Checked", "ColorPickCombo_Arrow.ActiveColor",
    "NumberEditSize_Arrow.Value", "ColorPickComboArrowTextBackground.ActiveColor", "ComboBoxArrowTextPos.ItemIndex",
    "ComboBoxLineTextBorder.ItemIndex", "ComboBoxArrowEndShape.ItemIndex", "ComboBoxArrowStartShape.ItemIndex",
    "NumberEdit_LineText.Value", "NumberEdit_LineWidth_Line.Value", "BMSpinEdit_Transparency_Line.Value",
    // Brush.
    "NumberEdit_Width_Brush.Value", "ColorPickCombo_Brush.ActiveColor", "ComboBox_PaintMode.ItemIndex",
    "BMSpinEdit_Brush_Transparency.Value",
    // Frames.
    "BMSpinEdit_Frame_Transparency.Value"};

}  // namespace

std::span<const char* const> ToolPanelSavedProperties() { return kSavedProperties; }

void TMainForm::BuildToolOptionsPanel() {
    TBXDockablePanel_Tools = CreateComponent<TTBXDockablePanel>(this);
    TBXDockablePanel_Tools->SetName("TBXDockablePanel_Tools");
    TBXDockablePanel_Tools->SetCaption("Tool Options");
    TBXDockablePanel_Tools->SetBounds(0, 0, kPanelWidth, 420);
    // A row of its own beside the object toolbar, and all of it: below the toolbar the
    // pages would be cut off.
    TBXDockablePanel_Tools->SetDockRow(1);
    TBXDockablePanel_Tools->SetStretch(true);
    TBXDockablePanel_Tools->SetCurrentDock(TBXDock_ImageRight);
    TBXDockablePanel_Tools->SetVisible(false);  // shown by the tools
    PageControlToolOptions = CreateComponent<TPageControl>(this);
    PageControlToolOptions->SetName("PageControlToolOptions");
    PageControlToolOptions->SetParent(TBXDockablePanel_Tools);
    PageControlToolOptions->SetAlign(alClient);
    for (auto [field, name, caption] : {std::tuple{&TabSheetSelector, "TabSheetSelector", "Object Select"},
                                        std::tuple{&TabSheetArrows, "TabSheetArrows", "Arrows"},
                                        std::tuple{&TabSheetHighlight, "TabSheetHighlight", "Highlights"},
                                        std::tuple{&TabSheetTextbox, "TabSheetTextbox", "Text Boxes"},
                                        std::tuple{&TabSheetClipart, "TabSheetClipart", "Clipart"},
                                        std::tuple{&TabSheetPaintbrush, "TabSheetPaintbrush", "Brush Options"},
                                        std::tuple{&TabSheetFrame, "TabSheetFrame", "Frames+Masks"}}) {
        *field = CreateComponent<TTabSheet>(this);
        (*field)->SetName(name);
        (*field)->SetCaption(caption);
        (*field)->SetPageControl(PageControlToolOptions);
        (*field)->SetTabVisible(false);  // the tools choose the page
    }

    PageFiller(this, TabSheetSelector).CloseButton(1);

    PageFiller arrows(this, TabSheetArrows);
    arrows.Caption(arrows.Colour(ColorPickCombo_Line, "ColorPickCombo_Line", clBlack), "Line color",
                   "Colour of the line");
    arrows.Caption(arrows.Colour(ColorPickCombo_Arrow, "ColorPickCombo_Arrow", clRed), "Arrow color",
                   "Colour of the arrow heads and end circles");
    arrows.Caption(arrows.Number(NumberEdit_LineWidth_Line, "NumberEdit_LineWidth_Line", 1, 60, 2), "Line width",
                   "Width of the line in pixels");
    arrows.Caption(arrows.Number(NumberEditSize_Arrow, "NumberEditSize_Arrow", 5, 150, 20), "Arrow size",
                   "Size of the arrow heads and end circles in pixels");
    arrows.Caption(arrows.List(ComboBoxArrowStartShape, "ComboBoxArrowStartShape", {"Arrow", "Circle", "None"}, 0),
                   "Start shape", "Shape at the start of the line, where the drag began");
    arrows.Caption(arrows.List(ComboBoxArrowEndShape, "ComboBoxArrowEndShape", {"Arrow", "Circle", "None"}, 2),
                   "End shape", "Shape at the end of the line, beside its label");
    arrows.Add(Edit_Label_Line, "Edit_Label_Line")->OnKeyDown = TKeyEvent(this, &TMainForm::Edit_Label_LineKeyDown);
    arrows.Caption(Edit_Label_Line, "Label", "Text at the end of the line; \" **NL** \" starts a new line");
    arrows.Caption(arrows.Number(NumberEdit_LineText, "NumberEdit_LineText", 6, 500, 30), "Text size",
                   "Size of the label text");
    arrows.Caption(arrows.Colour(ColorPickComboArrowTextBackground, "ColorPickComboArrowTextBackground", clWhite),
                   "Text background", "Background colour of the label");
    arrows.Caption(arrows.List(ComboBoxArrowTextPos, "ComboBoxArrowTextPos",
                               {"Left/Right", "Top/Bottom", "Corner", "Center"}, 3),
                   "Text position", "How the line meets its label");
    arrows.Caption(arrows.List(ComboBoxLineTextBorder, "ComboBoxLineTextBorder", {"None", "Box", "RoundBox", "Ellipse"},
                               2),
                   "Text border", "Border around the label");
    arrows.Check(CheckBox_Shadow_Line, "CheckBox_Shadow_Line", "Shadow", false, "Soft shadow under the arrow");
    arrows.Opacity(BMSpinEdit_Transparency_Line, "BMSpinEdit_Transparency_Line", "arrow");
    arrows.CloseButton(2);
    arrows.Finish();

    PageFiller highlight(this, TabSheetHighlight);
    highlight.Group({{&Button_ShapeSquare, "Button_ShapeSquare", "Rectangle", "draw-rectangle"},
                     {&Button_ShapeCircle, "Button_ShapeCircle", "Ellipse", "draw-ellipse"}},
                    1, false, 0);
    highlight.BorderAndInner(ColorPickCombo_Border_Box, "ColorPickCombo_Border_Box", clRed, CheckBox_Border_Box,
                             "CheckBox_Border_Box", NumberEdit_LineWidth_Box, "NumberEdit_LineWidth_Box", 2,
                             ColorPickCombo_Inner_Box, "ColorPickCombo_Inner_Box", CheckBox_Inner_Box,
                             "CheckBox_Inner_Box");
    highlight.Check(CheckBox_Shadow_Box, "CheckBox_Shadow_Box", "Shadow", false, "Soft shadow under the shape");
    highlight.Opacity(BMSpinEdit_Box_Transparency, "BMSpinEdit_Box_Transparency", "shape");
    highlight.Caption(highlight.List(ComboBoxHighlightBox_BlendMode, "ComboBoxHighlightBox_BlendMode",
                                     kObjectBlendEntries, 1),
                      "Blend mode", "How the shape mixes with the picture; Multiply lets the picture shine through");
    highlight.CloseButton(3);
    highlight.Finish();

    PageFiller text(this, TabSheetTextbox);
    text.Group({{&Button_Left, "Button_Left", "Left", "format-justify-left"},
                {&Button_Center, "Button_Center", "Center", "format-justify-center"},
                {&Button_Right, "Button_Right", "Right", "format-justify-right"},
                {&Button_Justify, "Button_Justify", "Justify", "format-justify-fill"}},
               2, false, 0);
    text.Group({{&Button_Bold, "Button_Bold", "Bold", "format-text-bold"},
                {&Button_Italic, "Button_Italic", "Italic", "format-text-italic"},
                {&Button_Underline, "Button_Underline", "Underline", "format-text-underline"}},
               3, true, -1);
    text.Place(scFontComboBox_Text);
    text.Beside(scFontComboBox_Text, ButtonFontDialog, "ButtonFontDialog", "Font..", 46);
    text.Caption(scFontComboBox_Text, "Font", "Font of the text");
    SetHintOf(ButtonFontDialog, "Choose the font and its size");
    text.Caption(text.Colour(ColorPickCombo_Text, "ColorPickCombo_Text", clNavy), "Text color", "Colour of the text");
    text.Caption(text.Number(NumberEdit_FontSize_Text, "NumberEdit_FontSize_Text", 6, 400, 40), "Text size",
                 "Size of the text");
    text.BorderAndInner(ColorPickCombo_Border_Text, "ColorPickCombo_Border_Text", clBlack, CheckBox_TextBorder,
                        "CheckBox_TextBorder", acNumberEdit_LineWidth_Text, "acNumberEdit_LineWidth_Text", 1,
                        ColorPickCombo_Inner_Text, "ColorPickCombo_Inner_Text", CheckBox_TextInner,
                        "CheckBox_TextInner");
    text.Check(CheckBox_Shadow_Text, "CheckBox_Shadow_Text", "Shadow", false, "Soft shadow under the text box");
    text.Opacity(BMSpinEdit_Text_Transparency, "BMSpinEdit_Text_Transparency", "text box");
    text.Caption(text.List(ComboBox_TextBox_BlendMode, "ComboBox_TextBox_BlendMode", kObjectBlendEntries, 1),
                 "Blend mode", "How the text box mixes with the picture; Multiply lets the picture shine through");
    text.CloseButton(4);
    text.Finish();

    PageFiller clipart(this, TabSheetClipart);
    clipart.Add(ComboBox_ClipartDir, "ComboBox_ClipartDir")->SetStyle(csDropDownList);
    clipart.Caption(ComboBox_ClipartDir, "Folder", "Clipart folder shown below");
    clipart.Add(ImageEnMViewClipart, "ImageEnMViewClipart", kGridHeight);
    SetHintOf(ImageEnMViewClipart, "Double-click a clipart to add it, or drag it onto the picture");
    clipart.Button(ButtonRescanClipartDirs, "ButtonRescanClipartDirs", "Rescan Dirs.");
    SetHintOf(ButtonRescanClipartDirs, "Look for clipart folders again");
    clipart.Beside(ButtonRescanClipartDirs, SpeedButtonUnicode, "SpeedButtonUnicode", "Unicode..", 70);
    SetHintOf(SpeedButtonUnicode, "Edit Unicode");
    clipart.Opacity(BMSpinEdit_Clipart_Transparency, "BMSpinEdit_Clipart_Transparency", "clipart");
    clipart.Check(CheckBox_Clipart_Shadow, "CheckBox_Clipart_Shadow", "Shadow", false, "Soft shadow under the clipart");
    clipart.Caption(clipart.List(ComboBoxBitmapBlend, "ComboBoxBitmapBlend", kObjectBlendEntries, 0), "Blend mode",
                    "How the clipart mixes with the picture");
    clipart.Spin(BMSpinEditClipartSize, "BMSpinEditClipartSize", 10, 200, 100);
    clipart.Beside(BMSpinEditClipartSize, ButtonSetClipartSize, "ButtonSetClipartSize", "set", 40);
    clipart.Caption(BMSpinEditClipartSize, "Size (%)",
                    "Choose a size in percent, select clipart objects and press the set button");
    SetHintOf(ButtonSetClipartSize, "Give the selected clipart objects this size");
    clipart.Button(ButtonFlipHorizontal, "ButtonFlipHorizontal", "Flip horizontal");
    clipart.Button(ButtonFlipVertical, "ButtonFlipVertical", "Flip vertical");
    clipart.Button(ButtonRotateLeft, "ButtonRotateLeft", "Rotate counterclockwise");
    clipart.Button(ButtonRotateRight, "ButtonRotateRight", "Rotate clockwise");
    clipart.Button(ButtonAdjustBitmapColors, "ButtonAdjustBitmapColors", "Adjust colors and more..");
    // The globe the first clipart tip points to: the add-ons and clipart site.
    TSpeedButton* moreClipart = nullptr;
    clipart.Group({{&moreClipart, "SpeedButtonMoreClipart", "Visit website to check for addons and clipart",
                    "internet-web-browser"}},
                  0, false, -1);
    clipart.CloseButton(5);
    clipart.Finish();

    PageFiller brush(this, TabSheetPaintbrush);
    brush.Group({{&SpeedButtonPaintModePaint, "SpeedButtonPaintModePaint", "Paint", "draw-brush"},
                 {&SpeedButtonPaintModeErase, "SpeedButtonPaintModeErase", "Erase", "draw-eraser"},
                 {&SpeedButtonPaintModeFill, "SpeedButtonPaintModeFill", "Flood (within paint strokes)", "color-fill"}},
                4, false, 0);
    brush.Caption(brush.Colour(ColorPickCombo_Brush, "ColorPickCombo_Brush", clRed), "Brush color",
                  "Colour of the paint");
    brush.Opacity(BMSpinEdit_Brush_Transparency, "BMSpinEdit_Brush_Transparency", "paint");
    brush.Caption(brush.Number(NumberEdit_Width_Brush, "NumberEdit_Width_Brush", 1, 100, 4), "Brush width",
                  "Width of the brush in image pixels");
    brush.Caption(brush.List(ComboBox_PaintMode, "ComboBox_PaintMode", kPaintBlendEntries, 0), "Blend mode",
                  "How all the paint mixes with the picture");
    brush.Button(ButtonClearPaint, "ButtonClearPaint", "Clear All Paint");
    brush.CloseButton(7);
    brush.Finish();

    PageFiller frame(this, TabSheetFrame);
    frame.Add(ComboBox_FrameDir, "ComboBox_FrameDir")->SetStyle(csDropDownList);
    frame.Caption(ComboBox_FrameDir, "Folder", "Frame and mask folder shown below");
    frame.Add(ImageEnMViewFrames, "ImageEnMViewFrames", kGridHeight);
    SetHintOf(ImageEnMViewFrames, "Double-click a frame or a mask to apply it to the picture");
    frame.Button(ButtonRescanFrameDir, "ButtonRescanFrameDir", "Rescan Dirs.");
    SetHintOf(ButtonRescanFrameDir, "Look for frame folders again");
    frame.Opacity(BMSpinEdit_Frame_Transparency, "BMSpinEdit_Frame_Transparency", "frame");
    frame.Button(ButtonClearFrame, "ButtonClearFrame", "Clear Frame");
    frame.Button(ButtonClearMask, "ButtonClearMask", "Clear Mask");
    frame.CloseButton(8);
    frame.Finish();

    // The help panel takes the place of the name field and the comment box.
    PanelFileInfo_NonObj = CreateComponent<TPanel>(this);
    PanelFileInfo_NonObj->SetName("PanelFileInfo_NonObj");
    PanelFileInfo_NonObj->SetParent(acSplitterPanel1);
    PanelFileInfo_NonObj->SetBevelOuter(bvNone);
    PanelFileInfo_NonObj->SetAlign(alClient);
    NameEdit->SetParent(PanelFileInfo_NonObj);
    RichEdit->SetParent(PanelFileInfo_NonObj);
    PanelFileInfo_Obj = CreateComponent<TPanel>(this);
    PanelFileInfo_Obj->SetName("PanelFileInfo_Obj");
    PanelFileInfo_Obj->SetParent(acSplitterPanel1);
    PanelFileInfo_Obj->SetBevelOuter(bvNone);
    PanelFileInfo_Obj->SetAlign(alClient);
    PanelFileInfo_Obj->SetVisible(false);
    ButtonCloseObjHelp = CreateComponent<TSpeedButton>(this);
    ButtonCloseObjHelp->SetName("ButtonCloseObjHelp");
    ButtonCloseObjHelp->SetParent(PanelFileInfo_Obj);
    ButtonCloseObjHelp->SetCaption("X");
    ButtonCloseObjHelp->SetHint("Return to normal mode");
    ButtonCloseObjHelp->SetShowHint(true);
    ButtonCloseObjHelp->SetHeight(18);
    ButtonCloseObjHelp->SetAlign(alTop);
    LabelInfoForObjEdit = CreateComponent<TLabel>(this);
    LabelInfoForObjEdit->SetName("LabelInfoForObjEdit");
    LabelInfoForObjEdit->SetParent(PanelFileInfo_Obj);
    LabelInfoForObjEdit->SetWordWrap(true);
    // Its height follows its text, so that the help panel can make room for all of it.
    LabelInfoForObjEdit->SetAutoSize(true);
    LabelInfoForObjEdit->SetTop(ButtonCloseObjHelp->Height());  // below the close button the text names
    LabelInfoForObjEdit->SetAlign(alTop);
    ButtonCloseObjHelp->OnClick = TNotifyEvent(this, &TMainForm::ButtonCloseObjHelpClick);

    // The tool buttons come with the object toolbar.
    for (auto [field, name] : {std::pair{&TBItem_ArrowObject, "TBItem_ArrowObject"},
                               std::pair{&TBItem_HighlightObject, "TBItem_HighlightObject"},
                               std::pair{&TBItem_TextObject, "TBItem_TextObject"},
                               std::pair{&TBItem_ClipartObject, "TBItem_ClipartObject"},
                               std::pair{&TBItem_FrameObject, "TBItem_FrameObject"}})
        *field = dynamic_cast<TTBCustomItem*>(FindComponent(name));
    ImageEnWin->OnDblClick = TNotifyEvent(this, &TMainForm::ImageEnWinDblClick);
    ImageEnWin->OnObjectDblClick = TIEVObjectClickEvent(this, &TMainForm::ImageEnWinObjectDblClick);
    BuildToolPresetComponents();
}
