#pragma once
// One column of a list view in report style.

#include "platform/core/Collection.h"
#include "platform/ui/ControlTypes.h"

class TListColumn : public TCollectionItem {
    PICTAVO_CLASS(TListColumn)
public:
    explicit TListColumn(TCollection* Collection);
    void Assign(TPersistent* Source) override;

    AnsiString Caption() const { return caption_; }
    void SetCaption(const AnsiString& v);
    int Width() const;
    void SetWidth(int v);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v);
    // The column takes the width the others leave.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    AnsiString DisplayName() const override { return caption_.IsEmpty() ? TCollectionItem::DisplayName() : caption_; }

private:
    friend class TListView;
    AnsiString caption_;
    int width_ = 50;
    TAlignment alignment_ = taLeftJustify;
    bool autoSize_ = false;
};
