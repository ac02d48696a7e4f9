#include "hooks/common/MMFUnit.h"
#include "hooks/keyhook/UKeyHook.h"
#include "platform/desktop/InputHooks.h"

#include "hooks/common/tests/HookTestSupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

using namespace desktop;

TEST(KeyHookWithoutDisplay, StartRefusesAndHoldsNothing) {
    // Runs with the x11 tests: the record name is the same for every hook of this user.
    const hooktest::NoDisplay noDisplay;
    void* lib = dlopen((std::string(PICTAVO_BIN_DIR) + "/" + kKeyHookLibraryFile).c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto start = reinterpret_cast<KeyboardHook_Start_t>(dlsym(lib, "KeyboardHook_Start"));
    auto startLL = reinterpret_cast<KeyboardHook_StartLL_t>(dlsym(lib, "KeyboardHook_StartLL"));
    auto stop = reinterpret_cast<KeyboardHook_Stop_t>(dlsym(lib, "KeyboardHook_Stop"));
    auto getData = reinterpret_cast<KeyboardHook_GetDataLL_t>(dlsym(lib, "KeyboardHook_GetDataLL"));
    ASSERT_TRUE(start && startLL && stop && getData);

    EXPECT_FALSE(start(1, 1124, 1));
    EXPECT_FALSE(startLL(1, 1124, 1, 1));
    EXPECT_FALSE(stop());
    EXPECT_EQ(getData(), nullptr);
    const int fd = shm_open(vthooks::MMFSystemName(vthooks::kKeyboardHookRecordName).c_str(), O_RDONLY, 0);
    EXPECT_LT(fd, 0) << "a failed start leaves no record";
    if (fd >= 0) close(fd);
    dlclose(lib);
}
