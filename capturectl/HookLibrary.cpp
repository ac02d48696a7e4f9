#include "capturectl/HookLibrary.h"

#include <dlfcn.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

AnsiString& FolderSlot() {
    static AnsiString folder;
    return folder;
}

// The references that are held. The list is never freed and the flag is trivially
// destructible: a component may release its reference during static destruction, after the
// release at exit has run.
std::vector<void*>* g_held = nullptr;
bool g_releasedAtExit = false;

struct ReleaseAtExit {
    ~ReleaseAtExit() {
        for (void* handle : *g_held) dlclose(handle);
        g_held->clear();
        g_releasedAtExit = true;
    }
};

std::vector<void*>& Held() {
    if (!g_held) g_held = new std::vector<void*>;
    static ReleaseAtExit releaseAtExit;
    return *g_held;
}

}  // namespace

void THookLibrary::SetFolder(const AnsiString& folder) { FolderSlot() = folder; }

AnsiString THookLibrary::Folder() { return FolderSlot(); }

bool THookLibrary::Load(const char* file, const char* const* names, size_t count, void** exports) {
    if (handle_) return false;
    const std::string folder = FolderSlot().str();
    const std::string path = folder.empty() ? std::string(file) : folder + "/" + file;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return false;
    std::vector<void*> bound(count);
    for (size_t i = 0; i < count; ++i) {
        bound[i] = dlsym(handle, names[i]);
        if (!bound[i]) {
            dlclose(handle);
            return false;
        }
    }
    std::copy(bound.begin(), bound.end(), exports);
    handle_ = handle;
    Held().push_back(handle);
    return true;
}

bool THookLibrary::Loaded() const { return handle_ && !g_releasedAtExit; }

void THookLibrary::Unload() {
    if (!handle_) return;
    if (g_releasedAtExit) {
        handle_ = nullptr;
        return;
    }
    auto& handles = Held();
    if (const auto it = std::find(handles.begin(), handles.end(), handle_); it != handles.end()) handles.erase(it);
    dlclose(handle_);
    handle_ = nullptr;
}
