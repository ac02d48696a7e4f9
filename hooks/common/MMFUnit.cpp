#include "hooks/common/MMFUnit.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdint>
#include <map>
#include <mutex>
#include <new>

namespace vthooks {

struct MMFMapping {
    int Fd = -1;
    uint32_t Size = 0;
    bool Created = false;
    pid_t Creator = 0;
    std::string Name;
};

namespace {

// munmap needs the length of a view; the operations name a view by its address alone.
struct Views {
    std::mutex Mutex;
    std::map<uint8_t*, size_t> Lengths;
};

// Never destroyed, as a library's last release runs at its unload; kept in the library's own
// storage, not the heap, so unloading the library leaves no block without an owner.
Views& TheViews() {
    alignas(Views) static unsigned char storage[sizeof(Views)];
    static Views* views = new (storage) Views;
    return *views;
}

// Open-file-description locks: unlike classic fcntl locks they belong to the descriptor
// that took them, so opening and closing the record elsewhere in the holder's process
// neither drops the lock nor lets a second create in that process mistake the record
// for an abandoned one.
bool LockWhole(int fd) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

bool NameRefersTo(const std::string& name, int fd) {
    const int other = shm_open(name.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (other < 0) return false;
    struct stat a {}, b {};
    const bool same = fstat(fd, &a) == 0 && fstat(other, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    close(other);
    return same;
}

// Removes the name of a record whose creator is gone (nobody holds its lock). Every
// remover holds the lock of the record the name refers to, so the name cannot change
// between the check and the removal. True when the name is free to be created again.
bool RemoveAbandoned(const std::string& name) {
    const int fd = shm_open(name.c_str(), O_RDWR | O_CLOEXEC, 0);
    if (fd < 0) return errno == ENOENT;
    const bool removed = LockWhole(fd) && NameRefersTo(name, fd) && shm_unlink(name.c_str()) == 0;
    close(fd);
    return removed;
}

HMMF Holding(int fd, uint32_t size, bool created, const std::string& name) {
    auto* m = new (std::nothrow) MMFMapping{fd, size, created, created ? getpid() : 0, name};
    if (!m) {
        if (created) shm_unlink(name.c_str());
        close(fd);
    }
    return m;
}

}  // namespace

std::string MMFSystemName(const char* name, const char* display) {
    if (!display) display = std::getenv("DISPLAY");
    std::string key = display ? display : "";
    // "host:display.screen": the screen is not part of the display.
    if (const size_t colon = key.rfind(':'); colon != std::string::npos)
        if (const size_t dot = key.find('.', colon); dot != std::string::npos) key.erase(dot);
    // A shared-memory name holds no further slash (a display may name a socket path).
    for (char& c : key)
        if (c == '/') c = '_';
    return "/" + std::string(name) + "." + std::to_string(getuid()) + "." + key;
}

HMMF CreateMMF(const char* recordName, uint32_t size) {
    if (!recordName || size == 0) return nullptr;
    const std::string name = MMFSystemName(recordName);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno != EEXIST || attempt > 0 || !RemoveAbandoned(name)) return nullptr;
            continue;
        }
        // Between the exclusive open and the lock another creator may have found the
        // record unlocked and removed it; then the name is no longer ours.
        if (!LockWhole(fd) || !NameRefersTo(name, fd)) {
            close(fd);
            return nullptr;
        }
        if (fchmod(fd, 0600) != 0 || ftruncate(fd, size) != 0) {
            shm_unlink(name.c_str());
            close(fd);
            return nullptr;
        }
        return Holding(fd, size, true, name);
    }
    return nullptr;
}

HMMF OpenMMF(const char* recordName) {
    if (!recordName) return nullptr;
    const std::string name = MMFSystemName(recordName);
    const int fd = shm_open(name.c_str(), O_RDWR | O_CLOEXEC, 0);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (fstat(fd, &st) != 0 || st.st_size <= 0 || st.st_size > INT32_MAX) {
        close(fd);
        return nullptr;
    }
    return Holding(fd, uint32_t(st.st_size), false, name);
}

uint8_t* MapMMF(HMMF handle) {
    if (!handle || handle->Fd < 0) return nullptr;
    void* p = mmap(nullptr, handle->Size, PROT_READ | PROT_WRITE, MAP_SHARED, handle->Fd, 0);
    if (p == MAP_FAILED) return nullptr;
    auto* view = static_cast<uint8_t*>(p);
    Views& views = TheViews();
    std::lock_guard lock(views.Mutex);
    views.Lengths[view] = handle->Size;
    return view;
}

bool UnMapMMF(uint8_t* view) {
    if (!view) return false;
    Views& views = TheViews();
    std::lock_guard lock(views.Mutex);
    const auto it = views.Lengths.find(view);
    if (it == views.Lengths.end() || munmap(view, it->second) != 0) return false;
    views.Lengths.erase(it);
    return true;
}

bool CloseMMF(HMMF handle) {
    if (!handle) return false;
    // A forked child has the handle but not the record: only the creating process removes
    // the name. Removing it before closing keeps the lock over the removal.
    if (handle->Created && handle->Creator == getpid()) shm_unlink(handle->Name.c_str());
    const bool closed = close(handle->Fd) == 0;
    delete handle;
    return closed;
}

}  // namespace vthooks
