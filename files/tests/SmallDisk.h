#pragma once
// While it lives, a folder is a disk of its own of a few kilobytes (a tmpfs), so that a
// write there fails as on a real full disk, with ENOSPC. The mount is made in a mount
// namespace of the calling thread's own, so nothing outside the test sees it and nothing is
// left mounted if the test dies. Mounted() is false where the process may not mount (the
// test then skips).

#include <sched.h>
#include <sys/mount.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>

class SmallDisk {
public:
    SmallDisk(const std::string& folder, size_t bytes) : folder_(folder) {
        static const bool isolated =
            ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        const std::string options = "size=" + std::to_string(bytes);
        mounted_ = isolated && ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    // Takes all the room the disk has left but about `left` bytes.
    void Fill(size_t left) {
        const int fd = ::open((folder_ + "/.filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) return;
        const std::string block(1024, 'x');
        off_t full = 0;
        while (::write(fd, block.data(), block.size()) == ssize_t(block.size())) full += off_t(block.size());
        if (::ftruncate(fd, full > off_t(left) ? full - off_t(left) : 0) != 0) {
            // The disk stays full: the tests then see a failure all the same.
        }
        ::close(fd);
    }

private:
    std::string folder_;
    bool mounted_ = false;
};
