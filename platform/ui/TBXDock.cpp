#include "platform/ui/TBXDock.h"

#include "platform/ui/TBCustomDockableWindow.h"

#include <algorithm>
#include <map>

PICTAVO_BEGIN_PROPS(TTBXDock, TWinControl)
    PICTAVO_PROP_DEFAULT(Position, dpTop)
PICTAVO_END_PROPS

TTBXDock::TTBXDock(TComponent* AOwner) : TWinControl(AOwner) {
    SetParentColor(true);
    SetBounds(0, 0, 150, 0);
    SetAlign(alTop);
}

void TTBXDock::SetPosition(TTBDockPosition v) {
    if (v == position_) return;
    position_ = v;
    static const TAlign kAlignOf[] = {alTop, alBottom, alLeft, alRight};
    SetAlign(kAlignOf[v]);
    for (TTBCustomDockableWindow* w : Windows()) w->UpdateOrientation();
    Realign();
}

std::vector<TTBCustomDockableWindow*> TTBXDock::Windows() const {
    std::vector<TTBCustomDockableWindow*> list;
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* w = dynamic_cast<TTBCustomDockableWindow*>(Controls(i))) list.push_back(w);
    std::stable_sort(list.begin(), list.end(), [](const TTBCustomDockableWindow* a, const TTBCustomDockableWindow* b) {
        return a->DockRow() != b->DockRow() ? a->DockRow() < b->DockRow() : a->DockPos() < b->DockPos();
    });
    return list;
}

void TTBXDock::AlignControls(TControl*, TRect&) { Arrange(); }

void TTBXDock::Arrange() {
    // Sizing the dock may give it another length (its parent aligns it again); the rows
    // are laid out once more for that length.
    for (int pass = 0; pass < 3; ++pass) {
        const bool vertical = Vertical();
        const int length = vertical ? ClientHeight() : ClientWidth();
        std::vector<TTBCustomDockableWindow*> shown;
        for (TTBCustomDockableWindow* w : Windows())
            if (w->Visible()) shown.push_back(w);
        rows_.clear();
        int across = 0;
        for (size_t first = 0; first < shown.size();) {
            size_t last = first;
            while (last < shown.size() && shown[last]->DockRow() == shown[first]->DockRow()) ++last;
            struct Slot {
                TTBCustomDockableWindow* window;
                int start, along, thickness;
            };
            std::vector<Slot> placed;
            int end = 0, rowThickness = 0;
            for (size_t i = first; i < last; ++i) {
                TTBCustomDockableWindow* w = shown[i];
                const TPoint size = w->NaturalSize(vertical);
                int along = vertical ? size.y : size.x;
                const int thickness = vertical ? size.x : size.y;
                if (length > 0) along = std::min(along, length);
                int start = std::max(w->DockPos(), end);
                // A window that would stick out of the dock moves back, never over the one
                // before it.
                if (length > 0 && start + along > length) start = std::max(end, length - along);
                placed.push_back({w, start, along, thickness});
                end = start + along;
                rowThickness = std::max(rowThickness, thickness);
            }
            if (Slot& s = placed.back(); s.window->Stretch() && length > s.start) s.along = std::max(s.along, length - s.start);
            for (const Slot& s : placed) {
                if (vertical) s.window->SetBounds(across, s.start, s.thickness, s.along);
                else s.window->SetBounds(s.start, across, s.along, s.thickness);
            }
            rows_.push_back({shown[first]->DockRow(), across, rowThickness});
            across += rowThickness;
            first = last;
        }
        if (vertical && Width() != across) SetBounds(Left(), Top(), across, Height());
        else if (!vertical && Height() != across) SetBounds(Left(), Top(), Width(), across);
        if ((vertical ? ClientHeight() : ClientWidth()) == length) break;
    }
}

void TTBXDock::CompactRows() {
    std::map<int, int> index;
    for (TTBCustomDockableWindow* w : Windows()) index.emplace(w->DockRow(), 0);
    int next = 0;
    for (auto& [row, i] : index) i = next++;
    for (TTBCustomDockableWindow* w : Windows()) w->dockRow_ = index[w->DockRow()];
}
