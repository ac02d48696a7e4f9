#pragma once
// The program's forms with the editor view holding a small image, a scratch folder for the
// files a test writes, and helpers that build images, objects and a paint layer and run
// commands.

#include "app/CommandMap.h"
#include "app/MainForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "platform/core/tests/ScratchDir.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/IELayer.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/TBCustomItem.h"
#include "platform/ui/testing/GuiTest.h"
#include "vector/TImageEnVideoView.h"

#include <string>

class EditorTest : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        CreateForms();
    }

    TImageEnVideoView* Editor() { return MainForm->ImageEnWin; }
    // Start-up finished, and an empty undo list of room for 100 steps.
    void StartWithEmptyUndo() {
        MainForm->Initialized = true;
        Editor()->Proc()->SetUndoLimit(100);
        Editor()->Proc()->ClearAllUndo();
        MainForm->ResetObjectUndoMemory();
    }
    TIEBitmap* Image() { return Editor()->Layers(0)->Bitmap(); }
    // Commands as the menus run them: with the processor's own undo steps and selections in
    // image pixels.
    void StartForCommands() {
        StartWithEmptyUndo();
        Editor()->Proc()->AutoUndo = true;
        Editor()->SetSelectionBase(iesbBitmap);
    }
    // Runs the handler a command map entry is bound to.
    static void RunCommand(const char* handler) {
        const TCommandHandler* h = CommandRegistry().FindClick(handler);
        ASSERT_NE(h, nullptr) << handler << " is not registered";
        (*h)(MainForm, nullptr);
    }
    // A colour for every pixel, unlike its neighbours' (channels wrap around).
    static TRGB Pattern(int x, int y) { return TRGB{uint8_t(x * 2), uint8_t(y * 5), uint8_t(x + y)}; }
    // The pattern on (x1, y1)-(x2, y2), inclusive.
    void PaintPattern(int x1, int y1, int x2, int y2) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) Image()->SetPixels(x, y, Pattern(x, y));
    }

    // A fresh editor: the image filled with colour (0x00BBGGRR), no layers, no objects.
    void ShowImage(int width, int height, int32_t colour) {
        Editor()->RemoveAllObjects();
        Editor()->LayersClear();
        Editor()->SetLayersCurrent(0);
        Image()->Allocate(width, height);
        Image()->Fill(colour);
        MainForm->PaintLayerIndex = -1;
    }
    // A paint layer of the image's size, nothing painted.
    TIELayer* AddPaintLayer() {
        const int layer = Editor()->LayersAdd();
        Editor()->SetLayersCurrent(0);
        MainForm->PaintLayerIndex = layer;
        TIEBitmap* b = Editor()->Layers(layer)->Bitmap();
        b->Fill(0);
        b->AlphaChannel()->Fill(0);
        return Editor()->Layers(layer);
    }
    int AddBox(int x1, int y1, int x2, int y2, TColor colour) {
        return Editor()->AddNewObject(iekBOX, TRect(x1, y1, x2, y2), colour);
    }
    int AddMemo(int x1, int y1, int x2, int y2) {
        const int h = Editor()->AddNewObject(iekMEMO, TRect(x1, y1, x2, y2), clBlack);
        Editor()->SetObjText(h, "note");
        return h;
    }
    // A PNG of width x height in the scratch folder, with its stored comment.
    std::string WriteImage(const std::string& name, int width, int height, const char* comment = "") {
        const std::string path = dir_.File(name);
        TIEBitmap bitmap;
        bitmap.Allocate(width, height);
        bitmap.Fill(0x3366CC);
        TImageEnIO io(&bitmap);
        io.Params.PNG_TextKeys.Add("Description");
        io.Params.PNG_TextValues.Add(comment);
        io.SaveToFile(path.c_str());
        return path;
    }
    // Screen point of an image pixel.
    TPoint Screen(int x, int y) { return TPoint(Editor()->XBmp2Scr(x), Editor()->YBmp2Scr(y)); }
    void Drag(TPoint from, TPoint to, TMouseButton button = mbLeft) {
        uitest::MouseDown(Editor(), from.x, from.y, button);
        uitest::MouseMove(Editor(), (from.x + to.x) / 2, (from.y + to.y) / 2);
        uitest::MouseMove(Editor(), to.x, to.y);
        uitest::MouseUp(Editor(), to.x, to.y, button);
    }
    // A tool button clicked on the toolbar: checked, then its handler.
    void ClickTool(const char* name) {
        auto* item = dynamic_cast<TTBCustomItem*>(MainForm->FindComponent(name));
        ASSERT_NE(item, nullptr) << name;
        item->SetChecked(true);
        item->OnClick(item);
    }

    ScratchDir dir_;
};
