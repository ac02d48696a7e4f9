#pragma once
// Replaces a whole file so that a crash or a failed write leaves either the complete old
// file or the complete new one, never part of one: the bytes go to a hidden temporary in
// the same folder (".name.XXXXXX.tmp"), are flushed to disk, take the target's permissions
// (the umask's for a new file), and the temporary is renamed over the target. A symlink is
// followed unless the rules say otherwise: its target is replaced. On failure the temporary
// is removed, the target is untouched, and errno tells why.

#include <functional>
#include <string>

// What a replacement does with what it finds at the path. The defaults suit the user's own
// file: a link is followed and the file keeps its mode. A copy the program keeps beside a
// file is written with FollowLinks false: a link (or anything but a folder) at the path is
// replaced itself, so a link planted there never makes the write land on another file.
struct ReplaceRules {
    bool FollowLinks = true;
    int Mode = -1;  // the new file's permission bits; -1: the replaced file's, else the umask's
};

// write fills the open descriptor and answers whether it succeeded.
bool SafeReplaceFile(const std::string& path, const std::function<bool(int fd)>& write,
                     const ReplaceRules& rules = {});
bool SafeReplaceFileWith(const std::string& path, const std::string& data, const ReplaceRules& rules = {});
// The source's bytes replace the target the same way (the source stays).
bool SafeCopyFileOver(const std::string& source, const std::string& target, const ReplaceRules& rules = {});
// Removes the temporaries of replacements that never finished (a killed writer) from a
// folder: a writer holds a lock on its temporary, so only one no process writes is removed,
// and only once it is older than minimumAgeSeconds. Answers how many went.
int RemoveAbandonedReplacements(const std::string& folder, int minimumAgeSeconds = 5);
