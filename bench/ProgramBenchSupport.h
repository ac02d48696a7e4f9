#pragma once
// The program's forms for a benchmark (made and freed as the editor tests do, with their fake
// desktop and tray and a HOME of their own), a screenshot-like editor image with objects, and
// screenshots selected in the browser.

#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/JamShellList.h"
#include "vector/TImageEnVideoView.h"

#include <string>
#include <vector>

namespace bench {

class Forms : public ProgramFormsTest {
public:
    Forms() {
        SetUp();
        CreateForms();
    }
    ~Forms() override { TearDown(); }

private:
    void TestBody() override {}
};

// Flat panels, a text-like band pattern and a gradient: what screenshots hold.
inline void ScreenshotLike(TIEBitmap* b, int w, int h) {
    b->Allocate(w, h);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = b->Scanline(y);
        for (int x = 0; x < w; ++x) {
            uint8_t v = 240;
            if (y < 40) v = uint8_t(60 + y);                                       // title bar
            else if (x < 250) v = 225;                                             // side panel
            else if ((y / 14) % 3 == 1 && (x / 7) % 5 != 0 && (x * 7 + y) % 9) v = 30;  // text
            row[x * 3] = v, row[x * 3 + 1] = uint8_t(v - (x % 64) / 8), row[x * 3 + 2] = uint8_t(v - y % 16);
        }
    }
}

// Boxes, half-transparent ellipses, arrows and text notes in a grid of ten a row.
inline void AddObjects(TImageEnVect* v, int w, int h, int count) {
    for (int i = 0; i < count; ++i) {
        const int cw = w / 10, ch = h / 5;
        const int x = (i % 10) * cw + 8, y = (i / 10) * ch + 8;
        const TRect r(x, y, x + cw - 20, y + ch - 24);
        int o;
        switch (i % 4) {
            case 0:
                o = v->AddNewObject(iekBOX, r, clRed);
                v->SetObjPenWidth(o, 3);
                break;
            case 1:
                o = v->AddNewObject(iekELLIPSE, r, clBlue);
                v->SetObjBrushStyle(o, bsSolid);
                v->SetObjBrushColor(o, clYellow);
                v->SetObjTransparency(o, 128);
                break;
            case 2:
                o = v->AddNewObject(iekLINE, TRect(r.Left, r.Bottom, r.Right, r.Top), clGreen);
                v->SetObjPenWidth(o, 4);
                v->SetObjEndShape(o, iesOUTARROW);
                break;
            default:
                o = v->AddNewObject(iekMEMO, r, clBlack);
                v->SetObjText(o, "A note on the screenshot");
                v->SetObjFontHeight(o, -16);
                v->SetObjBrushStyle(o, bsSolid);
                v->SetObjBrushColor(o, clWhite);
                break;
        }
    }
}

// The editor shows a screenshot-like image of w x h with count objects, no layers.
inline void ShowShot(int w, int h, int count) {
    TImageEnVect* ed = MainForm->ImageEnWin;
    ed->RemoveAllObjects();
    ed->LayersClear();
    ed->SetLayersCurrent(0);
    MainForm->PaintLayerIndex = -1;
    ScreenshotLike(ed->IEBitmap(), w, h);
    AddObjects(ed, w, h, count);
}

// count screenshot-like pictures of w x h written to the folder (each a pixel apart, at the PNG
// level given, -1 for the writer's own) and selected in the browser showing it, for the
// multi-picture exports.
inline std::vector<AnsiString> SelectedShots(const std::string& folder, int count, int w, int h, int pngLevel = -1) {
    std::vector<AnsiString> files;
    {
        TIEBitmap shot;
        ScreenshotLike(&shot, w, h);
        for (int i = 0; i < count; ++i) {
            shot.SetPixels(i, 0, TRGB{uint8_t(i), 0, 0});
            TImageEnIO out(&shot);
            if (pngLevel >= 0) out.Params.PNG_Compression = pngLevel;
            files.push_back((folder + "/shot" + std::to_string(100 + i) + ".png").c_str());
            out.SaveToFile(files.back());
        }
    }
    MainForm->ScreenshotPath = (folder + "/").c_str();
    MainForm->BrowserFileMask = MainForm->GetBrowserFileMask();
    OptionsForm->CheckBoxUniquifySaveAs->SetChecked(false);
    MainForm->JamShellList->SetPath(folder.c_str());
    for (const AnsiString& f : files) MainForm->JamShellList->SelectedFiles()->Add(f);
    return files;
}

}  // namespace bench
