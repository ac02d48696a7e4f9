#include "platform/ui/FakeTrayHost.h"

#include <algorithm>

namespace ui {

struct FakeTrayHost::Records {
    bool available = true;
    std::vector<std::unique_ptr<FakeTrayEntry>> entries;

    FakeTrayEntry* Find(const TTrayIcon* icon) {
        for (auto& e : entries)
            if (e->Icon == icon) return e.get();
        return nullptr;
    }
};

namespace {

class FakeTraySlot : public ITraySlot {
public:
    FakeTraySlot(TTrayIcon* icon, std::shared_ptr<FakeTrayHost::Records> records)
        : icon_(icon), records_(std::move(records)) {
        records_->entries.push_back(std::make_unique<FakeTrayEntry>());
        records_->entries.back()->Icon = icon;
    }
    ~FakeTraySlot() override {
        std::erase_if(records_->entries, [this](const auto& e) { return e->Icon == icon_; });
    }

    void Show() override {
        FakeTrayEntry& e = Entry();
        if (!records_->available) return;
        if (!e.Shown) ++e.ShowCount;
        e.Shown = true;
        e.Icons = icon_->Icons();
        e.IconIndex = icon_->IconIndex();
        e.Hint = icon_->Hint();
        e.Menu = icon_->PopupMenu();
    }
    // As on a real tray, the icon's balloon goes with it.
    void Hide() override {
        FakeTrayEntry& e = Entry();
        if (e.Shown && !e.Balloons.empty()) e.Balloons.back().Hidden = true;
        e.Shown = false;
    }
    bool Shown() const override { return records_->Find(icon_)->Shown; }
    void ShowMessage(const AnsiString& title, const AnsiString& text, TBalloonFlags flags, int timeoutMs) override {
        FakeTrayEntry& e = Entry();
        if (!e.Balloons.empty()) e.Balloons.back().Hidden = true;  // a new balloon replaces the last one
        e.Balloons.push_back(FakeTrayBalloon{title, text, flags, timeoutMs, false});
    }
    void HideMessage() override {
        FakeTrayEntry& e = Entry();
        if (!e.Balloons.empty()) e.Balloons.back().Hidden = true;
    }

private:
    FakeTrayEntry& Entry() const { return *records_->Find(icon_); }
    TTrayIcon* icon_;
    std::shared_ptr<FakeTrayHost::Records> records_;
};

}  // namespace

FakeTrayHost::FakeTrayHost() : records_(std::make_shared<Records>()) {}
FakeTrayHost::~FakeTrayHost() = default;

void FakeTrayHost::SetAvailable(bool v) {
    const bool came = v && !records_->available, went = !v && records_->available;
    records_->available = v;
    if (!v)
        for (auto& e : records_->entries) e->Shown = false;
    // As a real tray announces itself: the icons waiting for one go in. As a real tray's end
    // is seen: the icons wait for the next one.
    if (&TrayHost::Current() != this) return;
    if (came) TTrayIcon::TrayCreated();
    if (went) TTrayIcon::TrayDestroyed();
}

const FakeTrayEntry* FakeTrayHost::Entry(const TTrayIcon* icon) const { return records_->Find(icon); }

bool FakeTrayHost::Click(TTrayIcon* icon, TMouseButton button) {
    const FakeTrayEntry* e = Entry(icon);
    if (!e || !e->Shown) return false;
    icon->Clicked(button);
    return true;
}

bool FakeTrayHost::DoubleClick(TTrayIcon* icon) {
    if (!Click(icon, mbLeft)) return false;
    if (const FakeTrayEntry* e = Entry(icon); e && e->Shown) icon->DblClicked();
    return true;
}

bool FakeTrayHost::Available() { return records_->available; }

std::unique_ptr<ITraySlot> FakeTrayHost::CreateSlot(TTrayIcon* icon) {
    return std::make_unique<FakeTraySlot>(icon, records_);
}

}  // namespace ui
