#include "platform/system/DescriptorWatch.h"

namespace {
IDescriptorWatcher* g_watcher = nullptr;
}

void SetDescriptorWatcher(IDescriptorWatcher* watcher) { g_watcher = watcher; }

IDescriptorWatcher* DescriptorWatcher() { return g_watcher; }
