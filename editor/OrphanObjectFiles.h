#pragma once
// Object files whose image is gone: "shot.png.objects" without "shot.png" beside it.

#include "platform/core/AnsiString.h"

// Moves the orphaned object files of folder (with or without a trailing "/") to the trash;
// folders are never touched, a failed move is ignored.
void RemoveOrphanObjectFilesIn(AnsiString folder);
