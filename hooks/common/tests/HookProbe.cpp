// hook_probe <library> key|mouse: tries to start a hook from a process of its own.
// Exit code 0: the hook started (and was stopped again), 1: the start was refused,
// 2: the library or an export is missing.
#include "platform/desktop/InputHooks.h"

#include <dlfcn.h>

#include <cstring>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) return 2;
    int result = 2;
    if (std::strcmp(argv[2], "key") == 0) {
        auto start = reinterpret_cast<desktop::KeyboardHook_Start_t>(dlsym(library, "KeyboardHook_Start"));
        auto stop = reinterpret_cast<desktop::KeyboardHook_Stop_t>(dlsym(library, "KeyboardHook_Stop"));
        if (start && stop) result = start(0, 1124, 0) ? (stop(), 0) : 1;
    } else if (std::strcmp(argv[2], "mouse") == 0) {
        auto start = reinterpret_cast<desktop::MouseHook_Start_t>(dlsym(library, "MouseHook_Start"));
        auto stop = reinterpret_cast<desktop::MouseHook_Stop_t>(dlsym(library, "MouseHook_Stop"));
        if (start && stop) result = start(0, 1224, 0, 0, 0) ? (stop(), 0) : 1;
    }
    dlclose(library);
    return result;
}
