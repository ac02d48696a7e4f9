#pragma once
// Pages with a row of tabs. A tab chosen by the user fires OnChanging (which may refuse)
// and OnChange; setting ActivePage from the program fires neither. Pages take the area
// inside the frame below the tabs (all of it when no tab is visible).

#include "platform/ui/TabSheet.h"

#include <vector>

enum TTabStyle { tsTabs, tsButtons, tsFlatButtons };
PICTAVO_ENUM_INFO(TTabStyle, "tsTabs", "tsButtons", "tsFlatButtons")

using TTabChangingEvent = TClosure<void(TObject* Sender, bool& AllowChange)>;

class QTabBar;

class TPageControl : public TWinControl {
    PICTAVO_CLASS(TPageControl)
public:
    explicit TPageControl(TComponent* AOwner);
    ~TPageControl() override;

    int PageCount() const { return int(pages_.size()); }
    TTabSheet* Pages(int index) const;  // raises EListError outside the list
    TTabSheet* ActivePage() const { return activePage_; }
    void SetActivePage(TTabSheet* v);
    int ActivePageIndex() const;
    void SetActivePageIndex(int v);
    TTabStyle Style() const { return style_; }
    void SetStyle(TTabStyle v);

    // The next (or previous) page after current, round the end; with checkTabVisible only
    // pages with a visible tab. Null when there is none.
    TTabSheet* FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const;
    void SelectNextPage(bool goForward, bool checkTabVisible = true);

    // Pages added, moved or given hidden tabs between these calls change the row of tabs
    // once, at the end (Qt lays every tab out again for each tab it adds). Sizes and the
    // active page follow each change at once.
    void BeginUpdateTabs();
    void EndUpdateTabs();

    TNotifyEvent OnChange;
    TTabChangingEvent OnChanging;

protected:
    virtual bool CanChange();
    virtual void Change();
    void AdjustClientRect(TRect& Rect) override;
    void FontChanged() override;
    void Resize() override;

private:
    friend class TTabSheet;
    void InsertPage(TTabSheet* page);
    void RemovePage(TTabSheet* page);
    void MovePage(TTabSheet* page, int index);
    void UpdateTabs();
    void SyncTabBar();
    bool AnyTabVisible() const;
    void ShowActive();
    void TabClicked(int tab);
    int TabBarHeight() const;

    std::vector<TTabSheet*> pages_;
    TTabSheet* activePage_ = nullptr;
    TTabStyle style_ = tsTabs;
    QTabBar* tabBar_ = nullptr;
    // The tab row's height; -1 until measured again. Every tab is one line of the same font,
    // so the height follows the font, not the tabs.
    int RowHeight() const;
    mutable int rowHeight_ = -1;
    int syncing_ = 0;
    int tabUpdates_ = 0;
    bool tabsOwed_ = false;
};
