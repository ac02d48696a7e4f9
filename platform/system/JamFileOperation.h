#pragma once
// TJamFileOperation: the shell's file operation on files and folders, run without any
// question or progress window. Each item is copied or moved to its own destination (the
// new full path) or deleted. Folders go with their whole tree; a move to another file
// system copies the tree and removes the source only once every entry arrived (MoveFile).
// Nothing is ever replaced: a taken destination is renamed by RenameOnCollision (the
// program passes its own "copy n of" scheme), and without it, or when it gives no free
// name, the item fails. Delete goes to the freedesktop trash when AllowUndo is set, else
// for good. Items that fail leave their source as it was.

#include "platform/core/AnsiString.h"

#include <functional>
#include <vector>

enum TJamFileOperationKind { jfoCopy, jfoMove, jfoDelete };

class TJamFileOperation {
public:
    TJamFileOperationKind Operation = jfoCopy;
    bool AllowUndo = true;
    // Another name for a destination that is taken; empty when there is none.
    std::function<AnsiString(const AnsiString& taken)> RenameOnCollision;

    // destination is ignored for jfoDelete.
    void Add(const AnsiString& source, const AnsiString& destination = AnsiString());
    void Clear();
    // Runs the items in order; true when every one was done.
    bool Execute();
    // After Execute, per item: where it went (empty after a delete or a failure).
    const std::vector<AnsiString>& Destinations() const { return done_; }
    // One line per failed item: its source and why.
    const std::vector<AnsiString>& Errors() const { return errors_; }

private:
    bool Run(const AnsiString& source, AnsiString& destination, AnsiString& error);

    std::vector<std::pair<AnsiString, AnsiString>> items_;
    std::vector<AnsiString> done_;
    std::vector<AnsiString> errors_;
};
