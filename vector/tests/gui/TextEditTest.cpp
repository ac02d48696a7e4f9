// Editing text and memo objects in place.
#include "vector/tests/VectInteractUtil.h"

#include "platform/desktop/VirtualKeys.h"
#include "platform/imaging/IEEdit.h"
#include "platform/imaging/IETextControl.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <memory>

using vtest::InteractHost;
using vtest::InteractView;

namespace {

constexpr Word kF2 = desktop::VK_F1 + 1;

int TextObject(TImageEnVect& v, const char* text, TRect r = TRect(20, 20, 120, 40)) {
    const int h = v.AddNewObject(iekTEXT, r, clBlack);
    v.SetObjText(h, text);
    v.SetObjFontHeight(h, -14);
    return h;
}

}  // namespace

TEST(VectTextEdit, F2EnterAndEsc) {
    InteractHost host;
    InteractView& v = *host.view;
    const int h = TextObject(v, "old");
    int activated = 0, deactivated = 0, changes = 0;
    v.OnActivateTextEdit = TNotifyEvent::FromFunction([&](TObject*) { ++activated; });
    v.OnDeactivateTextEdit = TNotifyEvent::FromFunction([&](TObject*) { ++deactivated; });
    v.OnVectorialChanged = TNotifyEvent::FromFunction([&](TObject*) { ++changes; });
    v.AddSelObject(h);
    v.Key(kF2);
    ASSERT_TRUE(v.IsEditMode());
    EXPECT_EQ(v.GetObjTextEditMode(), h);
    TIEEdit* edit = v.TextEditor();
    EXPECT_TRUE(edit->Visible());
    EXPECT_EQ(edit->Left(), 20);
    EXPECT_EQ(edit->Top(), 20);
    EXPECT_EQ(edit->Width(), 100) << "the editor lies over the object";
    EXPECT_EQ(edit->Text(), "old");
    EXPECT_EQ(activated, 1);

    edit->SetSelStart(3);
    uitest::TypeText(edit, "er");
    EXPECT_EQ(edit->Text(), "older");
    uitest::KeyStroke(edit, desktop::VK_RETURN);
    EXPECT_FALSE(v.IsEditMode());
    EXPECT_FALSE(edit->Visible());
    EXPECT_EQ(v.GetObjText(h), "older");
    EXPECT_EQ(deactivated, 1);
    EXPECT_GE(changes, 1);

    v.Key(kF2);
    ASSERT_TRUE(v.IsEditMode());
    edit->SetSelStart(5);
    uitest::TypeText(edit, "xyz");
    uitest::KeyStroke(edit, desktop::VK_ESCAPE);
    EXPECT_FALSE(v.IsEditMode());
    EXPECT_EQ(v.GetObjText(h), "older") << "Esc gives back the text editing began with";
}

TEST(VectTextEdit, WhatOpensTheEditor) {
    InteractHost host;
    InteractView& v = *host.view;
    v.SetMouseInteractVt(TIEMouseInteractVt{miObjectSelect});
    const int h = TextObject(v, "text");
    v.DblClick(50, 30);
    EXPECT_EQ(v.GetObjTextEditMode(), h) << "a double click on a text";
    v.Click(150, 120);
    EXPECT_FALSE(v.IsEditMode()) << "a press elsewhere ends editing";

    v.SetObjTextEditable(h, false);
    v.SetObjTextEditMode(h);
    EXPECT_EQ(v.GetObjTextEditMode(), -1) << "a text that may not be edited";
    v.SetObjTextEditable(h, true);

    // A new text opens the editor at once.
    v.SetMouseInteractVt(TIEMouseInteractVt{miPutText});
    v.Drag(TPoint(20, 80), TPoint(120, 100));
    EXPECT_EQ(v.GetObjTextEditMode(), v.ObjectsArrayCount() - 1);
    v.CancelInteracts();
    EXPECT_FALSE(v.IsEditMode());
}

TEST(VectTextEdit, ZoomAndAutoSize) {
    InteractHost host;
    InteractView& v = *host.view;
    const int h = TextObject(v, "ab", TRect(10, 10, 40, 30));
    v.SetObjTextEditMode(h);
    TIEEdit* edit = v.TextEditor();
    const int height100 = edit->Font()->Height();
    v.SetZoom(200);
    EXPECT_EQ(edit->Left(), v.XBmp2Scr(10));
    EXPECT_EQ(edit->Width(), v.XBmp2Scr(40) - v.XBmp2Scr(10)) << "the editor follows the zoom";
    EXPECT_EQ(edit->Font()->Height(), 2 * height100);
    v.SetZoom(100);
    v.CancelInteracts();

    v.SetObjTextAutoSize(h, true);
    v.SetObjTextEditMode(h);
    edit->SetSelStart(2);
    uitest::TypeText(edit, "cdefghijkl");
    TCanvas* c = v.Canvas();
    c->Font()->Assign(edit->Font());
    const int text = c->TextWidth("abcdefghijkl"), m = c->TextWidth("M");
    EXPECT_EQ(v.GetObjWidth(h) - 1, text + m) << "while typing: the text and one M";
    v.CancelInteracts();
    EXPECT_EQ(v.GetObjWidth(h) - 1, text) << "when editing ends: the text alone";
}

TEST(VectTextEdit, Memos) {
    InteractHost host;
    InteractView& v = *host.view;
    std::unique_ptr<TIEMemoEditCharInfo> none(v.MemoEditingGetCharInfo());
    EXPECT_EQ(none->Font()->Name(), TFont().Name()) << "a default font without an edited memo";

    const int h = v.AddNewObject(iekMEMO, TRect(20, 20, 150, 80), clBlue);
    v.SetObjText(h, "memo");
    v.AddSelObject(h);
    v.Key(kF2);
    ASSERT_EQ(v.GetObjTextEditMode(), h);
    TIETextControl* memo = v.MemoEditor();
    EXPECT_TRUE(memo->Visible());
    EXPECT_EQ(memo->Width(), 131);
    std::unique_ptr<TIEMemoEditCharInfo> info(v.MemoEditingGetCharInfo());
    EXPECT_EQ(info->Font()->Name(), "Arial");
    v.Key(desktop::VK_ESCAPE);
    EXPECT_FALSE(v.IsEditMode());
    EXPECT_FALSE(memo->Visible());
    EXPECT_EQ(v.GetObjText(h), "memo");
}

// A memo grows downwards while its text is typed; one with a fixed height does not; an
// auto-sized one takes the height of its text when editing ends, also a smaller one. A memo
// that grows past the image's bottom moves up onto it.
TEST(VectTextEdit, MemosGrowWithTheirText) {
    InteractHost host;
    InteractView& v = *host.view;
    struct Case {
        const char* name;
        int top, fixedHeight;
        bool autoSize;
        const char* typed;
    } cases[] = {
        {"plain", 20, 0, false, "one two three four five six seven eight"},
        {"fixed height", 20, 21, false, "one two three four five six seven eight"},
        {"auto size", 20, 0, true, "one"},
        {"near the bottom", 120, 0, false, "one two three four five six seven eight"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int h = v.AddNewObject(iekMEMO, TRect(20, c.top, 80, c.top + 20), clBlack);
        v.SetObjText(h, "");
        v.SetObjMemoFixedHeight(h, c.fixedHeight);
        v.SetObjTextAutoSize(h, c.autoSize);
        if (c.autoSize) v.SetObjRect(h, TRect(20, c.top, 80, c.top + 100));
        v.SetObjTextEditMode(h);
        ASSERT_EQ(v.GetObjTextEditMode(), h);
        TIETextControl* memo = v.MemoEditor();
        uitest::TypeText(memo, c.typed);
        const int text = memo->ClientHeightOfText();
        ASSERT_GT(text, 0);
        v.CancelInteracts();
        TRect r;
        v.GetObjRect(h, r);
        if (c.fixedHeight) {
            EXPECT_EQ(r.Bottom - r.Top, 20) << "a fixed height stays";
        } else if (c.autoSize) {
            EXPECT_EQ(r.Bottom - r.Top, text) << "the text's height";
        } else {
            EXPECT_GT(text, 21) << "several lines";
            EXPECT_GE(r.Bottom - r.Top, text);
            EXPECT_LT(r.Bottom, 150) << "on the image";
            EXPECT_EQ(r.Top, std::min(c.top, 149 - (r.Bottom - r.Top)));
        }
        v.RemoveObject(h);
    }
}
