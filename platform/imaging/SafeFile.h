#pragma once
// Internal: writes a file so that a failure never destroys the previous one. The bytes go to
// a hidden temporary name in the same folder (".name.XXXXXX.tmp", which no image mask
// matches), are flushed to disk, and the temporary is renamed over the target, taking the
// target's permissions (or the umask's for a new file). A file the user named follows a
// link of the user's own: its target is replaced; a file the program names beside another
// one passes rules that replace whatever stands at its name (platform/core/SafeReplace.h).
// Any failure raises EIEException with the reason and removes the temporary.

#include "platform/core/AnsiString.h"
#include "platform/core/SafeReplace.h"
#include "platform/core/Streams.h"

#include <functional>

void IESafeWriteFile(const AnsiString& fileName, const std::function<void(TStream&)>& write,
                     const ReplaceRules& rules = ReplaceRules{.FollowLinks = true});
