// The program's launcher, bin/Pictavo: a second start hands its arguments to the running
// instance and ends without loading the program and its libraries; otherwise the program
// (bin/program/Pictavo) replaces this process, told where it was started from.
#include "app/PathArguments.h"
#include "platform/system/InstanceHandOver.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    // The running instance works in a folder of its own: paths go over as absolute ones.
    const std::vector<std::string> args = WithAbsolutePaths({argv + 1, argv + argc}, WorkingFolder());
    switch (one_instance::CheckBeforeStart("Pictavo", args)) {
        case one_instance::LaunchCheck::Delivered: return 0;
        case one_instance::LaunchCheck::Further: setenv("PICTAVO_FURTHER_INSTANCE", "1", 1); break;
        case one_instance::LaunchCheck::NoInstance: break;
    }
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        std::perror("Pictavo: /proc/self/exe");
        return 127;
    }
    self[n] = '\0';
    // The program's folder, its settings beside it and the start-with-the-session entry
    // name this file, not the program's own.
    setenv("PICTAVO_LAUNCHER", self, 1);
    // Big pages for the heap: the start fills tens of megabytes of new heap, and each page
    // fault is dear, the more so on a virtual machine. The user's own settings come after
    // ours and win; the program puts the variable back as it was before it starts anything.
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (tunables) setenv("PICTAVO_GLIBC_TUNABLES", tunables, 1);
    // Blocks of a megabyte and more (images, their temporaries) are mapped and unmapped on
    // their own: otherwise malloc raises that bound past the first one freed and keeps those
    // that follow in the heap, resident after their image went.
    const std::string allocator = "glibc.malloc.hugetlb=1:glibc.malloc.mmap_threshold=1048576";
    setenv("GLIBC_TUNABLES", (tunables && *tunables ? allocator + ":" + tunables : allocator).c_str(), 1);
    std::string program(self);
    program.replace(program.rfind('/'), std::string::npos, "/program/Pictavo");
    execv(program.c_str(), argv);
    std::fprintf(stderr, "Pictavo: cannot start %s: %s\n", program.c_str(), std::strerror(errno));
    return 127;
}
