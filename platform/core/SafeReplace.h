#pragma once
// Replaces a whole file so that a crash or a failed write leaves either the complete old
// file or the complete new one, never part of one: the bytes go to a hidden temporary in
// the same folder (".name.XXXXXX.tmp"), are flushed to disk, take the target's permissions
// (the umask's for a new file), and the temporary is renamed over the target. Whatever stood
// at the name is replaced, a link too, unless the rules say to follow it. On failure the
// temporary is removed, the target is untouched, and errno tells why.

#include <functional>
#include <string>

// What a replacement does with what it finds at the path. By default the new file takes the
// place of whatever stands at the name (anything but a folder), so a link planted there by
// someone who may write in the folder never makes the write land on another file: the
// program's own files are written so. A file the user named is written with FollowLinks: a
// link of the user's own at its name is followed and its target replaced; one another user
// owns is replaced itself, as the kernel's protected links do in shared folders. A file another user put at
// a name that is not followed lends the new one neither its rights nor its owner.
struct ReplaceRules {
    bool FollowLinks = false;
    int Mode = -1;           // the new file's permission bits; -1: the replaced file's, else the umask's
    bool OwnerOnly = false;  // the group's and others' bits are dropped from that mode
};

// write fills the open descriptor and answers whether it succeeded.
bool SafeReplaceFile(const std::string& path, const std::function<bool(int fd)>& write,
                     const ReplaceRules& rules = {});
bool SafeReplaceFileWith(const std::string& path, const std::string& data, const ReplaceRules& rules = {});
// The source's bytes replace the target the same way (the source stays).
bool SafeCopyFileOver(const std::string& source, const std::string& target, const ReplaceRules& rules = {});
// Removes the temporaries of replacements that never finished (a killed writer) from a
// folder: a writer holds a lock on its temporary, so only one no process writes is removed,
// only once it is older than minimumAgeSeconds, and only the user's own. Answers how many
// went.
int RemoveAbandonedReplacements(const std::string& folder, int minimumAgeSeconds = 5);
