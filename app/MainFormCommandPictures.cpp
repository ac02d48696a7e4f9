// The command pictures drawn into the main window's two image lists.
#include "app/CommandPictures.h"
#include "app/MainForm.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ImageList.h"

#include <tuple>

void TMainForm::FillCommandPictures(int size) {
    if (size <= 0 || !TBImageList_Toolbar || !ImageList_Menus) return;
    if (!CommandImageIndexes.empty() && ImageList_Menus->Width() == size && TBImageList_Toolbar->Width() == size)
        return;
    for (TImageList* list : {TBImageList_Toolbar, ImageList_Menus}) {
        list->Clear();
        list->SetSize(size, size);
    }
    CommandImageIndexes.clear();
    CommandPicturesResizedTo = 0;
    // Each distinct picture is drawn once; commands that share it share its index.
    std::map<std::tuple<std::string, std::string, int>, int> drawn;
    TBitmap picture;
    for (const TCommandPicture& row : CommandPictures()) {
        if (!HasPicture(row.Picture)) continue;
        const TThemePicture& p = row.Picture;
        const auto key = std::make_tuple(std::string(p.Name ? p.Name : ""), std::string(p.Fallback ? p.Fallback : ""),
                                         int(p.Standard));
        auto it = drawn.find(key);
        if (it == drawn.end()) {
            int index = -1;
            if (LoadThemePicture(p, size, &picture)) {
                index = ImageList_Menus->AddAlpha(&picture);
                // The same pixels in both lists until one of them changes.
                for (int i = index; i >= 0 && i < ImageList_Menus->Count(); ++i)
                    TBImageList_Toolbar->AddFrom(ImageList_Menus, i, Rect(0, 0, size, size));
            }
            it = drawn.emplace(key, index).first;
        }
        if (it->second >= 0) CommandImageIndexes[row.Key] = it->second;
    }
}

int TMainForm::CommandImageIndex(const std::string& key) const {
    const auto it = CommandImageIndexes.find(key);
    return it == CommandImageIndexes.end() ? -1 : it->second;
}
