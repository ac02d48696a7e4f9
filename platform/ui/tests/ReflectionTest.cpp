// Published properties of forms and controls go through the reflection both ways, by the
// class library's names and with its defaults, so the settings saver reaches
// "Component.Property" paths.
#include "platform/core/TypInfo.h"
#include "platform/ui/Application.h"
#include "platform/ui/CustomComboBox.h"
#include "platform/ui/CustomEdit.h"
#include "platform/ui/Form.h"
#include "platform/ui/SizeConstraints.h"
#include "platform/ui/Timer.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

namespace {

struct PropCase {
    const char* path;  // "Property" or "Component.Property" from the form
    Variant value;
    const char* readBack;  // as GetPropValue gives it (names for enumerations and sets)
};

void RoundTrip(TObject* root, const std::vector<PropCase>& cases) {
    for (const PropCase& c : cases) {
        SCOPED_TRACE(c.path);
        TPropPath p = FindPropPath(root, c.path);
        ASSERT_TRUE(p) << "no published property";
        SetPropValue(p.Instance, p.Prop, c.value);
        EXPECT_EQ(GetPropValue(p.Instance, p.Prop).AsString(), AnsiString(c.readBack));
    }
}

struct ReflectionFixture : ::testing::Test {
    void SetUp() override {
        form = CreateComponent<TForm>(Application);
        form->SetName("OptionsForm");
        edit = new TCustomEdit(form);
        edit->SetName("EditHost");
        edit->SetParent(form);
        combo = new TCustomComboBox(form);
        combo->SetName("ComboBoxWinState");
        combo->SetParent(form);
        panel = new TWinControl(form);
        panel->SetName("Panel1");
        panel->SetParent(form);
        timer = new TTimer(form);
        timer->SetName("FocusTimer");
    }
    void TearDown() override { form->Free(); }
    TForm* form = nullptr;
    TCustomEdit* edit = nullptr;
    TCustomComboBox* combo = nullptr;
    TWinControl* panel = nullptr;
    TTimer* timer = nullptr;
};

TEST_F(ReflectionFixture, FormPropertiesRoundTrip) {
    RoundTrip(form, {
        {"Left", 12, "12"},
        {"Top", 34, "34"},
        {"Width", 320, "320"},
        {"Height", 240, "240"},
        {"ClientWidth", 300, "300"},
        {"Caption", "Pictavo Options", "Pictavo Options"},
        {"Enabled", false, "False"},
        {"Hint", "Settings|All settings", "Settings|All settings"},
        {"Tag", 7, "7"},
        {"Color", int(clInfoBk), "-16777192"},
        {"BorderStyle", "bsDialog", "bsDialog"},
        {"BorderIcons", "[biSystemMenu]", "biSystemMenu"},
        {"FormStyle", "fsStayOnTop", "fsStayOnTop"},
        {"Position", "poMainFormCenter", "poMainFormCenter"},
        {"WindowState", "wsMaximized", "wsMaximized"},
        {"KeyPreview", true, "True"},
        {"AlphaBlend", true, "True"},
        {"AlphaBlendValue", 128, "128"},
        {"Font.Name", "Arial", "Arial"},
        {"Font.Style", "[fsBold]", "fsBold"},
        {"Constraints.MinWidth", 200, "200"},
    });
    EXPECT_EQ(form->Caption(), "Pictavo Options");
    EXPECT_EQ(form->Font()->Name(), "Arial");
}

TEST_F(ReflectionFixture, ControlPropertiesRoundTripByComponentPath) {
    RoundTrip(form, {
        {"EditHost.Text", "%y%m%d", "%y%m%d"},
        {"EditHost.MaxLength", 20, "20"},
        {"EditHost.ReadOnly", true, "True"},
        {"EditHost.TabStop", false, "False"},
        {"ComboBoxWinState.Style", "csDropDownList", "csDropDownList"},
        {"ComboBoxWinState.DropDownCount", 12, "12"},
        {"Panel1.Align", "alClient", "alClient"},
        {"Panel1.Anchors", "[akLeft,akBottom]", "akLeft,akBottom"},
        {"Panel1.Cursor", int(crHandPoint), "-21"},
        {"Panel1.ShowHint", true, "True"},
        {"Panel1.Visible", false, "False"},
        {"FocusTimer.Interval", 50, "50"},
        {"FocusTimer.Enabled", false, "False"},
    });
}

TEST_F(ReflectionFixture, ItemIndexFollowsTheItems) {
    combo->Items()->Add("normal");
    combo->Items()->Add("minimized");
    combo->Items()->Add("maximized");
    RoundTrip(form, {{"ComboBoxWinState.ItemIndex", 2, "2"}});
    EXPECT_EQ(combo->Text(), "maximized");
}

TEST_F(ReflectionFixture, DefaultsAreTheClassLibrarys) {
    struct DefaultCase {
        TObject* obj;
        const char* prop;
        int64_t value;
    };
    const DefaultCase cases[] = {
        {panel, "Visible", 1},          {panel, "Enabled", 1},   {panel, "Tag", 0},
        {panel, "Align", alNone},       {panel, "Cursor", crDefault}, {panel, "ParentFont", 1},
        {form, "Visible", 0},           {form, "Color", clBtnFace},   {form, "BorderStyle", bsSizeable},
        {form, "Position", poDefaultPosOnly}, {form, "Scaled", 1},    {timer, "Interval", 1000},
        {timer, "Enabled", 1},
    };
    for (const DefaultCase& c : cases) {
        SCOPED_TRACE(c.prop);
        const TPropInfo* p = GetPropInfo(c.obj, c.prop);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->HasDefault);
        EXPECT_EQ(p->Default, c.value);
    }
    // A fresh control holds its defaults.
    EXPECT_EQ(GetOrdProp(panel, "Visible"), 1);
    EXPECT_EQ(GetOrdProp(form, "Color"), clBtnFace);
    EXPECT_EQ(GetSetProp(panel, "Anchors"), "akLeft,akTop");
}

TEST_F(ReflectionFixture, EventsArePublished) {
    for (const char* name : {"OnClick", "OnMouseDown", "OnResize", "OnKeyDown", "OnEnter", "OnCreate", "OnClose",
                             "OnCloseQuery", "OnShow", "OnHide", "OnPaint", "OnActivate", "OnDestroy"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(PropType(form, name), tkMethod);
    }
    auto* onKey = GetMethodProp<TKeyEvent>(form, "OnKeyDown");
    ASSERT_NE(onKey, nullptr);
    EXPECT_EQ(onKey, &form->OnKeyDown);
}

}  // namespace
