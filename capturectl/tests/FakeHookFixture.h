#pragma once
// The hook wrappers on a fake desktop, loading stand-ins for the hook libraries
// (fakehook/FakeHookLibrary.h) whose state the test reads and sets through a reference of
// its own to the same files.

#include "capturectl/HookLibrary.h"
#include "fakehook/FakeHookLibrary.h"
#include "platform/desktop/fake/FakeDesktop.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class FakeHooks : public ::testing::Test {
protected:
    static std::string FakeFolder(const char* kind) { return std::string(PICTAVO_FAKE_HOOK_DIR "/") + kind; }

    void SetUp() override {
        auto fake = std::make_unique<desktop::FakeDesktop>();
        fake_ = fake.get();
        previous_ = desktop::Desktop::Replace(std::move(fake));
        THookLibrary::SetFolder(FakeFolder("full"));
        keyLib_ = dlopen((FakeFolder("full") + "/libVtKeyHk.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        mouseLib_ = dlopen((FakeFolder("full") + "/libVtMouseHk.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_TRUE(keyLib_ && mouseLib_) << dlerror();
        keyState_ = StateOf(keyLib_);
        mouseState_ = StateOf(mouseLib_);
        *keyState_ = FakeHookState{};
        *mouseState_ = FakeHookState{};
    }

    void TearDown() override {
        THookLibrary::SetFolder("");
        if (keyLib_) dlclose(keyLib_);
        if (mouseLib_) dlclose(mouseLib_);
        desktop::Desktop::Replace(std::move(previous_));
    }

    static FakeHookState* StateOf(void* library) {
        auto state = reinterpret_cast<FakeHookState* (*)()>(dlsym(library, "FakeHook_State"));
        return state ? state() : nullptr;
    }

    // The names of the calls the library saw.
    static std::vector<std::string> CallNames(const FakeHookState& state) {
        std::vector<std::string> names;
        for (const FakeHookCall& call : state.Calls) names.push_back(call.Name);
        return names;
    }
    // The arguments of the last call of that name; empty when there was none.
    static std::vector<uint32_t> LastArgs(const FakeHookState& state, const std::string& name) {
        for (auto it = state.Calls.rbegin(); it != state.Calls.rend(); ++it)
            if (it->Name == name) return it->Args;
        return {};
    }

    desktop::FakeDesktop* fake_ = nullptr;
    std::unique_ptr<desktop::IDesktop> previous_;
    void* keyLib_ = nullptr;
    void* mouseLib_ = nullptr;
    FakeHookState* keyState_ = nullptr;
    FakeHookState* mouseState_ = nullptr;
};
