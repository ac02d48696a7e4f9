#pragma once
// The drag source for files: dragging files out of the program's lists and grids into file
// managers, other programs and the program's own drop targets, as a text/uri-list. Execute
// runs the drag and returns when it ends (the drop targets of this program get their drop
// meanwhile); while it runs, DraggedFiles holds the files, so a target can tell a file the
// program itself is dragging. Names compare exactly: the file system is case-sensitive.

#include "platform/core/Component.h"
#include "platform/core/Strings.h"

#include <functional>
#include <memory>
#include <vector>

class TControl;

enum TDragType { dtCopy, dtMove, dtLink };
PICTAVO_ENUM_INFO(TDragType, "dtCopy", "dtMove", "dtLink")
using TDragTypes = Set<TDragType, dtCopy, dtLink>;
PICTAVO_SET_INFO(TDragTypes)

enum TDragResult { drDropCopy, drDropMove, drDropLink, drCancel, drOutOfMemory, drAsync, drUnknown };
PICTAVO_ENUM_INFO(TDragResult, "drDropCopy", "drDropMove", "drDropLink", "drCancel", "drOutOfMemory", "drAsync",
                  "drUnknown")

class TDropFileSource : public TComponent {
    PICTAVO_CLASS(TDropFileSource)
public:
    explicit TDropFileSource(TComponent* AOwner);
    ~TDropFileSource() override;

    // The files the next Execute drags (full paths).
    TStrings* Files() const { return files_.get(); }
    TDragTypes DragTypes() const { return dragTypes_; }
    void SetDragTypes(TDragTypes v) { dragTypes_ = v; }

    // Drags Files and returns what the target did (drCancel when nothing was dropped or there
    // are no files). Source is the control the drag starts from; a drop target in the same
    // list can tell its own drag by it.
    TDragResult Execute(TControl* Source = nullptr);
    bool Dragging() const { return dragging_; }
    // The files of the drag under way; empty while none runs.
    const std::vector<AnsiString>& DraggedFiles() const { return dragged_; }
    bool IsDraggedFile(const AnsiString& FileName) const;

private:
    std::unique_ptr<TStringList> files_;
    TDragTypes dragTypes_{dtCopy, dtMove};
    bool dragging_ = false;
    std::vector<AnsiString> dragged_;
};

// Runs in place of the window system's drag loop while a drag is under way (tests drop
// where they like from there) and gives its result. Returns the previous one; null restores
// the window system's loop.
using TDragLoop = std::function<TDragResult(TDropFileSource* source)>;
TDragLoop SetDragLoop(TDragLoop loop);
