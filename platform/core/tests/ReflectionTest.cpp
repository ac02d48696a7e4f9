#include "platform/core/Collection.h"
#include "platform/core/Component.h"
#include "platform/core/Sets.h"
#include "platform/core/TypInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

enum TTestAlign { taNone, taTop, taClient };
PICTAVO_ENUM_INFO(TTestAlign, "taNone", "taTop", "taClient")

enum TTestStyle { tsBold, tsItalic, tsUnderline, tsStrikeOut };
PICTAVO_ENUM_INFO(TTestStyle, "tsBold", "tsItalic", "tsUnderline", "tsStrikeOut")
using TTestStyles = Set<TTestStyle, tsBold, tsStrikeOut>;
PICTAVO_SET_INFO(TTestStyles)

// A sub-object published as a class property, copied through Assign.
class TTestFont : public TPersistent {
    PICTAVO_CLASS(TTestFont)
public:
    AnsiString Name() const { return name_; }
    void SetName(const AnsiString& v) { name_ = v; }
    int Size() const { return size_; }
    void SetSize(int v) { size_ = v; }
    void Assign(TPersistent* Source) override {
        if (auto* f = dynamic_cast<TTestFont*>(Source)) {
            name_ = f->name_;
            size_ = f->size_;
            return;
        }
        TPersistent::Assign(Source);
    }

private:
    AnsiString name_ = "Tahoma";
    int size_ = 8;
};

PICTAVO_BEGIN_PROPS(TTestFont, TPersistent)
    PICTAVO_PROP(Name)
    PICTAVO_PROP_DEFAULT(Size, 8)
PICTAVO_END_PROPS

class TTestColumn : public TCollectionItem {
    PICTAVO_CLASS(TTestColumn)
public:
    explicit TTestColumn(TCollection* c) : TCollectionItem(c) {}
    int Width() const { return width_; }
    void SetWidth(int v) { width_ = v; }

private:
    int width_ = 50;
};

PICTAVO_BEGIN_PROPS(TTestColumn, TCollectionItem)
    PICTAVO_PROP(Width)
PICTAVO_END_PROPS

// Publishes one property of every kind the settings code reads and writes.
class TTestWidget : public TComponent {
    PICTAVO_CLASS(TTestWidget)
public:
    explicit TTestWidget(TComponent* owner) : TComponent(owner), columns_(TTestColumn::StaticClassInfo()) {}

    int Left() const { return left_; }
    void SetLeft(int v) { left_ = v; }
    bool Visible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v; }
    TTestAlign Align() const { return align_; }
    void SetAlign(TTestAlign v) { align_ = v; }
    TTestStyles Styles() const { return styles_; }
    void SetStyles(TTestStyles v) { styles_ = v; }
    double Ratio() const { return ratio_; }
    void SetRatio(double v) { ratio_ = v; }
    TDateTime Stamp() const { return stamp_; }
    void SetStamp(TDateTime v) { stamp_ = v; }
    const AnsiString& Caption() const { return caption_; }
    void SetCaption(const AnsiString& v) { caption_ = v; }
    int64_t Big() const { return big_; }
    void SetBig(int64_t v) { big_ = v; }
    Variant Extra() const { return extra_; }
    void SetExtra(const Variant& v) { extra_ = v; }
    char Accel() const { return accel_; }
    void SetAccel(char v) { accel_ = v; }
    unsigned short Port() const { return port_; }
    void SetPort(unsigned short v) { port_ = v; }
    TTestFont* Font() const { return font_.get(); }
    void SetFont(TTestFont* v) { font_->Assign(v); }
    TTestWidget* Buddy() const { return buddy_; }
    void SetBuddy(TTestWidget* v) {
        if (buddy_) buddy_->RemoveFreeNotification(this);
        buddy_ = v;
        if (buddy_) buddy_->FreeNotification(this);
    }
    TCollection* Columns() const { return const_cast<TCollection*>(&columns_); }
    int ItemCount() const { return 3; }

    TNotifyEvent OnClick;

protected:
    void Notification(TComponent* c, TOperation op) override {
        TComponent::Notification(c, op);
        if (op == opRemove && c == buddy_) buddy_ = nullptr;
    }

private:
    int left_ = 0;
    bool visible_ = true;
    TTestAlign align_ = taNone;
    TTestStyles styles_;
    double ratio_ = 0;
    TDateTime stamp_ = 0;
    AnsiString caption_;
    int64_t big_ = 0;
    Variant extra_;
    char accel_ = 0;
    unsigned short port_ = 0;
    std::unique_ptr<TTestFont> font_ = std::make_unique<TTestFont>();
    TTestWidget* buddy_ = nullptr;
    TCollection columns_;
};

PICTAVO_BEGIN_PROPS(TTestWidget, TComponent)
    PICTAVO_PROP_DEFAULT(Left, 0)
    PICTAVO_PROP_DEFAULT(Visible, true)
    PICTAVO_PROP_DEFAULT(Align, taNone)
    PICTAVO_PROP(Styles)
    PICTAVO_PROP(Ratio)
    PICTAVO_PROP_DATE(Stamp)
    PICTAVO_PROP(Caption)
    PICTAVO_PROP(Big)
    PICTAVO_PROP(Extra)
    PICTAVO_PROP(Accel)
    PICTAVO_PROP(Port)
    PICTAVO_PROP(Font)
    PICTAVO_PROP(Buddy)
    PICTAVO_PROP_READONLY(Columns)
    PICTAVO_PROP_READONLY(ItemCount)
    PICTAVO_EVENT(OnClick)
PICTAVO_END_PROPS

// Adds a property and publishes Left again with another default.
class TTestWidgetEx : public TTestWidget {
    PICTAVO_CLASS(TTestWidgetEx)
public:
    using TTestWidget::TTestWidget;
    AnsiString Hint() const { return hint_; }
    void SetHint(const AnsiString& v) { hint_ = v; }
    bool HintStored() const { return !hint_.IsEmpty(); }

private:
    AnsiString hint_;
};

PICTAVO_BEGIN_PROPS(TTestWidgetEx, TTestWidget)
    PICTAVO_PROP_STORED(Hint, HintStored)
    PICTAVO_PROP_DEFAULT(Left, 10)
PICTAVO_END_PROPS

std::vector<std::string> Names(const std::vector<const TPropInfo*>& list) {
    std::vector<std::string> out;
    for (const TPropInfo* p : list) out.emplace_back(p->Name);
    return out;
}

template <class E>
std::string MessageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const E& e) {
        return e.Message.str();
    }
    return "(no exception)";
}

TEST(Reflection, EveryValueKindRoundTripsThroughVariant) {
    TTestWidget w(nullptr);
    struct Case {
        const char* prop;
        TTypeKind kind;
        const char* typeName;
        Variant set;
        Variant expected;  // raw reading (no strings)
    } cases[] = {
        {"Left", tkInteger, "Integer", Variant(-42), Variant(-42)},
        {"Port", tkInteger, "Word", Variant(65535), Variant(65535)},
        {"Visible", tkEnumeration, "Boolean", Variant(false), Variant(false)},
        {"Align", tkEnumeration, "TTestAlign", Variant(2), Variant(2)},
        {"Styles", tkSet, "TTestStyles", Variant(0b1010), Variant(0b1010)},
        {"Ratio", tkFloat, "Double", Variant(2.5), Variant(2.5)},
        {"Stamp", tkFloat, "TDateTime", Variant(45000.75), Variant(45000.75)},
        {"Caption", tkLString, "AnsiString", Variant("Grüße"), Variant("Grüße")},
        {"Big", tkInt64, "Int64", Variant(1LL << 40), Variant(1LL << 40)},
        {"Extra", tkVariant, "Variant", Variant(7.25), Variant(7.25)},
        {"Accel", tkChar, "Char", Variant("Q"), Variant(int('Q'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prop);
        const TPropInfo* p = GetPropInfo(&w, c.prop);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->PropType->Kind, c.kind);
        EXPECT_STREQ(p->PropType->Name, c.typeName);
        SetPropValue(&w, c.prop, c.set);
        const Variant got = GetPropValue(&w, c.prop, false);
        EXPECT_EQ(got.VType(), c.expected.VType());
        EXPECT_TRUE(got == c.expected) << VarToStr(got).str();
    }
    // The typed accessors see the values written through variants.
    EXPECT_EQ(w.Left(), -42);
    EXPECT_EQ(GetOrdProp(&w, "Align"), 2);
    EXPECT_EQ(w.Styles(), TTestStyles({tsItalic, tsStrikeOut}));
    EXPECT_EQ(GetFloatProp(&w, "Stamp"), 45000.75);
    EXPECT_EQ(GetStrProp(&w, "caption"), "Grüße");
    EXPECT_EQ(GetInt64Prop(&w, "Big"), 1LL << 40);
    EXPECT_TRUE(GetVariantProp(&w, "Extra") == Variant(7.25));
    EXPECT_EQ(w.Accel(), 'Q');

    SetOrdProp(&w, "Left", 7);
    SetFloatProp(&w, "Ratio", -0.5);
    SetStrProp(&w, "Caption", "x");
    SetInt64Prop(&w, "Big", -3);
    SetVariantProp(&w, "Extra", Variant("text"));
    EXPECT_EQ(w.Left(), 7);
    EXPECT_EQ(w.Ratio(), -0.5);
    EXPECT_EQ(w.Caption(), "x");
    EXPECT_EQ(w.Big(), -3);
    EXPECT_EQ(w.Extra().VType(), varString);
}

TEST(Reflection, EnumerationsAndSetsReadAndWriteByName) {
    TTestWidget w(nullptr);
    SetPropValue(&w, "Align", "TACLIENT");
    EXPECT_EQ(w.Align(), taClient);
    EXPECT_TRUE(GetPropValue(&w, "Align") == Variant("taClient"));
    EXPECT_EQ(GetEnumProp(&w, "Align"), "taClient");

    SetEnumProp(&w, "Visible", "false");
    EXPECT_FALSE(w.Visible());
    EXPECT_TRUE(GetPropValue(&w, "Visible") == Variant("False"));
    SetPropValue(&w, "Visible", Variant(true));
    EXPECT_TRUE(w.Visible());

    SetPropValue(&w, "Styles", "[tsUnderline, tsBold]");
    EXPECT_EQ(w.Styles(), TTestStyles({tsBold, tsUnderline}));
    EXPECT_EQ(GetSetProp(&w, "Styles"), "tsBold,tsUnderline");
    EXPECT_EQ(GetSetProp(&w, "Styles", true), "[tsBold,tsUnderline]");
    SetSetProp(&w, "Styles", "[]");
    EXPECT_TRUE(w.Styles().Empty());
    EXPECT_EQ(GetSetProp(&w, "Styles", true), "[]");

    const TTypeInfo* align = TypeInfoOf<TTestAlign>();
    EXPECT_EQ(GetEnumName(align, 1), "taTop");
    EXPECT_EQ(GetEnumName(align, 3), "");
    EXPECT_EQ(GetEnumValue(align, "tatop"), 1);
    EXPECT_EQ(GetEnumValue(align, "alTop"), -1);
    EXPECT_EQ(GetEnumValue(TypeInfoOf<bool>(), "TRUE"), 1);
    const TTypeInfo* styles = TypeInfoOf<TTestStyles>();
    EXPECT_EQ(StringToSet(styles, " tsItalic ,tsStrikeOut"), 0b1010);
    EXPECT_EQ(SetToString(styles, 0b1010, true), "[tsItalic,tsStrikeOut]");
}

TEST(Reflection, BadNamesAndKindsRaiseTheClassLibraryErrors) {
    TTestWidget w(nullptr);
    w.SetAlign(taTop);
    EXPECT_EQ(MessageOf<EPropertyError>([&] { GetPropValue(&w, "Nope"); }), "Property Nope does not exist");
    EXPECT_EQ(MessageOf<EPropertyError>([&] { SetPropValue(&w, "Nope", 1); }), "Property Nope does not exist");
    EXPECT_EQ(MessageOf<EPropertyConvertError>([&] { SetPropValue(&w, "Align", "alClient"); }),
              "Invalid property element: alClient");
    EXPECT_EQ(MessageOf<EPropertyConvertError>([&] { SetSetProp(&w, "Styles", "tsBold,tsHuge"); }),
              "Invalid property element: tsHuge");
    EXPECT_THROW(SetOrdProp(&w, "Align", 3), ERangeError);
    EXPECT_THROW(SetOrdProp(&w, "Visible", 2), ERangeError);
    EXPECT_EQ(w.Align(), taTop);  // unchanged by the failed writes
    EXPECT_EQ(MessageOf<EPropertyError>([&] { SetOrdProp(&w, "ItemCount", 1); }), "Property ItemCount is read-only");
    EXPECT_THROW(GetStrProp(&w, "Left"), EPropertyError);
    EXPECT_THROW(GetOrdProp(&w, "Caption"), EPropertyError);
    EXPECT_THROW(SetPropValue(&w, "Font", Variant(1)), EPropertyError);
}

TEST(Reflection, ClassPropertiesAssignSubObjectsAndReferenceComponents) {
    TComponent form(nullptr);
    auto* a = new TTestWidget(&form);
    TTestWidget other(nullptr);  // another owner: only a free notification clears the reference

    TTestFont* font = a->Font();
    EXPECT_EQ(GetObjectProp(a, "Font"), font);
    TTestFont replacement;
    replacement.SetName("Arial");
    SetObjectProp(a, "Font", &replacement);
    EXPECT_EQ(a->Font(), font);  // the setter copies; the sub-object stays
    EXPECT_EQ(GetStrProp(GetObjectProp(a, "Font"), "Name"), "Arial");
    EXPECT_EQ(PropType(GetObjectProp(a, "Font"), "Size"), tkInteger);

    auto* buddy = new TTestWidget(nullptr);
    SetObjectProp(&other, "Buddy", buddy);
    EXPECT_EQ(other.Buddy(), buddy);
    SetObjectProp(&other, "Buddy", &replacement);  // not a TTestWidget: ignored
    EXPECT_EQ(other.Buddy(), buddy);
    buddy->Free();
    EXPECT_EQ(other.Buddy(), nullptr);
    EXPECT_EQ(GetObjectProp(&other, "Buddy"), nullptr);

    const TPropInfo* p = GetPropInfo(a, "Buddy");
    EXPECT_EQ(p->PropType->Kind, tkClass);
    EXPECT_EQ(p->PropType->Class(), &TTestWidget::StaticClassInfo());
    EXPECT_STREQ(p->PropType->Name, "TTestWidget");
}

TEST(Reflection, CollectionItemsPublishThroughTheSameTables) {
    TTestWidget w(nullptr);
    auto* columns = dynamic_cast<TCollection*>(GetObjectProp(&w, "Columns"));
    ASSERT_NE(columns, nullptr);
    TCollectionItem* item = columns->Add();
    EXPECT_EQ(item->ClassName(), "TTestColumn");
    SetOrdProp(item, "Width", 120);
    EXPECT_EQ(columns->Item<TTestColumn>(0)->Width(), 120);
    EXPECT_TRUE(IsPublishedProp(item, "width"));
    EXPECT_FALSE(IsPublishedProp(item, "Caption"));
}

TEST(Reflection, EventsAreReachedAsTypedClosureFields) {
    TTestWidget w(nullptr);
    const TPropInfo* p = GetPropInfo(&w, "OnClick");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->PropType->Kind, tkMethod);
    EXPECT_STREQ(p->PropType->Name, "TNotifyEvent");
    EXPECT_TRUE(VarIsEmpty(GetPropValue(&w, p)));

    TObject* seen = nullptr;
    TNotifyEvent* e = GetMethodProp<TNotifyEvent>(&w, "OnClick");
    ASSERT_EQ(e, &w.OnClick);
    *e = TNotifyEvent::FromFunction([&](TObject* s) { seen = s; });
    w.OnClick(&w);
    EXPECT_EQ(seen, &w);
    EXPECT_EQ((GetMethodProp<TClosure<void(TObject*, int)>>(&w, "OnClick")), nullptr);
    EXPECT_EQ(GetMethodProp<TNotifyEvent>(&w, "Left"), nullptr);
}

TEST(Reflection, PropListPutsAncestorsFirstAndOverridesInPlace) {
    TTestWidgetEx w(nullptr);
    const std::vector<std::string> expected = {
        "Name", "Tag", "Left", "Visible", "Align", "Styles", "Ratio", "Stamp", "Caption", "Big", "Extra",
        "Accel", "Port", "Font", "Buddy", "Columns", "ItemCount", "OnClick", "Hint"};
    EXPECT_EQ(Names(GetPropList(&w)), expected);

    // The descendant's entry wins, in look-up and in the list.
    const TPropInfo* left = GetPropInfo(&w, "LEFT");
    EXPECT_EQ(left->Default, 10);
    EXPECT_EQ(GetPropList(&w)[2], left);
    EXPECT_EQ(GetPropInfo(&TTestWidget::StaticClassInfo(), "Left")->Default, 0);
    EXPECT_TRUE(GetPropInfo(&w, "Tag")->HasDefault);
    EXPECT_FALSE(GetPropInfo(&w, "Caption")->HasDefault);

    EXPECT_FALSE(IsStoredProp(&w, "Hint"));
    w.SetHint("tip");
    EXPECT_TRUE(IsStoredProp(&w, "Hint"));
    EXPECT_TRUE(IsStoredProp(&w, "Caption"));

    EXPECT_EQ(w.ClassName(), "TTestWidgetEx");
    EXPECT_TRUE(w.InheritsFrom(TComponent::StaticClassInfo()));
    EXPECT_FALSE(TTestWidget(nullptr).InheritsFrom(TTestWidgetEx::StaticClassInfo()));
}

TEST(Reflection, PathsResolveOwnedComponentsThenClassProperties) {
    TTestWidget root(nullptr);
    root.SetName("Root");
    auto* child = new TTestWidget(&root);
    child->SetName("Child");
    auto* grandChild = new TTestWidget(child);
    grandChild->SetName("Inner");

    TPropPath path = FindPropPath(&root, "child.Font.Name");
    ASSERT_TRUE(path);
    EXPECT_EQ(path.Instance, child->Font());
    SetStrProp(path.Instance, path.Prop, "Courier");
    EXPECT_EQ(child->Font()->Name(), "Courier");

    EXPECT_EQ(FindPropPath(&root, "Font.Size").Instance, root.Font());
    EXPECT_EQ(FindPropPath(&root, "Child.Inner.Left").Instance, grandChild);
    EXPECT_EQ(FindPropPath(&root, "Left").Instance, &root);
    EXPECT_FALSE(FindPropPath(&root, "Child.Nope.Name"));
    EXPECT_FALSE(FindPropPath(&root, "Child.Left.Name"));  // Left is no class property
    EXPECT_FALSE(FindPropPath(&root, "Buddy.Left"));       // nil object on the way
    EXPECT_FALSE(FindPropPath(&root, "Child.Font.Nope"));
}

TEST(Reflection, ClassInfoMakesInstances) {
    TComponent owner(nullptr);
    TObject* made = TTestWidget::StaticClassInfo().Create(&owner);
    auto* widget = dynamic_cast<TTestWidget*>(made);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->Owner(), &owner);
    TObject* font = TTestFont::StaticClassInfo().Create(nullptr);
    EXPECT_EQ(font->ClassName(), "TTestFont");
    delete font;
    EXPECT_EQ(TObject::StaticClassInfo().Parent, nullptr);
}

}  // namespace
