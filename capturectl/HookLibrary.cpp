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

// The references that are held; the ones left at exit are released then.
struct HeldLibraries {
    std::vector<void*> Handles;
    ~HeldLibraries() {
        for (void* handle : Handles) dlclose(handle);
    }
};

HeldLibraries& Held() {
    static HeldLibraries held;
    return held;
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
    Held().Handles.push_back(handle);
    return true;
}

void THookLibrary::Unload() {
    if (!handle_) return;
    auto& handles = Held().Handles;
    if (const auto it = std::find(handles.begin(), handles.end(), handle_); it != handles.end()) handles.erase(it);
    dlclose(handle_);
    handle_ = nullptr;
}
