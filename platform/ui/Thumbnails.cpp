#include "platform/ui/Thumbnails.h"

namespace {
TThumbnailLoader* g_loader = nullptr;
}

TThumbnailLoader* ThumbnailLoader() { return g_loader; }

void SetThumbnailLoader(TThumbnailLoader* loader) { g_loader = loader; }
