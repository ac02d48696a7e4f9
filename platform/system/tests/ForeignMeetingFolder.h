#pragma once
// A shared temporary folder (sticky, open to all) in which the meeting folder of this user's
// instances was made first by another user and left open to others: one no start may use.

#include <string>

#include <sys/stat.h>
#include <unistd.h>

// Makes tmp so; answers the meeting folder, or "" when it could not be made.
inline std::string MakeForeignMeetingFolder(const std::string& tmp) {
    const std::string taken = tmp + "/pictavo-" + std::to_string(geteuid());
    if (mkdir(tmp.c_str(), 0700) != 0 || chmod(tmp.c_str(), 01777) != 0) return "";
    if (mkdir(taken.c_str(), 0700) != 0 || chmod(taken.c_str(), 0777) != 0) return "";
    // Run as root, the folder gets another owner too; as a user, being open to others is enough.
    if (geteuid() == 0 && chown(taken.c_str(), 65534, 65534) != 0) return "";
    return taken;
}
