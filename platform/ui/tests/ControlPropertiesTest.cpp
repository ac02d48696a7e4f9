// Every property a control or other form component (menus, timers, dialogs, the tray icon,
// image lists) publishes beyond the base classes goes through the reflection both ways by
// "Name.Property" from its form, fresh ones hold the class library's defaults, and the
// widgets show what the properties say.
#include "platform/core/Strings.h"
#include "platform/core/TypInfo.h"
#include "platform/graphics/qt/GraphicsQt.h"
#include "platform/ui/Application.h"
#include "platform/ui/Bevel.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/graphics/ImageList.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/ColorBox.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/FloatSpinEdit.h"
#include "platform/ui/FontDialog.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/HotKey.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MainMenu.h"
#include "platform/ui/Memo.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/OpenDialog.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/PaintBox.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/PrinterSetupDialog.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/SaveDialog.h"
#include "platform/ui/Shape.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/SpinEdit.h"
#include "platform/ui/Splitter.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Timer.h"
#include "platform/ui/TrackBar.h"
#include "platform/ui/TrayIcon.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/ValueListEditor.h"
#include "platform/ui/testing/GuiTest.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTreeWidget>

#include <gtest/gtest.h>

#include <cfloat>

#include <functional>
#include <set>
#include <string>

namespace {

// A control or component on a form, with a few items where its properties need them.
struct ControlCase {
    const char* className;
    std::function<TComponent*(TForm* form)> make;
    // Properties set through the reflection; then the widget must show them.
    std::vector<std::pair<const char*, Variant>> shown;
    std::function<void(TControl* c)> widgetShows;
    // Properties whose value is not free to choose.
    std::set<std::string> fixed = {};
};

template <class W>
W* As(TControl* c) {
    W* w = dynamic_cast<W*>(c->Widget());
    EXPECT_NE(w, nullptr) << "widget class";
    return w;
}

TStrings* Fill(TStrings* s) {
    s->Add("alpha");
    s->Add("beta");
    s->Add("gamma");
    return s;
}

const ControlCase kCases[] = {
    {"TButton", [](TForm* f) { return new TButton(f); }, {{"Caption", "&Accept"}, {"Default", true}},
     [](TControl* c) {
         EXPECT_EQ(As<QPushButton>(c)->text(), "&Accept");
         EXPECT_TRUE(As<QPushButton>(c)->isDefault());
     }},
    {"TBitBtn", [](TForm* f) { return new TBitBtn(f); }, {{"Kind", "bkCancel"}},
     [](TControl* c) {
         EXPECT_EQ(As<QPushButton>(c)->text(), "Cancel");
         EXPECT_FALSE(As<QPushButton>(c)->icon().isNull()) << "the kind's picture";
         EXPECT_EQ(static_cast<TBitBtn*>(c)->ModalResult(), mrCancel);
         EXPECT_TRUE(static_cast<TBitBtn*>(c)->Cancel());
     }},
    {"TSpeedButton",
     [](TForm* f) {
         auto* b = new TSpeedButton(f);
         b->SetGroupIndex(1);  // Down needs a group
         return b;
     },
     {}, nullptr},
    {"TCheckBox", [](TForm* f) { return new TCheckBox(f); }, {{"Caption", "Show"}, {"State", "cbGrayed"}},
     [](TControl* c) {
         EXPECT_EQ(As<QCheckBox>(c)->text(), "Show");
         EXPECT_EQ(As<QCheckBox>(c)->checkState(), Qt::PartiallyChecked);
     }},
    {"TRadioButton", [](TForm* f) { return new TRadioButton(f); }, {{"Checked", true}},
     [](TControl* c) { EXPECT_TRUE(As<QRadioButton>(c)->isChecked()); }},
    {"TGroupBox", [](TForm* f) { return new TGroupBox(f); }, {{"Caption", " Options "}},
     [](TControl* c) { EXPECT_EQ(As<QGroupBox>(c)->title(), " Options "); }},
    {"TRadioGroup",
     [](TForm* f) {
         auto* r = new TRadioGroup(f);
         Fill(r->Items());
         return r;
     },
     {{"ItemIndex", 2}},
     [](TControl* c) {
         const auto buttons = c->Widget()->findChildren<QRadioButton*>();
         ASSERT_EQ(buttons.size(), 3);
         EXPECT_TRUE(buttons[2]->isChecked());
         EXPECT_EQ(buttons[0]->text(), "alpha");
     }},
    {"TEdit", [](TForm* f) { return new TEdit(f); }, {{"Text", "%y%m%d"}, {"MaxLength", 12}, {"PasswordChar", "*"}},
     [](TControl* c) {
         EXPECT_EQ(As<QLineEdit>(c)->text(), "%y%m%d");
         EXPECT_EQ(As<QLineEdit>(c)->maxLength(), 12);
         EXPECT_EQ(As<QLineEdit>(c)->echoMode(), QLineEdit::Password);
     }},
    {"TMemo",
     [](TForm* f) {
         auto* m = new TMemo(f);
         m->Lines()->SetText("one\r\ntwo");
         return m;
     },
     {{"WordWrap", false}, {"ReadOnly", true}},
     [](TControl* c) {
         EXPECT_EQ(As<QPlainTextEdit>(c)->toPlainText(), "one\ntwo\n");
         EXPECT_EQ(As<QPlainTextEdit>(c)->lineWrapMode(), QPlainTextEdit::NoWrap);
         EXPECT_TRUE(As<QPlainTextEdit>(c)->isReadOnly());
     }},
    {"TRichEdit", [](TForm* f) { return new TRichEdit(f); }, {}, nullptr},
    {"TComboBox",
     [](TForm* f) {
         auto* b = new TComboBox(f);
         Fill(b->Items());
         return b;
     },
     {{"Style", "csDropDownList"}, {"ItemIndex", 1}, {"DropDownCount", 5}},
     [](TControl* c) {
         EXPECT_FALSE(As<QComboBox>(c)->isEditable());
         EXPECT_EQ(As<QComboBox>(c)->currentText(), "beta");
         EXPECT_EQ(As<QComboBox>(c)->maxVisibleItems(), 5);
     }},
    {"TListBox",
     [](TForm* f) {
         auto* b = new TListBox(f);
         Fill(b->Items());
         return b;
     },
     {{"ItemIndex", 2}, {"MultiSelect", true}},
     [](TControl* c) {
         EXPECT_EQ(As<QListWidget>(c)->currentRow(), 2);
         EXPECT_EQ(As<QListWidget>(c)->selectionMode(), QAbstractItemView::ExtendedSelection);
     }},
    {"TCheckListBox",
     [](TForm* f) {
         auto* b = new TCheckListBox(f);
         Fill(b->Items());
         return b;
     },
     {}, nullptr},
    {"TTreeView",
     [](TForm* f) {
         auto* t = new TTreeView(f);
         t->Items()->AddChild(t->Items()->Add(nullptr, "root"), "leaf");
         return t;
     },
     {{"ShowRoot", false}},
     [](TControl* c) { EXPECT_FALSE(As<QTreeWidget>(c)->rootIsDecorated()); }},
    {"TListView",
     [](TForm* f) {
         auto* v = new TListView(f);
         v->Columns()->Add()->SetCaption("Filename");
         v->Columns()->Add()->SetCaption("Status");
         v->Items()->Add()->SetCaption("a.png");
         return v;
     },
     {{"ViewStyle", "vsReport"}},
     [](TControl* c) {
         auto* t = As<QTreeWidget>(c);
         EXPECT_FALSE(t->isHeaderHidden());
         EXPECT_EQ(t->headerItem()->text(1), "Status");
     }},
    {"TPageControl",
     [](TForm* f) {
         auto* p = new TPageControl(f);
         for (const char* caption : {"General", "Advanced", "Tools"}) {
             auto* s = new TTabSheet(f);
             s->SetCaption(caption);
             s->SetPageControl(p);
         }
         return p;
     },
     {{"ActivePageIndex", 2}},
     [](TControl* c) {
         auto* bar = c->Widget()->findChild<QTabBar*>();
         ASSERT_NE(bar, nullptr);
         EXPECT_EQ(bar->currentIndex(), 2);
         EXPECT_EQ(bar->tabText(2), "Tools");
         auto* pc = static_cast<TPageControl*>(c);
         EXPECT_TRUE(pc->Pages(2)->Visible());
         EXPECT_FALSE(pc->Pages(0)->Visible());
     }},
    {"TTabSheet",
     [](TForm* f) {
         auto* p = new TPageControl(f);
         p->SetParent(f);
         auto* s = new TTabSheet(f);
         s->SetCaption("First");
         s->SetPageControl(p);
         (new TTabSheet(f))->SetPageControl(p);
         return s;
     },
     {}, nullptr},
    {"TPanel", [](TForm* f) { return new TPanel(f); }, {}, nullptr},
    {"TLabel", [](TForm* f) { return new TLabel(f); }, {{"Caption", "File &name:"}},
     [](TControl* c) { EXPECT_GT(c->Width(), 20) << "AutoSize fits the text"; }},
    {"TImage", [](TForm* f) { return new TImage(f); }, {}, nullptr},
    {"TShape", [](TForm* f) { return new TShape(f); }, {}, nullptr},
    {"TBevel", [](TForm* f) { return new TBevel(f); }, {}, nullptr},
    {"TPaintBox", [](TForm* f) { return new TPaintBox(f); }, {}, nullptr},
    {"TTrackBar", [](TForm* f) { return new TTrackBar(f); }, {{"Max", 20}, {"Position", 15}, {"Orientation", "trVertical"}},
     [](TControl* c) {
         EXPECT_EQ(As<QSlider>(c)->maximum(), 20);
         EXPECT_EQ(As<QSlider>(c)->value(), 15);
         EXPECT_EQ(As<QSlider>(c)->orientation(), Qt::Vertical);
     }},
    {"TSpinEdit", [](TForm* f) { return new TSpinEdit(f); }, {{"MinValue", 1}, {"MaxValue", 9999}, {"Value", 1000}},
     [](TControl* c) {
         EXPECT_EQ(As<QSpinBox>(c)->value(), 1000);
         EXPECT_EQ(As<QSpinBox>(c)->maximum(), 9999);
     }},
    {"TFloatSpinEdit", [](TForm* f) { return new TFloatSpinEdit(f); }, {{"Value", 96.0}, {"Decimals", 1}},
     [](TControl* c) {
         EXPECT_EQ(As<QDoubleSpinBox>(c)->value(), 96.0);
         EXPECT_EQ(As<QDoubleSpinBox>(c)->text(), "96.0");
     }},
    {"TStatusBar", [](TForm* f) { return new TStatusBar(f); }, {}, nullptr},
    {"TSplitter", [](TForm* f) { return new TSplitter(f); }, {}, nullptr},
    {"THotKey", [](TForm* f) { return new THotKey(f); }, {{"HotKey", int(scCtrl | scShift | 'P')}},
     [](TControl* c) { EXPECT_EQ(As<QLineEdit>(c)->text(), "Shift+Ctrl+P"); }},
    {"TColorBox", [](TForm* f) { return new TColorBox(f); }, {{"Selected", int(clNavy)}},
     [](TControl* c) { EXPECT_EQ(As<QComboBox>(c)->currentText(), "clNavy"); },
     {"Text"}},  // a list of colours holds only their names
    {"TValueListEditor",
     [](TForm* f) {
         auto* v = new TValueListEditor(f);
         v->Strings()->Add("user=me");
         return v;
     },
     {}, [](TControl* c) { EXPECT_EQ(As<QTableWidget>(c)->item(0, 1)->text(), "me"); }},
    {"TMainMenu", [](TForm* f) { return new TMainMenu(f); }, {}, nullptr},
    {"TPopupMenu", [](TForm* f) { return new TPopupMenu(f); }, {}, nullptr},
    {"TMenuItem", [](TForm* f) { return new TMenuItem(f); }, {}, nullptr},
    {"TTimer", [](TForm* f) { return new TTimer(f); }, {}, nullptr},
    {"TTrayIcon", [](TForm* f) { return new TTrayIcon(f); }, {}, nullptr},
    {"TImageList", [](TForm* f) { return new TImageList(f); }, {}, nullptr},
    {"TOpenDialog", [](TForm* f) { return new TOpenDialog(f); }, {}, nullptr},
    {"TSaveDialog", [](TForm* f) { return new TSaveDialog(f); }, {}, nullptr},
    {"TColorDialog", [](TForm* f) { return new TColorDialog(f); }, {}, nullptr},
    {"TFontDialog", [](TForm* f) { return new TFontDialog(f); }, {}, nullptr},
    {"TPrinterSetupDialog", [](TForm* f) { return new TPrinterSetupDialog(f); }, {}, nullptr},
};

void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.className; }

class ControlProperties : public ::testing::TestWithParam<ControlCase> {
protected:
    void SetUp() override {
        form = CreateComponent<TForm>(Application);
        form->SetName("OptionsForm");
        probe = GetParam().make(form);
        probe->SetName("Probe");
        if (auto* c = dynamic_cast<TControl*>(probe); c && !c->Parent()) c->SetParent(form);
    }
    void TearDown() override { form->Free(); }

    // The properties of the probe's own classes, below the layer's control bases and
    // TComponent (a name a descendant publishes again counts once).
    std::vector<const TPropInfo*> OwnProps() const {
        static const std::set<std::string> bases{"TControl", "TWinControl", "TGraphicControl", "TCustomControl", "TComponent"};
        std::vector<const TPropInfo*> out;
        for (const TClassInfo* c = probe->ClassInfo(); c && !bases.count(c->Name); c = c->Parent)
            for (int i = 0; i < c->PropCount; ++i)
                if (GetPropInfo(probe, c->Props[i].Name) == &c->Props[i] && !GetParam().fixed.count(c->Props[i].Name))
                    out.push_back(&c->Props[i]);
        return out;
    }

    TForm* form = nullptr;
    TComponent* probe = nullptr;
};

// A value other than the current one, of the property's kind.
Variant OtherValue(const TObject* obj, const TPropInfo* p) {
    const TTypeInfo* t = p->PropType;
    switch (t->Kind) {
        case tkEnumeration: {
            const int64_t now = GetOrdProp(obj, p);
            return Variant(GetEnumName(t, (now + 1) % (t->MaxValue + 1)));
        }
        case tkSet: return Variant(static_cast<long long>(GetOrdProp(obj, p) ^ (int64_t(1) << t->MinValue)));
        case tkInteger: case tkInt64: case tkChar: return Variant(static_cast<long long>(GetOrdProp(obj, p) + 1));
        case tkFloat: return Variant(GetFloatProp(obj, p) + 1.5);
        case tkLString: case tkString: return Variant(AnsiString("Probe text"));
        default: return Variant();
    }
}

TEST_P(ControlProperties, EveryOwnPropertyRoundTripsByPath) {
    for (const TPropInfo* p : OwnProps()) {
        SCOPED_TRACE(p->Name);
        TPropPath path = FindPropPath(form, AnsiString("Probe.") + p->Name);
        ASSERT_TRUE(path) << "reached from the form";
        if (p->PropType->Kind == tkMethod) {
            EXPECT_NE(p->GetMethod(probe), nullptr);
            continue;
        }
        if (p->PropType->Kind == tkClass) continue;
        const Variant v = OtherValue(probe, p);
        SetPropValue(path.Instance, path.Prop, v);
        EXPECT_EQ(GetPropValue(path.Instance, path.Prop).AsString(), p->PropType->Kind == tkSet
                                                                       ? SetToString(p->PropType, v.AsInt64())
                                                                       : v.AsString());
    }
}

// A component made through its class info, as a form loader would make it.
TEST_P(ControlProperties, FreshControlsHoldTheirDefaults) {
    TObject* fresh = probe->ClassInfo()->Create(form);
    ASSERT_NE(fresh, nullptr);
    ASSERT_EQ(fresh->ClassInfo(), probe->ClassInfo());
    for (const TPropInfo* p : OwnProps()) {
        if (!p->HasDefault) continue;
        SCOPED_TRACE(p->Name);
        EXPECT_EQ(GetOrdProp(fresh, p), p->Default);
    }
}

// Controls with a widget of their own (the painted ones are checked by their pictures).
class ControlWidgets : public ControlProperties {};

TEST_P(ControlWidgets, ShowTheirProperties) {
    const ControlCase& c = GetParam();
    for (const auto& [name, value] : c.shown) {
        SCOPED_TRACE(name);
        TPropPath path = FindPropPath(form, AnsiString("Probe.") + name);
        ASSERT_TRUE(path);
        SetPropValue(path.Instance, path.Prop, value);
    }
    auto* control = dynamic_cast<TControl*>(probe);
    ASSERT_NE(control, nullptr);
    c.widgetShows(control);
}

std::string CaseName(const ::testing::TestParamInfo<ControlCase>& i) { return i.param.className; }

std::vector<ControlCase> WithWidgetChecks() {
    std::vector<ControlCase> out;
    for (const ControlCase& c : kCases)
        if (c.widgetShows) out.push_back(c);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Controls, ControlProperties, ::testing::ValuesIn(kCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Controls, ControlWidgets, ::testing::ValuesIn(WithWidgetChecks()), CaseName);

// The class library's defaults that forms and settings files rely on.
TEST(ControlDefaults, AsTheClassLibraryHasThem) {
    TForm* form = CreateComponent<TForm>(Application);
    struct Case {
        TControl* control;
        const char* prop;
        const char* value;
    };
    auto* memo = new TMemo(form);
    auto* panel = new TPanel(form);
    auto* label = new TLabel(form);
    auto* track = new TTrackBar(form);
    auto* hotkey = new THotKey(form);
    auto* colorBox = new TColorBox(form);
    auto* check = new TCheckBox(form);
    auto* splitter = new TSplitter(form);
    auto* status = new TStatusBar(form);
    const Case cases[] = {
        {memo, "WordWrap", "True"},        {memo, "WantReturns", "True"},     {memo, "ScrollBars", "ssNone"},
        {panel, "BevelOuter", "bvRaised"}, {panel, "Alignment", "taCenter"},  {label, "AutoSize", "True"},
        {track, "Max", "10"},              {track, "Frequency", "1"},         {hotkey, "HotKey", "32833"},
        {hotkey, "Modifiers", "hkAlt"},    {hotkey, "InvalidKeys", "hcNone,hcShift"},
        {colorBox, "Style", "cbStandardColors,cbExtendedColors,cbSystemColors"},
        {check, "Alignment", "taRightJustify"}, {splitter, "Align", "alLeft"}, {splitter, "MinSize", "30"},
        {status, "Align", "alBottom"},     {status, "SizeGrip", "True"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prop);
        EXPECT_EQ(GetPropValue(c.control, c.prop).AsString(), AnsiString(c.value));
    }
    EXPECT_EQ(ShortCutToText(hotkey->HotKey()), "Alt+A");
    form->Free();
}

// The font's colour is the colour of a widget's text: a group's caption and its items.
TEST(ControlFonts, AWidgetsTextTakesTheFontColour) {
    TForm* form = CreateComponent<TForm>(Application);
    form->SetPosition(poDesigned);
    form->SetBounds(50, 50, 260, 120);
    auto* group = new TRadioGroup(form);
    group->SetParent(form);
    group->SetBounds(8, 8, 220, 70);
    group->SetCaption(" Splice Direction ");
    group->Items()->Add("Horizontal Splice");
    form->Show();
    const auto redPixels = [group] {
        TBitmap shot;
        uitest::GrabControl(group, &shot);
        int red = 0;
        for (int y = 0; y < shot.Height(); ++y)
            for (int x = 0; x < shot.Width(); ++x) {
                const TColorRef c = ColorToRGB(shot.GetPixel(x, y));
                red += GetRValue(c) > 160 && GetGValue(c) < 90 && GetBValue(c) < 90;
            }
        return red;
    };
    EXPECT_EQ(redPixels(), 0);
    group->Font()->SetColor(clRed);
    EXPECT_GT(redPixels(), 40) << "the caption and the item are red";
    group->Font()->SetColor(clWindowText);
    EXPECT_EQ(redPixels(), 0) << "and take the theme's colour again";
    form->Free();
}

// A widget and every widget inside it (a spin box's edit, a table's headers) show the
// control's font: whether the control follows its parent or keeps its own, and whether its
// font was set before or after it was placed.
TEST(ControlFonts, WidgetsShowTheControlsFontThroughParentChanges) {
    struct Maker {
        const char* name;
        std::function<TControl*(TForm*)> make;
    };
    const Maker makers[] = {
        {"TPanel", [](TForm* f) { return new TPanel(f); }},
        {"TEdit", [](TForm* f) { return new TEdit(f); }},
        {"TSpinEdit", [](TForm* f) { return new TSpinEdit(f); }},
        {"TFloatSpinEdit", [](TForm* f) { return new TFloatSpinEdit(f); }},
        {"TCheckBox", [](TForm* f) { return new TCheckBox(f); }},
        {"TButton", [](TForm* f) { return new TButton(f); }},
        {"TGroupBox", [](TForm* f) { return new TGroupBox(f); }},
        {"TRadioButton", [](TForm* f) { return new TRadioButton(f); }},
        {"TPageControl", [](TForm* f) { return new TPageControl(f); }},
        {"TComboBox", [](TForm* f) { return new TComboBox(f); }},
        {"TValueListEditor", [](TForm* f) { return new TValueListEditor(f); }},
    };
    // Pixel size and weight of the widget and of all shown inside it; -1 where one differs.
    const auto shown = [](TControl* c) {
        const QFont outer = c->Widget()->font();
        for (QWidget* inner : c->Widget()->findChildren<QWidget*>())
            if (inner->isVisibleTo(c->Widget()) && inner->font().pixelSize() != outer.pixelSize()) return std::pair(-1, false);
        return std::pair(outer.pixelSize(), outer.bold());
    };
    const auto expected = [](TControl* c) {
        const QFont q = ToQFont(*c->Font());
        return std::pair(q.pixelSize(), q.bold());
    };
    for (const Maker& m : makers) {
        SCOPED_TRACE(m.name);
        TForm* form = CreateComponent<TForm>(Application);
        auto* panel = new TPanel(form);
        panel->SetParent(form);
        TControl* follower = m.make(form);
        TControl* own = m.make(form);
        TControl* early = m.make(form);
        own->SetParentFont(false);
        early->Font()->SetSize(14);  // set while it waits for a parent
        for (TControl* c : {follower, own, early}) c->SetParent(panel);
        for (TControl* c : {follower, own, early}) EXPECT_EQ(shown(c), expected(c));

        panel->Font()->SetSize(20);
        panel->Font()->SetStyle(TFontStyles{fsBold});
        EXPECT_EQ(follower->Font()->Size(), 20);
        EXPECT_NE(own->Font()->Size(), 20);
        EXPECT_EQ(early->Font()->Size(), 14);
        for (TControl* c : {follower, own, early}) EXPECT_EQ(shown(c), expected(c));

        own->Font()->SetSize(9);  // set once placed
        follower->SetParent(nullptr);  // back to waiting, keeping the font it had
        for (TControl* c : {follower, own, early}) EXPECT_EQ(shown(c), expected(c));
        EXPECT_EQ(shown(follower), std::pair(expected(follower).first, true));
        delete follower;
        form->Free();
    }
}

}  // namespace

// A decimal box without limits holds any value, and once shown its user can type any value;
// limits set later bound the box as they do from the start.
TEST(FloatSpinEdits, WithoutLimitsHoldAnyValue) {
    TForm* form = CreateComponent<TForm>(Application);
    form->SetPosition(poDesigned);
    form->SetBounds(50, 50, 260, 120);
    const auto make = [form](int top) {
        auto* spin = new TFloatSpinEdit(form);
        spin->SetParent(form);
        spin->SetTop(top);
        return spin;
    };
    const auto box = [](TFloatSpinEdit* spin) { return static_cast<QDoubleSpinBox*>(spin->Widget()); };
    TFloatSpinEdit* open = make(0);
    for (const double v : {-250.5, 1e12, 0.25}) {
        open->SetValue(v);
        EXPECT_EQ(box(open)->value(), v);
    }
    TFloatSpinEdit* fresh = make(30);
    TFloatSpinEdit* limited = make(60);
    limited->SetMinValue(1);
    limited->SetMaxValue(50);
    limited->SetValue(80);
    EXPECT_EQ(limited->Value(), 50);
    form->Show();
    EXPECT_EQ(box(fresh)->minimum(), -DBL_MAX);
    EXPECT_EQ(box(fresh)->maximum(), DBL_MAX);
    box(fresh)->setValue(12345.5);  // as typed
    EXPECT_EQ(fresh->Value(), 12345.5);
    EXPECT_EQ(box(limited)->maximum(), 50);
    limited->SetMinValue(0);
    limited->SetMaxValue(0);
    EXPECT_EQ(box(limited)->maximum(), DBL_MAX) << "a shown box takes the open range at once";
    limited->SetValue(-7);
    EXPECT_EQ(box(limited)->value(), -7) << "limits taken away open the range again";
    form->Free();
}
