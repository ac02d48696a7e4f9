#include "FakeHookLibrary.h"

namespace {

FakeHookState g_state;

uint8_t Start(const char* name, std::vector<uint32_t> args) {
    g_state.Calls.push_back({name, std::move(args)});
    if (g_state.Running || !g_state.StartResult) return 0;
    g_state.Running = true;
    return 1;
}

uint8_t Stop(const char* name) {
    g_state.Calls.push_back({name, {}});
    if (!g_state.Running) return 0;
    g_state.Running = false;
    return 1;
}

uint8_t Update(const char* name, std::vector<uint32_t> args) {
    g_state.Calls.push_back({name, std::move(args)});
    return g_state.Running;
}

const uint8_t* Data(const char* name) {
    g_state.Calls.push_back({name, {}});
    return g_state.Running ? g_state.LastEvent : nullptr;
}

void WriteBack(uint16_t* x, uint16_t* y) {
    if (g_state.NewX >= 0) *x = uint16_t(g_state.NewX);
    if (g_state.NewY >= 0) *y = uint16_t(g_state.NewY);
}

}  // namespace

extern "C" {

FakeHookState* FakeHook_State() { return &g_state; }

uint8_t KeyboardHook_Start(uint32_t window, uint32_t msg, uint8_t disable) {
    return Start("KeyboardHook_Start", {window, msg, disable});
}
uint8_t KeyboardHook_StartLL(uint32_t window, uint32_t msg, uint8_t disable, uint8_t injected) {
    return Start("KeyboardHook_StartLL", {window, msg, disable, injected});
}
uint8_t KeyboardHook_Stop() { return Stop("KeyboardHook_Stop"); }
uint8_t KeyboardHook_StopLL() { return Stop("KeyboardHook_StopLL"); }
uint8_t KeyboardHook_UpdateHook(uint8_t disable) { return Update("KeyboardHook_UpdateHook", {disable}); }
uint8_t KeyboardHook_UpdateHookLL(uint8_t disable, uint8_t injected) {
    return Update("KeyboardHook_UpdateHookLL", {disable, injected});
}
#ifndef FAKE_HOOK_PARTIAL
const uint8_t* KeyboardHook_GetDataLL() { return Data("KeyboardHook_GetDataLL"); }
#endif

uint8_t MouseHook_Start(uint32_t window, uint32_t msg, uint32_t flags1, uint32_t flags2, uint8_t swap) {
    return Start("MouseHook_Start", {window, msg, flags1, flags2, swap});
}
uint8_t MouseHook_Stop() { return Stop("MouseHook_Stop"); }
const uint8_t* MouseHook_GetData() { return Data("MouseHook_GetData"); }
uint8_t MouseHook_UpdateHook(uint32_t flags1, uint32_t flags2, uint8_t swap) {
    return Update("MouseHook_UpdateHook", {flags1, flags2, swap});
}
void MouseHook_InvertPointer(uint8_t doX, uint8_t doY, uint16_t* x, const uint16_t* prevX, uint16_t* y,
                             const uint16_t* prevY, uint8_t noClamp) {
    g_state.Calls.push_back({"MouseHook_InvertPointer", {doX, doY, *x, *prevX, *y, *prevY, noClamp}});
    WriteBack(x, y);
}
#ifndef FAKE_HOOK_PARTIAL
void MouseHook_WrapPointer(uint8_t atEdgeX, uint8_t atEdgeY, uint16_t* x, uint16_t* y) {
    g_state.Calls.push_back({"MouseHook_WrapPointer", {atEdgeX, atEdgeY, *x, *y}});
    WriteBack(x, y);
}
#endif
}
