#pragma once
// The watches of IDesktop::WatchDesktop, shared by the backends: a handler may end its own
// watch or another one while the changes are handed out.

#include "platform/desktop/Desktop.h"

#include <functional>
#include <map>
#include <vector>

namespace desktop {

class DesktopWatches {
public:
    using Handler = std::function<void(const DesktopChange&)>;
    int Add(Handler handler) {
        handlers_[++last_] = std::move(handler);
        return last_;
    }
    // False when there was no such watch.
    bool Remove(int id) { return handlers_.erase(id) > 0; }
    bool Empty() const { return handlers_.empty(); }
    void Notify(const std::vector<DesktopChange>& changes) {
        for (const DesktopChange& change : changes) {
            std::vector<int> ids;
            for (const auto& entry : handlers_) ids.push_back(entry.first);
            for (int id : ids)
                if (const auto it = handlers_.find(id); it != handlers_.end()) {
                    const Handler handler = it->second;
                    handler(change);
                }
        }
    }

private:
    std::map<int, Handler> handlers_;
    int last_ = 0;
};

}  // namespace desktop
