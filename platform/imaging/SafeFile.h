#pragma once
// Internal: writes a file so that a failure never destroys the previous one. The bytes go to
// a hidden temporary name in the same folder (".name.XXXXXX.tmp", which no image mask
// matches), are flushed to disk, and the temporary is renamed over the target, taking the
// target's permissions (or the umask's for a new file). A symlink is followed: its target
// is replaced. Any failure raises EIEException with the reason and removes the temporary.

#include "platform/core/AnsiString.h"
#include "platform/core/Streams.h"

#include <functional>

void IESafeWriteFile(const AnsiString& fileName, const std::function<void(TStream&)>& write);
