#include "platform/system/JamFileOperation.h"

#include "platform/system/FileOps.h"
#include "platform/system/Trash.h"

#include <sys/stat.h>

namespace {

bool Exists(const AnsiString& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

void TJamFileOperation::Add(const AnsiString& source, const AnsiString& destination) {
    items_.emplace_back(source, destination);
}

void TJamFileOperation::Clear() {
    items_.clear();
    done_.clear();
    errors_.clear();
}

bool TJamFileOperation::Execute() {
    done_.clear();
    errors_.clear();
    for (const auto& [source, destination] : items_) {
        AnsiString where = destination, error;
        if (Run(source, where, error)) {
            done_.push_back(Operation == jfoDelete ? AnsiString() : where);
        } else {
            done_.push_back(AnsiString());
            errors_.push_back(source + ": " + error);
        }
    }
    return errors_.empty();
}

bool TJamFileOperation::Run(const AnsiString& source, AnsiString& destination, AnsiString& error) {
    struct stat st {};
    if (source.IsEmpty() || ::lstat(source.c_str(), &st) != 0) {
        error = "it does not exist";
        return false;
    }
    if (Operation == jfoDelete) return AllowUndo ? MoveToTrash(source, &error) : DeletePermanently(source, &error);
    if (destination.IsEmpty()) {
        error = "no destination given";
        return false;
    }
    // A name taken between this test and the operation makes the operation fail: nothing
    // is replaced either way.
    for (int renames = 0; Exists(destination); ++renames) {
        const AnsiString other = RenameOnCollision && renames < 3 ? RenameOnCollision(destination) : AnsiString();
        if (other.IsEmpty() || other == destination) {
            error = "'" + destination + "' already exists";
            return false;
        }
        destination = other;
    }
    if (Operation == jfoMove) return MoveFile(source, destination, &error);
    if (S_ISDIR(st.st_mode)) return CopyFolderTree(source, destination, &error);
    return CopyFile(source, destination, true, &error);
}
