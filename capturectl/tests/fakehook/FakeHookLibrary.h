#pragma once
// A stand-in for the hook libraries that the tests drive: it exports the keyboard and the
// mouse library's names, records every call, answers from its state, and hands out the last
// event the test put there. Built as libVtKeyHk.so and libVtMouseHk.so, once whole and once
// without the last export of each library (FAKE_HOOK_PARTIAL).

#include <cstdint>
#include <string>
#include <vector>

struct FakeHookCall {
    std::string Name;
    std::vector<uint32_t> Args;  // Booleans as 0/1; the pointer exports' values, not addresses
};

struct FakeHookState {
    bool Running = false;
    bool StartResult = true;  // what a start answers when no hook runs
    std::vector<FakeHookCall> Calls;
    uint8_t LastEvent[20] = {};
    // New values the pointer exports write back; -1: they leave the value as it is.
    int NewX = -1, NewY = -1;
};

extern "C" FakeHookState* FakeHook_State();
