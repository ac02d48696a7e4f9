#pragma once
// Percent-encoding of local paths, as file URIs and trash info files carry them.

#include "platform/core/AnsiString.h"

// Every byte outside the unreserved set (letters, digits, "-", ".", "_", "~") and "/"
// becomes "%XX" with upper-case digits.
AnsiString PercentEncodePath(const AnsiString& path);
// "file://" + the encoded path; a relative path is taken below the current directory.
AnsiString FileUriFromPath(const AnsiString& path);
// The absolute form of a path, against the current directory; the text itself is not
// cleaned up.
AnsiString AbsolutePath(const AnsiString& path);
// The local path of a "file:" URI ("file:///p", "file://localhost/p", "file:/p"),
// percent-decoded; empty for other schemes, other hosts and damaged escapes.
AnsiString PathFromFileUri(const AnsiString& uri);
