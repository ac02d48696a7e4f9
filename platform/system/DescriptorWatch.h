#pragma once
// Readable descriptors of the system layer (the single-instance socket, the signal pipe)
// reach the GUI thread through a watcher that the UI layer installs; without one (tests
// without a GUI) the owner polls and handles them itself.

#include <functional>

class IDescriptorWatcher {
public:
    virtual ~IDescriptorWatcher() = default;
    // Calls onReadable on the GUI thread whenever fd has data, until Unwatch.
    virtual void Watch(int fd, std::function<void()> onReadable) = 0;
    virtual void Unwatch(int fd) = 0;
};

// Null removes the watcher; descriptors watched before stay watched.
void SetDescriptorWatcher(IDescriptorWatcher* watcher);
IDescriptorWatcher* DescriptorWatcher();
