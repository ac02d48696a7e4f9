#include "hooks/common/SharedRecord.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace vthooks {
namespace {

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

}  // namespace

SharedRecord::~SharedRecord() {
    Unmap();
    Close();
}

std::string SharedRecord::NameFor(const char* recordName) {
    return "/" + std::string(recordName) + "." + std::to_string(getuid());
}

bool SharedRecord::Create(const std::string& name, uint32_t size) {
    if (fd_ >= 0 || size == 0) return false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno != EEXIST || attempt > 0 || !RemoveAbandoned(name)) return false;
            continue;
        }
        // Between the exclusive open and the lock another creator may have found the
        // record unlocked and removed it; then the name is no longer ours.
        if (!LockWhole(fd) || !NameRefersTo(name, fd)) {
            close(fd);
            return false;
        }
        if (fchmod(fd, 0600) != 0 || ftruncate(fd, size) != 0) {
            shm_unlink(name.c_str());
            close(fd);
            return false;
        }
        fd_ = fd;
        size_ = size;
        created_ = true;
        creator_ = getpid();
        name_ = name;
        return true;
    }
    return false;
}

bool SharedRecord::Open(const std::string& name) {
    if (fd_ >= 0) return false;
    const int fd = shm_open(name.c_str(), O_RDWR | O_CLOEXEC, 0);
    if (fd < 0) return false;
    struct stat st {};
    if (fstat(fd, &st) != 0 || st.st_size <= 0 || st.st_size > INT32_MAX) {
        close(fd);
        return false;
    }
    fd_ = fd;
    size_ = static_cast<uint32_t>(st.st_size);
    created_ = false;
    name_ = name;
    return true;
}

uint8_t* SharedRecord::Map() {
    if (fd_ < 0) return nullptr;
    if (view_) return view_;
    void* p = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
    if (p == MAP_FAILED) return nullptr;
    view_ = static_cast<uint8_t*>(p);
    viewLength_ = size_;
    return view_;
}

bool SharedRecord::Unmap() {
    if (!view_) return false;
    if (munmap(view_, viewLength_) != 0) return false;
    view_ = nullptr;
    viewLength_ = 0;
    return true;
}

bool SharedRecord::Close() {
    if (fd_ < 0) return false;
    // A forked child shares the descriptor but not the record: only the creating process
    // removes the name. Removing it before closing keeps the lock over the removal.
    if (created_ && creator_ == getpid()) shm_unlink(name_.c_str());
    const bool closed = close(fd_) == 0;
    fd_ = -1;
    created_ = false;
    name_.clear();
    return closed;
}

}  // namespace vthooks
