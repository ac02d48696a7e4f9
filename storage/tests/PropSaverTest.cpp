#include "storage/tests/IniCapture.h"

#include "storage/rsEncryptor.h"
#include "storage/rsPropSaver.h"
#include "storage/rsStorage.h"

#include "platform/core/AppRegistry.h"
#include "platform/core/Collection.h"
#include "platform/core/Component.h"
#include "platform/core/Sets.h"
#include "platform/core/Strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// ---- small components with properties of every kind ---------------------------------------

enum TTestMode { tmOff, tmOn, tmAuto };
PICTAVO_ENUM_INFO(TTestMode, "tmOff", "tmOn", "tmAuto")
enum TTestStyle { tsBold, tsItalic, tsUnder };
PICTAVO_ENUM_INFO(TTestStyle, "tsBold", "tsItalic", "tsUnder")
using TTestStyles = Set<TTestStyle, tsBold, tsUnder>;
PICTAVO_SET_INFO(TTestStyles)

class TTestFont : public TPersistent {
    PICTAVO_CLASS(TTestFont)
public:
    int Size() const { return size_; }
    void SetSize(int v) { size_ = v; }

private:
    int size_ = 8;
};

class TTestEdit : public TComponent {
    PICTAVO_CLASS(TTestEdit)
public:
    explicit TTestEdit(TComponent* owner, const char* name = "") : TComponent(owner) { SetName(name); }
    ~TTestEdit() override {
        delete items_;
        delete font_;
    }
    AnsiString Text() const { return text_; }
    void SetText(const AnsiString& v) { text_ = v; }
    int Count() const { return count_; }
    void SetCount(int v) { count_ = v; }
    bool Checked() const { return checked_; }
    void SetChecked(bool v) { checked_ = v; }
    TTestMode Mode() const { return mode_; }
    void SetMode(TTestMode v) { mode_ = v; }
    double Ratio() const { return ratio_; }
    void SetRatio(double v) { ratio_ = v; }
    TTestStyles Styles() const { return styles_; }
    void SetStyles(TTestStyles v) { styles_ = v; }
    int64_t Big() const { return big_; }
    void SetBig(int64_t v) { big_ = v; }
    char Letter() const { return letter_; }
    void SetLetter(char v) { letter_ = v; }
    TStrings* Items() const { return items_; }
    TTestFont* Font() const { return font_; }
    void SetFont(TTestFont* v) { font_->SetSize(v->Size()); }
    TComponent* Link() const { return link_; }
    void SetLink(TComponent* v) { link_ = v; }
    Variant Any() const { return any_; }
    void SetAny(const Variant& v) { any_ = v; }

private:
    AnsiString text_ = "designed";
    int count_ = 0;
    bool checked_ = false;
    TTestMode mode_ = tmOff;
    double ratio_ = 0;
    TTestStyles styles_;
    int64_t big_ = 0;
    char letter_ = 'a';
    TStrings* items_ = new TStringList();
    TTestFont* font_ = new TTestFont();
    TComponent* link_ = nullptr;
    Variant any_;
};

class TTestColumn : public TCollectionItem {
    PICTAVO_CLASS(TTestColumn)
public:
    explicit TTestColumn(TCollection* c) : TCollectionItem(c) {}
    int Width() const { return width_; }
    void SetWidth(int v) { width_ = v; }

private:
    int width_ = 0;
};

class TTestGrid : public TComponent {
    PICTAVO_CLASS(TTestGrid)
public:
    explicit TTestGrid(TComponent* owner) : TComponent(owner) { SetName("Grid"); }
    ~TTestGrid() override { delete columns_; }
    TCollection* Columns() const { return columns_; }
    int Width(int i) const { return static_cast<TTestColumn*>(columns_->Items(i))->Width(); }

private:
    TCollection* columns_ = new TCollection(TTestColumn::StaticClassInfo());
};

enum TTestPosition { poDesigned, poDefault, poScreenCenter, poDesktopCenter };
PICTAVO_ENUM_INFO(TTestPosition, "poDesigned", "poDefault", "poScreenCenter", "poDesktopCenter")
enum TTestWindowState { wsNormal, wsMinimized, wsMaximized };
PICTAVO_ENUM_INFO(TTestWindowState, "wsNormal", "wsMinimized", "wsMaximized")
enum TTestFormStyle { fsNormal, fsMDIChild };
PICTAVO_ENUM_INFO(TTestFormStyle, "fsNormal", "fsMDIChild")

// A form as the placement code sees one: the class library's property and event names.
class TTestForm : public TComponent {
    PICTAVO_CLASS(TTestForm)
public:
    explicit TTestForm(const char* name) : TComponent(nullptr) { SetName(name); }
    int Left() const { return left_; }
    void SetLeft(int v) { left_ = v; }
    int Top() const { return top_; }
    void SetTop(int v) { top_ = v; }
    int Width() const { return width_; }
    void SetWidth(int v) { width_ = v; }
    int Height() const { return height_; }
    void SetHeight(int v) { height_ = v; }
    bool Visible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v; }
    TTestPosition Position() const { return position_; }
    void SetPosition(TTestPosition v) { position_ = v; }
    TTestWindowState WindowState() const { return state_; }
    void SetWindowState(TTestWindowState v) { state_ = v; }
    TTestFormStyle FormStyle() const { return style_; }
    void SetFormStyle(TTestFormStyle v) { style_ = v; }
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TrsCloseQueryEvent OnCloseQuery;

private:
    int left_ = 1, top_ = 2, width_ = 300, height_ = 200;
    bool visible_ = true;
    TTestPosition position_ = poDesigned;
    TTestWindowState state_ = wsNormal;
    TTestFormStyle style_ = fsNormal;
};

PICTAVO_BEGIN_PROPS(TTestFont, TPersistent)
    PICTAVO_PROP(Size)
PICTAVO_END_PROPS

PICTAVO_BEGIN_PROPS(TTestEdit, TComponent)
    PICTAVO_PROP(Text)
    PICTAVO_PROP(Count)
    PICTAVO_PROP(Checked)
    PICTAVO_PROP(Mode)
    PICTAVO_PROP(Ratio)
    PICTAVO_PROP(Styles)
    PICTAVO_PROP(Big)
    PICTAVO_PROP(Letter)
    PICTAVO_PROP_READONLY(Items)
    PICTAVO_PROP(Font)
    PICTAVO_PROP(Link)
    PICTAVO_PROP(Any)
PICTAVO_END_PROPS

PICTAVO_BEGIN_PROPS(TTestColumn, TCollectionItem)
    PICTAVO_PROP(Width)
PICTAVO_END_PROPS

PICTAVO_BEGIN_PROPS(TTestGrid, TComponent)
    PICTAVO_PROP_READONLY(Columns)
PICTAVO_END_PROPS

PICTAVO_BEGIN_PROPS(TTestForm, TComponent)
    PICTAVO_PROP(Left)
    PICTAVO_PROP(Top)
    PICTAVO_PROP(Width)
    PICTAVO_PROP(Height)
    PICTAVO_PROP(Visible)
    PICTAVO_PROP(Position)
    PICTAVO_PROP(WindowState)
    PICTAVO_PROP(FormStyle)
    PICTAVO_EVENT(OnShow)
    PICTAVO_EVENT(OnHide)
    PICTAVO_EVENT(OnCloseQuery)
PICTAVO_END_PROPS

// The application as far as the saver asks: which components are forms, and their placements.
class FakeApp : public TCoreApplicationServices {
public:
    bool IsForm(const TComponent* c) const override {
        return std::find(forms.begin(), forms.end(), c) != forms.end();
    }
    int FormCount() const override { return int(forms.size()); }
    TComponent* Forms(int i) const override { return forms[size_t(i)]; }
    TComponent* MainForm() const override { return forms.empty() ? nullptr : forms.front(); }
    bool IsMinimized() const override { return minimized; }
    bool GetWindowPlacement(const TComponent* form, TWindowPlacementData& wp) const override {
        auto it = placements.find(form);
        if (it == placements.end()) return false;
        wp = it->second;
        return true;
    }
    bool SetWindowPlacement(TComponent* form, const TWindowPlacementData& wp) override {
        placements[form] = wp;
        ++applied;
        return true;
    }
    void RefreshForm(TComponent*) override { ++refreshed; }
    bool HandleException(TObject*) override {
        ++handled;
        return true;
    }

    std::vector<TComponent*> forms;
    bool minimized = false;
    std::map<const TComponent*, TWindowPlacementData> placements;
    int applied = 0, refreshed = 0, handled = 0;
};

TWindowPlacementData Placement(std::initializer_list<int> v) {
    const int* p = v.begin();
    return TWindowPlacementData{p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9]};
}

std::string Text(const TWindowPlacementData& wp) {
    return std::to_string(wp.Flags) + "," + std::to_string(wp.ShowCmd) + "," + std::to_string(wp.MinX) + "," +
           std::to_string(wp.MinY) + "," + std::to_string(wp.MaxX) + "," + std::to_string(wp.MaxY) + "," +
           std::to_string(wp.NormalLeft) + "," + std::to_string(wp.NormalTop) + "," + std::to_string(wp.NormalRight) +
           "," + std::to_string(wp.NormalBottom);
}

class Saver : public ::testing::Test {
protected:
    void SetUp() override {
        FormatSettings = TFormatSettings();
        previous = SetApplicationServices(&app);
        form = new TTestForm("MainForm");
        other = new TTestForm("OtherForm");
        app.forms = {form, other};
        edit = new TTestEdit(form, "NameEdit");
        grid = new TTestGrid(form);
        target = new TTestEdit(other, "Target");
        saver = new TrsPropSaver(form);
        saver->SetName("rsPropSaver1");
        saver->SetRootSection("MainForm.rsPropSaver1");
        saver->SetOptions(TrsPropSaverOptions{poStoreDefValues});
        saver->SetStorage(&store);
        store.SetStorageData(&ini);
    }
    void TearDown() override {
        form->Free();
        other->Free();
        SetApplicationServices(previous == &app ? nullptr : previous);
    }
    void Entries(std::initializer_list<const char*> lines) {
        saver->Properties()->Clear();
        for (const char* l : lines) saver->Properties()->Add(l);
    }
    std::string SavedFile() {
        saver->SaveValues();
        store.Save();
        return ini.text;
    }
    void LoadFile(const std::string& text) {
        ini.text = text;
        store.Load();
        saver->LoadValues();
    }

    FakeApp app;
    IApplicationServices* previous = nullptr;
    CapturingIni ini{nullptr};
    TrsStorage store{nullptr};
    TTestForm* form = nullptr;
    TTestForm* other = nullptr;
    TTestEdit* edit = nullptr;
    TTestEdit* target = nullptr;
    TTestGrid* grid = nullptr;
    TrsPropSaver* saver = nullptr;
};

// ---- values of every kind -------------------------------------------------------------------

TEST_F(Saver, StoresEveryKindOfPropertyAndRestoresIt) {
    Entries({"NameEdit.Text", "NameEdit.Count", "NameEdit.Checked", "NameEdit.Mode", "NameEdit.Ratio", "NameEdit.Styles",
             "NameEdit.Big", "NameEdit.Letter", "NameEdit.Items", "NameEdit.Font.Size", "NameEdit.Link", "NameEdit.Any",
             "Grid.Columns.Width"});
    edit->SetText("shot");
    edit->SetCount(42);
    edit->SetChecked(true);
    edit->SetMode(tmAuto);
    edit->SetRatio(0.5);
    edit->SetStyles(TTestStyles{tsBold, tsUnder});
    edit->SetBig(10000000000LL);
    edit->SetLetter('x');
    edit->Items()->SetText("a\r\nb\r\n");
    edit->Font()->SetSize(12);
    edit->SetLink(target);
    edit->SetAny(Variant(2.5));
    grid->Columns()->Add();
    grid->Columns()->Add();
    static_cast<TTestColumn*>(grid->Columns()->Items(0))->SetWidth(50);
    static_cast<TTestColumn*>(grid->Columns()->Items(1))->SetWidth(60);

    const std::string file = SavedFile();
    EXPECT_EQ(file,
              "[MainForm.rsPropSaver1]\r\n"
              "Grid.Columns.Width=\"\"50,60\"\"\r\n"
              "NameEdit.Any=2.5\r\n"
              "NameEdit.Big=10000000000\r\n"
              "NameEdit.Checked=\"True\"\r\n"
              "NameEdit.Count=42\r\n"
              "NameEdit.Font.Size=12\r\n"
              "NameEdit.Items=text:\"a$0D$0Ab$0D$0A\"\r\n"
              "NameEdit.Letter=120\r\n"
              "NameEdit.Link=\"OtherForm.Target\"\r\n"
              "NameEdit.Mode=\"tmAuto\"\r\n"
              "NameEdit.Ratio=0.5\r\n"
              "NameEdit.Styles=\"[tsBold,tsUnder]\"\r\n"
              "NameEdit.Text=\"shot\"\r\n"
              "\r\n");

    // Back into a form whose controls hold other values.
    edit->SetText("");
    edit->SetCount(0);
    edit->SetChecked(false);
    edit->SetMode(tmOff);
    edit->SetRatio(0);
    edit->SetStyles(TTestStyles());
    edit->SetBig(0);
    edit->SetLetter('a');
    edit->Items()->Clear();
    edit->Font()->SetSize(8);
    edit->SetLink(nullptr);
    edit->SetAny(Variant());
    grid->Columns()->Clear();
    LoadFile(file);
    EXPECT_EQ(edit->Text(), "shot");
    EXPECT_EQ(edit->Count(), 42);
    EXPECT_TRUE(edit->Checked());
    EXPECT_EQ(edit->Mode(), tmAuto);
    EXPECT_DOUBLE_EQ(edit->Ratio(), 0.5);
    EXPECT_EQ(edit->Styles(), (TTestStyles{tsBold, tsUnder}));
    EXPECT_EQ(edit->Big(), 10000000000LL);
    EXPECT_EQ(edit->Letter(), 'x');
    EXPECT_EQ(edit->Items()->Text(), "a\r\nb\r\n");
    EXPECT_EQ(edit->Font()->Size(), 12);
    EXPECT_EQ(edit->Link(), target);
    EXPECT_DOUBLE_EQ(edit->Any().AsDouble(), 2.5);
    ASSERT_EQ(grid->Columns()->Count(), 2);
    EXPECT_EQ(grid->Width(1), 60);
    EXPECT_TRUE(saver->SkippedKeys()->Count() == 0);
    EXPECT_EQ(store.RootSection(), "MainForm.rsPropSaver1");
}

TEST_F(Saver, EntryLettersDecideWhatLoadsAndWhatSaves) {
    Entries({"NameEdit.Text,\"\",\"LoadOnly\",EPR", "NameEdit.Count,\"\",\"SaveOnly\",EPW",
             "NameEdit.Ratio,\"\",\"Disabled\",XPD", "Anything,\"\",\"Var\",EVD", "NameEdit.Big,\"\",\"Odd\",EQD"});
    LoadFile("[MainForm.rsPropSaver1]\r\nLoadOnly=\"stored\"\r\nSaveOnly=99\r\nDisabled=9.5\r\nVar=1\r\nOdd=5\r\n");
    EXPECT_EQ(edit->Text(), "stored");
    EXPECT_EQ(edit->Count(), 0);
    EXPECT_DOUBLE_EQ(edit->Ratio(), 0);
    EXPECT_EQ(edit->Big(), 0);  // an unknown letter leaves the entry alone

    edit->SetText("changed");
    edit->SetCount(7);
    EXPECT_EQ(SavedFile(), "[MainForm.rsPropSaver1]\r\nLoadOnly=\"stored\"\r\nOdd=5\r\nSaveOnly=7\r\n\r\n");
}

TEST_F(Saver, DefaultsDecideWhatIsWorthStoring) {
    auto* edit2 = new TTestEdit(form, "Edit2");
    Entries({"NameEdit.Checked", "NameEdit.Text", "NameEdit.Count,\"0\",\"\",", "Edit2.Text,\"true\",\"\","});
    saver->SetOptions(TrsPropSaverOptions());
    edit->SetText("");
    edit2->SetText("TRUE");
    LoadFile("[MainForm.rsPropSaver1]\r\nNameEdit.Text=\"old\"\r\nNameEdit.Count=5\r\n");
    edit->SetText("");
    edit->SetCount(0);
    edit2->SetText("TRUE");
    EXPECT_EQ(SavedFile(), "[MainForm.rsPropSaver1]\r\nNameEdit.Checked=\"False\"\r\n\r\n");

    saver->SetOptions(TrsPropSaverOptions{poStoreDefValues});
    EXPECT_EQ(SavedFile(),
              "[MainForm.rsPropSaver1]\r\nEdit2.Text=\"TRUE\"\r\nNameEdit.Checked=\"False\"\r\nNameEdit.Count=0\r\n"
              "NameEdit.Text=\r\n\r\n");
}

TEST_F(Saver, MissingKeysLoadTheirDefaultOrNothing) {
    Entries({"NameEdit.Count,\"-1\",\"\",", "NameEdit.Text"});
    edit->SetCount(3);
    LoadFile("");
    EXPECT_EQ(edit->Count(), -1);
    EXPECT_EQ(edit->Text(), "designed");
    EXPECT_TRUE(store.SectionExist("\\MainForm.rsPropSaver1"));  // created though the file had none
    EXPECT_EQ(store.RootSection(), "MainForm.rsPropSaver1");
}

TEST_F(Saver, UserEntriesGoThroughTheFormsHandlers) {
    Entries({"UserMainLeft,\"\",\"UserMainLeft\",EUD", "SaveAsClearMetaDataFlag,\"0\",\"SaveAsClearMetaDataFlag\",EUD"});
    std::map<std::string, std::string> received;
    saver->OnSetUserProperty = TrsUserPropertyEvent::FromFunction(
        [&](TObject*, const AnsiString& name, Variant& v) { received[name.str()] = VarToStr(v).str(); });
    saver->OnGetUserProperty = TrsUserPropertyEvent::FromFunction([&](TObject*, const AnsiString& name, Variant& v) {
        if (name == "SaveAsClearMetaDataFlag") v = Variant(true);  // UserMainLeft: left unassigned
    });
    LoadFile("[MainForm.rsPropSaver1]\r\nUserMainLeft=12\r\n");
    EXPECT_EQ(received["UserMainLeft"], "12");
    EXPECT_EQ(received["SaveAsClearMetaDataFlag"], "0");

    EXPECT_EQ(SavedFile(), "[MainForm.rsPropSaver1]\r\nSaveAsClearMetaDataFlag=True\r\nUserMainLeft=\r\n\r\n");
    saver->SetOptions(TrsPropSaverOptions());
    EXPECT_EQ(SavedFile(), "[MainForm.rsPropSaver1]\r\nSaveAsClearMetaDataFlag=True\r\n\r\n");
}

TEST_F(Saver, CollectionsTakeTheirItemCountFromTheText) {
    Entries({"Grid.Columns.Width"});
    LoadFile("[MainForm.rsPropSaver1]\r\nGrid.Columns.Width=\"\"10,20,30\"\"\r\n");
    ASSERT_EQ(grid->Columns()->Count(), 3);
    EXPECT_EQ(grid->Width(2), 30);
    LoadFile("[MainForm.rsPropSaver1]\r\nGrid.Columns.Width=\"\"5\"\"\r\n");
    ASSERT_EQ(grid->Columns()->Count(), 1);
    EXPECT_EQ(grid->Width(0), 5);

    grid->Columns()->Add();
    saver->SetOptions(TrsPropSaverOptions{poStoreDefValues, poNotRestoreCollectionItemsCount});
    LoadFile("[MainForm.rsPropSaver1]\r\nGrid.Columns.Width=\"\"7,8,9\"\"\r\n");
    ASSERT_EQ(grid->Columns()->Count(), 2);
    EXPECT_EQ(grid->Width(1), 8);
    LoadFile("[MainForm.rsPropSaver1]\r\nGrid.Columns.Width=\r\n");
    EXPECT_EQ(grid->Columns()->Count(), 2);

    saver->SetOptions(TrsPropSaverOptions{poStoreDefValues});
    LoadFile("[MainForm.rsPropSaver1]\r\nGrid.Columns.Width=\r\n");
    EXPECT_EQ(grid->Columns()->Count(), 0);
    EXPECT_EQ(SavedFile(), "[MainForm.rsPropSaver1]\r\nGrid.Columns.Width=\r\n\r\n");
}

TEST_F(Saver, UnknownNamesLeavePropertiesAlone) {
    Entries({"NameEdit.Mode", "NameEdit.Styles", "NameEdit.Link"});
    edit->SetMode(tmOn);
    edit->SetLink(grid);
    LoadFile("[MainForm.rsPropSaver1]\r\nNameEdit.Mode=\"tmNope\"\r\nNameEdit.Styles=\"[tsBold,tsNope]\"\r\n"
             "NameEdit.Link=\"Nobody\"\r\n");
    EXPECT_EQ(edit->Mode(), tmOn);
    EXPECT_EQ(edit->Styles(), TTestStyles{tsBold});
    EXPECT_EQ(edit->Link(), grid);
    edit->SetLink(nullptr);
    LoadFile("[MainForm.rsPropSaver1]\r\nNameEdit.Styles=2\r\nNameEdit.Link=\"Grid\"\r\n");
    EXPECT_EQ(edit->Styles(), TTestStyles{tsItalic});  // an integer is the mask itself
    EXPECT_EQ(edit->Link(), grid);
}

TEST_F(Saver, PathsThatDoNotResolveLoadNothingAndLoseTheirKey) {
    Entries({"Missing.Text", "NameEdit.Nothing"});
    LoadFile("[MainForm.rsPropSaver1]\r\nMissing.Text=\"x\"\r\nNameEdit.Nothing=1\r\n");
    EXPECT_EQ(SavedFile(), "");
}

TEST_F(Saver, AValueThatDoesNotConvertIsSkippedAndTheRestLoads) {
    Entries({"NameEdit.Count", "NameEdit.Ratio", "NameEdit.Text"});
    int afterLoad = 0;
    saver->OnAfterLoad = TNotifyEvent::FromFunction([&](TObject*) { ++afterLoad; });
    saver->SetOptions(TrsPropSaverOptions{poStoreDefValues, poStoreFormPlacement});
    app.placements[form] = Placement({0, 1, 0, 0, 0, 0, 10, 10, 110, 110});
    LoadFile("[MainForm.rsPropSaver1]\r\nFormPlacement=\"0,1,x,0,0,0,10,10,110,110\"\r\nNameEdit.Count=\"abc\"\r\n"
             "NameEdit.Ratio=point:1,2\r\nNameEdit.Text=\"ok\"\r\n");
    EXPECT_EQ(edit->Text(), "ok");
    EXPECT_EQ(edit->Count(), 0);
    EXPECT_EQ(afterLoad, 1);
    ASSERT_EQ(saver->SkippedKeys()->Count(), 3);
    EXPECT_EQ(saver->SkippedKeys()->Names(0), "NameEdit.Count");
    EXPECT_EQ(saver->SkippedKeys()->Names(1), "NameEdit.Ratio");
    EXPECT_EQ(saver->SkippedKeys()->ValueFromIndex(1),
              "TrsStorage get key value error: Can't read value of key \"\\MainForm.rsPropSaver1\\NameEdit.Ratio\" as "
              "float type.");
    EXPECT_EQ(saver->SkippedKeys()->Names(2), "FormPlacement");
    EXPECT_EQ(app.applied, 0);
}

// ---- window placement -----------------------------------------------------------------------

TEST_F(Saver, PlacementTextIsTheSystemsRecord) {
    app.placements[form] = Placement({0, 1, 10, 20, 30, 40, 100, 200, 500, 600});
    EXPECT_EQ(saver->GetFormPlacement(), "0,1,10,20,30,40,100,200,500,600");
    app.minimized = true;  // the main form of a minimised application counts as minimised
    EXPECT_EQ(saver->GetFormPlacement(), "0,2,10,20,30,40,100,200,500,600");
    app.placements[other] = Placement({0, 1, 0, 0, 0, 0, 0, 0, 10, 10});
    other->SetFormStyle(fsMDIChild);
    other->SetWindowState(wsMinimized);
    auto* otherSaver = new TrsPropSaver(other);
    EXPECT_EQ(otherSaver->GetFormPlacement(), "1,1,0,0,0,0,0,0,10,10");

    auto* loose = new TrsPropSaver(nullptr);
    EXPECT_EQ(loose->GetFormPlacement(), "");
    loose->SetFormPlacement("0,1,0,0,0,0,0,0,10,10");
    EXPECT_EQ(app.applied, 0);
    loose->Free();
}

TEST_F(Saver, PlacementIsAppliedByItsParts) {
    struct Case {
        const char* name;
        TrsPropSaverFormPlacements parts;
        bool visible;
        TTestPosition position;
        const char* text;
        std::string applied;
        TTestWindowState state;
        TTestPosition positionAfter;
    } cases[] = {
        {"everything", {pfpPlacement, pfpSize, pfpState}, true, poScreenCenter, "0,3,1,2,3,4,100,200,500,600",
         "0,1,1,2,3,4,100,200,500,600", wsMaximized, poDesigned},
        {"size only", {pfpSize}, true, poDesktopCenter, "0,1,0,0,0,0,100,200,500,600", "0,1,0,0,0,0,1,2,401,402",
         wsNormal, poDesigned},
        {"place only", {pfpPlacement}, true, poDefault, "0,1,0,0,0,0,100,200,500,600", "0,1,0,0,0,0,100,200,400,400",
         wsNormal, poDefault},
        {"hidden form", {pfpPlacement, pfpSize}, false, poDesigned, "0,1,0,0,0,0,5,5,50,50", "0,0,0,0,0,0,5,5,50,50",
         wsNormal, poDesigned},
        {"minimised", {pfpPlacement, pfpSize, pfpState}, true, poDesigned, "0,2,0,0,0,0,5,5,50,50",
         "0,1,0,0,0,0,5,5,50,50", wsMinimized, poDesigned},
        {"minimised shown 7", {pfpState}, true, poDesigned, "0,7,0,0,0,0,5,5,50,50", "0,1,0,0,0,0,1,2,301,202",
         wsMinimized, poDesigned},
    };
    for (const Case& c : cases) {
        app.placements[form] = Placement({0, 1, 0, 0, 0, 0, 0, 0, 0, 0});
        form->SetVisible(c.visible);
        form->SetPosition(c.position);
        form->SetWindowState(wsNormal);
        saver->SetFormPlacementOptions(c.parts);
        saver->SetFormPlacement(c.text);
        EXPECT_EQ(Text(app.placements[form]), c.applied) << c.name;
        EXPECT_EQ(form->WindowState(), c.state) << c.name;
        EXPECT_EQ(form->Position(), c.positionAfter) << c.name;
    }
    EXPECT_EQ(app.refreshed, 6);

    saver->SetOptions(TrsPropSaverOptions{poStoreFormPlacement, poNotRestoreMinimizedFormPlacement});
    saver->SetFormPlacement("0,2,0,0,0,0,5,5,50,50");
    EXPECT_EQ(form->WindowState(), wsNormal);

    const int applied = app.applied;
    saver->SetFormPlacement("0,1,0,0,0,0,5,5,50");  // nine parts
    saver->SetFormPlacement("");
    EXPECT_EQ(app.applied, applied);
    EXPECT_THROW(saver->SetFormPlacement("0,1,0,0,0,0,5,5,50,x"), EConvertError);
}

TEST_F(Saver, PlacementTravelsThroughTheStore) {
    saver->SetOptions(TrsPropSaverOptions{poStoreFormPlacement});
    app.placements[form] = Placement({0, 1, 0, 0, 0, 0, 10, 20, 30, 40});
    EXPECT_EQ(SavedFile(), "[MainForm.rsPropSaver1]\r\nFormPlacement=\"0,1,0,0,0,0,10,20,30,40\"\r\n\r\n");
    app.placements[form] = Placement({0, 1, 0, 0, 0, 0, 0, 0, 0, 0});
    saver->LoadValues();
    EXPECT_EQ(Text(app.placements[form]), "0,1,0,0,0,0,10,20,30,40");
}

TEST_F(Saver, SaversOfOneSectionShareTheirKeys) {
    auto* uploader = new TTestForm("UploaderForm");
    auto* vidcap = new TTestForm("VidCapForm");
    app.forms.push_back(uploader);
    app.forms.push_back(vidcap);
    TrsPropSaver* savers[2] = {new TrsPropSaver(vidcap), new TrsPropSaver(uploader)};
    for (TrsPropSaver* s : savers) {
        s->SetStorage(&store);
        s->SetRootSection("SpliceForm.rsPropSaver");
        s->SetOptions(TrsPropSaverOptions{poStoreFormPlacement});
        s->SetFormPlacementOptions(TrsPropSaverFormPlacements{pfpPlacement, pfpSize});
    }
    app.placements[vidcap] = Placement({0, 1, 0, 0, 0, 0, 1, 1, 2, 2});
    app.placements[uploader] = Placement({0, 1, 0, 0, 0, 0, 5, 5, 9, 9});
    savers[0]->SaveValues();
    savers[1]->SaveValues();  // saved last: its placement is the one kept
    savers[0]->LoadValues();
    EXPECT_EQ(Text(app.placements[vidcap]), "0,1,0,0,0,0,5,5,9,9");
    uploader->Free();
    vidcap->Free();
}

// ---- entries, look-ups and options -----------------------------------------------------------

TEST(PropertyEntry, ParsesAndWritesBackTheEntryText) {
    struct Case {
        const char* text;
        const char* name;
        const char* def;
        const char* key;
        bool enabled;
        TrsPropertyType type;
        TrsPropertyState state;
        bool encrypt;
        const char* written;
    } cases[] = {
        {"NameEdit.Text", "NameEdit.Text", "", "", true, ptPublished, psNormal, false, "NameEdit.Text"},
        {"UserMainLeft,\"\",\"UserMainLeft\",EUD", "UserMainLeft", "", "UserMainLeft", true, ptUser, psNormal, false,
         "UserMainLeft,\"\",\"UserMainLeft\",EUD"},
        {"SaveAsClearMetaDataFlag,\"0\",\"SaveAsClearMetaDataFlag\",EUD", "SaveAsClearMetaDataFlag", "0",
         "SaveAsClearMetaDataFlag", true, ptUser, psNormal, false,
         "SaveAsClearMetaDataFlag,\"0\",\"SaveAsClearMetaDataFlag\",EUD"},
        {"Pass,\"\",\"Key\",EPWC", "Pass", "", "Key", true, ptPublished, psWrite, true, "Pass,\"\",\"Key\",EPWC"},
        {"X,\"a,b\",\"K\",DCR", "X", "a,b", "K", false, ptCustom, psRead, false, "X,\"a,b\",\"K\",DCR"},
        {"Edit.Count,\"-1\",\"\",", "Edit.Count", "-1", "", true, ptPublished, psNormal, false, "Edit.Count,\"-1\",\"\","},
        {"Edit.Count,\"5\",", "Edit.Count", "5", "", true, ptPublished, psNormal, false, "Edit.Count,\"5\",\"\","},
    };
    TrsProperty p;
    for (const Case& c : cases) {
        p.SetAsString(c.text);
        EXPECT_EQ(p.Name, c.name) << c.text;
        EXPECT_EQ(p.Default, c.def) << c.text;
        EXPECT_EQ(p.NameInData, c.key) << c.text;
        EXPECT_EQ(p.Enabled, c.enabled) << c.text;
        EXPECT_EQ(p.Type, c.type) << c.text;
        EXPECT_EQ(p.State, c.state) << c.text;
        EXPECT_EQ(p.Encrypt, c.encrypt) << c.text;
        EXPECT_TRUE(p.Valid) << c.text;
        EXPECT_EQ(p.GetAsString(), c.written) << c.text;
    }
    p.SetAsString("Edit.Count,\"\",\"\",EZD");
    EXPECT_FALSE(p.Valid);
    p.SetAsString("Edit.Count");  // nothing of the entry before stays
    EXPECT_TRUE(p.Valid);
}

TEST_F(Saver, FindsComponentsAcrossFormsAndPaths) {
    EXPECT_EQ(saver->rsFindGlobalComponent("NameEdit"), edit);
    EXPECT_EQ(saver->rsFindGlobalComponent("OtherForm.Target"), target);
    EXPECT_EQ(saver->rsFindGlobalComponent("otherform.Target"), nullptr);  // form names match exactly
    EXPECT_EQ(saver->rsFindGlobalComponent("OtherForm.Nothing"), nullptr);

    TObject* obj = nullptr;
    AnsiString path = "NameEdit.Font.Size";
    ASSERT_TRUE(saver->FindInstance(obj, path));
    EXPECT_EQ(obj, edit->Font());
    EXPECT_EQ(path, "Size");
    path = "Grid.Columns.Width";
    ASSERT_TRUE(saver->FindInstance(obj, path));
    EXPECT_EQ(obj, grid->Columns());
    EXPECT_EQ(path, "Width");
    path = "NameEdit";
    ASSERT_TRUE(saver->FindInstance(obj, path));
    EXPECT_EQ(obj, edit);
    EXPECT_EQ(path, "");
    path = "Nobody.Text";
    EXPECT_FALSE(saver->FindInstance(obj, path));

    EXPECT_EQ(TrsPropSaver::rsStringParamsCount(""), 0);
    EXPECT_EQ(TrsPropSaver::rsStringParamsCount("a,,b"), 3);
    EXPECT_EQ(TrsPropSaver::rsStringParams("a,,b", 2), "b");
    EXPECT_EQ(TrsPropSaver::rsStringParams("a,,b", 1), "");
    EXPECT_EQ(TrsPropSaver::rsStringParams("a,,b", 3), "");
}

TEST_F(Saver, PublishedPropertiesByPathAndValuesByName) {
    Variant v;
    EXPECT_TRUE(saver->SetPublishProperty("NameEdit.Count", Variant(9)));
    EXPECT_TRUE(saver->GetPublishProperty("NameEdit.Count", v));
    EXPECT_EQ(v.AsInteger(), 9);
    EXPECT_FALSE(saver->GetPublishProperty("NameEdit.Missing", v));

    Entries({"NameEdit.Count,\"3\",\"CountKey\","});
    EXPECT_EQ(VarToStr(saver->GetValue("countkey")), "3");
    EXPECT_TRUE(VarIsEmpty(saver->GetValue("Unknown")));
    saver->SetValue("CountKey", Variant(4));
    EXPECT_EQ(store.ReadInteger("\\MainForm.rsPropSaver1\\CountKey", 0), 4);
    EXPECT_EQ(saver->GetValue("CountKey").AsInteger(), 4);

    // A handler may answer for a property, or veto writing it.
    saver->OnGetProperty = TrsPropertyEvent::FromFunction(
        [](TObject*, TObject*, const AnsiString& prop, Variant& value, bool& allow) {
            if (prop == "Text") {
                value = Variant("from handler");
                allow = false;
            }
        });
    saver->OnSetProperty = TrsPropertyEvent::FromFunction(
        [](TObject*, TObject*, const AnsiString& prop, Variant&, bool& allow) { allow = prop != "Count"; });
    EXPECT_TRUE(saver->GetPublishProperty("NameEdit.Text", v));
    EXPECT_EQ(VarToStr(v), "from handler");
    saver->SetPublishProperty("NameEdit.Count", Variant(1));
    EXPECT_EQ(edit->Count(), 9);
}

TEST_F(Saver, OptionsSwitchThePlacementPartsTogether) {
    saver->SetOptions(TrsPropSaverOptions{poStoreFormPlacement});
    EXPECT_EQ(saver->FormPlacementOptions(), (TrsPropSaverFormPlacements{pfpPlacement, pfpSize, pfpState}));
    saver->SetOptions(TrsPropSaverOptions());
    EXPECT_TRUE(saver->FormPlacementOptions().Empty());
    saver->SetFormPlacementOptions(TrsPropSaverFormPlacements{pfpSize});
    EXPECT_TRUE(saver->Options().Contains(poStoreFormPlacement));
    saver->SetFormPlacementOptions(TrsPropSaverFormPlacements());
    EXPECT_FALSE(saver->Options().Contains(poStoreFormPlacement));
}

TEST_F(Saver, EncryptLetterListsTheKeyForTheStoresEncryptor) {
    TrsEncryptor crypt(nullptr);
    store.SetEncryptor(&crypt);
    Entries({"NameEdit.Text,\"\",\"Password\",EPDC"});
    saver->SetOptions(TrsPropSaverOptions{poStoreDefValues, poStoreFormPlacement, poEncryptFormPlacement});
    saver->SaveValues();
    saver->SaveValues();
    ASSERT_EQ(crypt.EncryptKeys()->Count(), 2);
    EXPECT_EQ(crypt.EncryptKeys()->Strings(0), "\\MainForm.rsPropSaver1\\Password");
    EXPECT_EQ(crypt.EncryptKeys()->Strings(1), "\\MainForm.rsPropSaver1\\FormPlacement");
    store.SetEncryptor(nullptr);
}

TEST_F(Saver, AutomaticLoadAndSaveRideOnTheFormsEvents) {
    Entries({"NameEdit.Text"});
    store.WriteString("\\MainForm.rsPropSaver1\\NameEdit.Text", "loaded");
    std::vector<std::string> calls;
    form->OnShow = TNotifyEvent::FromFunction([&](TObject*) { calls.push_back("show:" + edit->Text().str()); });
    form->OnCloseQuery = TrsCloseQueryEvent::FromFunction([&](TObject*, bool& can) {
        calls.push_back("closequery");
        can = !calls.empty() && calls.size() > 2;
    });
    const TNotifyEvent ownShow = form->OnShow;
    saver->SetWhenLoad(wlOnShow);
    saver->SetWhenSave(wsOnClose);
    form->OnShow(form);
    EXPECT_EQ(calls, (std::vector<std::string>{"show:loaded"}));  // loaded before the form's own handler

    app.placements[form] = Placement({0, 1, 0, 0, 0, 0, 0, 0, 1, 1});  // the form has a window
    edit->SetText("edited");
    bool can = true;
    form->OnCloseQuery(form, can);  // refused: nothing saved
    EXPECT_EQ(store.ReadString("\\MainForm.rsPropSaver1\\NameEdit.Text", ""), "loaded");
    form->OnCloseQuery(form, can);
    EXPECT_TRUE(can);
    EXPECT_EQ(store.ReadString("\\MainForm.rsPropSaver1\\NameEdit.Text", ""), "edited");

    saver->SetWhenLoad(wlManual);
    EXPECT_TRUE(form->OnShow == ownShow);
    saver->Free();
    form->OnCloseQuery(form, can);  // the form's own handler is back
    EXPECT_EQ(calls.back(), "closequery");
}

}  // namespace
