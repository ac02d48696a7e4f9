#include "platform/core/LazyLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <utility>

TLazyLibrary::TLazyLibrary(const char* what, std::initializer_list<const char*> sonames, TLifetime lifetime)
    : what_(what), sonames_(sonames.begin(), sonames.end()), lifetime_(lifetime) {}

TLazyLibrary::TLazyLibrary(const char* what, std::vector<std::string> sonames, TLifetime lifetime)
    : what_(what), sonames_(std::move(sonames)), lifetime_(lifetime) {}

std::string TLazyLibrary::ExecutableFolder() {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return std::string();
    std::string path(self, size_t(n));
    path.erase(path.find_last_of('/') + 1);
    return path;
}

std::vector<std::string> TLazyLibrary::ProgramModule(const char* file) {
    std::vector<std::string> names;
    if (const std::string folder = ExecutableFolder(); !folder.empty()) names.push_back(folder + file);
    names.emplace_back(file);
    return names;
}

TLazyLibrary::~TLazyLibrary() {
    if (handle_ && lifetime_ == UnloadedWithObject) dlclose(handle_);
}

void* TLazyLibrary::Symbol(const char* name) {
    if (!handle_) {
        std::string reason;
        for (const std::string& soname : sonames_) {
            handle_ = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (handle_) break;
            if (const char* e = dlerror(); e && reason.empty()) reason = e;
        }
        if (!handle_)
            throw ELibraryMissing(AnsiString("The library " + what_ + " is needed for this but cannot be loaded (" +
                                             reason + "); install it and try again."));
    }
    dlerror();
    void* address = dlsym(handle_, name);
    if (!address)
        throw ELibraryMissing(AnsiString("The installed library " + what_ + " lacks " + name +
                                         "; install the version this program was built for."));
    return address;
}
