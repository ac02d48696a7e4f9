#pragma once
// A borderless form holding one image view of a known client size, for the view tests.

#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace viewtest {

// A w x h picture file of one colour, in the format its extension names.
inline void SavePicture(const std::string& path, int w, int h) {
    TIEBitmap b(w, h);
    b.Fill(0x2080F0);
    TImageEnIO io(&b);
    io.SaveToFile(AnsiString(path));
}

template <class View = TImageEnView>
struct ViewHost {
    // Without scroll bars unless asked: the whole control is the client area.
    explicit ViewHost(int width = 80, int height = 60, bool show = false, TScrollStyle bars = ssNone) {
        form = CreateComponent<TForm>(Application);
        form->SetPosition(poDesigned);
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, width, height);
        view = new View(form);
        view->SetParent(form);
        view->SetBounds(0, 0, width, height);
        view->SetScrollBars(bars);
        if (show) form->Show();
    }
    ~ViewHost() {
        form->Hide();
        form->Free();
    }
    ViewHost(const ViewHost&) = delete;
    ViewHost& operator=(const ViewHost&) = delete;
    TForm* form = nullptr;
    View* view = nullptr;
};

// A bitmap whose pixel (x, y) has blue x, green y and red x ^ y (distinct per pixel).
inline void FillPattern(TIEBitmap* b, int width, int height) {
    b->Allocate(width, height, ie24RGB);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) b->SetPixels(x, y, TRGB{uint8_t(x), uint8_t(y), uint8_t(x ^ y)});
}

// The mask as rows of '#' (selected) and '.', for readable expectations.
inline std::vector<std::string> MaskRows(const TIEMask& m) {
    std::vector<std::string> out;
    for (int y = 0; y < m.Height(); ++y) {
        std::string row;
        for (int x = 0; x < m.Width(); ++x) row += m.GetPixel(x, y) ? '#' : '.';
        out.push_back(row);
    }
    return out;
}

// What the view shows, composed through PaintToEx into a bitmap of its client size.
inline std::unique_ptr<TIEBitmap> ShownPicture(TImageEnView* v) {
    auto b = std::make_unique<TIEBitmap>(v->ClientWidth(), v->ClientHeight());
    v->PaintToEx(b.get(), nullptr, nullptr, true, true);
    return b;
}

// Appended piecewise: g++ 12 warns falsely about bounds on the inlined operator+ chain.
inline std::string Reference(const char* name) {
    std::string path = IMAGING_VIEW_REFERENCE_DIR;
    path += '/';
    path += name;
    return path;
}

}  // namespace viewtest
