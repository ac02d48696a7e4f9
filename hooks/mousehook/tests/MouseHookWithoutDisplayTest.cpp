#include "hooks/common/MMFUnit.h"
#include "hooks/mousehook/UMouseHook.h"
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

TEST(MouseHookWithoutDisplay, StartRefusesAndThePointerExportsStillCompute) {
    // Runs with the x11 tests: the record name is the same for every hook of this user.
    const hooktest::NoDisplay noDisplay;
    void* lib = dlopen((std::string(PICTAVO_BIN_DIR) + "/" + kMouseHookLibraryFile).c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto start = reinterpret_cast<MouseHook_Start_t>(dlsym(lib, "MouseHook_Start"));
    auto stop = reinterpret_cast<MouseHook_Stop_t>(dlsym(lib, "MouseHook_Stop"));
    auto update = reinterpret_cast<MouseHook_UpdateHook_t>(dlsym(lib, "MouseHook_UpdateHook"));
    auto wrap = reinterpret_cast<MouseHook_WrapPointer_t>(dlsym(lib, "MouseHook_WrapPointer"));
    ASSERT_TRUE(start && stop && update && wrap);

    EXPECT_FALSE(start(1, 1224, 0, 0, 0));
    EXPECT_FALSE(stop());
    EXPECT_FALSE(update(1, 1, 1));
    const int fd = shm_open(vthooks::MMFSystemName(vthooks::kMouseHookRecordName).c_str(), O_RDONLY, 0);
    EXPECT_LT(fd, 0) << "a failed start leaves no record";
    if (fd >= 0) close(fd);

    uint16_t x = 0, y = 500;
    wrap(1, 0, &x, &y);
    EXPECT_EQ(x, 65534);
    EXPECT_EQ(y, 500);
    wrap(1, 0, nullptr, &y);  // refused, not a crash
    dlclose(lib);
}
