#pragma once
// Test support for code with forms: modal loops driven by the test under a watchdog,
// scripted message boxes (an unscripted one fails the test), synthetic mouse and key input,
// and comparison with reference pictures. Link pictavo_gui_test_main, whose main() starts
// the application offscreen (Fusion style, Liberation fonts, US English) and installs the
// hooks below.

#include "platform/graphics/Bitmap.h"
#include "platform/ui/Control.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace uitest {

// ---- modal loops ------------------------------------------------------------------------
// The next modal loop that starts (ShowModal of any form, here or deep in the code under
// test) runs action inside the loop. A loop still running timeoutMs later fails the test and
// is ended with mrCancel. A modal loop without a queued action fails the test and is
// cancelled at once.
void WhenModal(std::function<void(TCustomForm* form)> action, int timeoutMs = 30000);
// Shows form modally and runs action inside its loop; answers the modal result.
TModalResult ShowModalAndDo(TCustomForm* form, std::function<void(TCustomForm* form)> action, int timeoutMs = 30000);

// ---- message boxes ----------------------------------------------------------------------
// Answers for the next message boxes, in order (mr* values, which equal the ID* values).
void ScriptMessageBoxes(std::vector<int> answers);
// The boxes shown since the test started.
const std::vector<TMessageBoxRequest>& ShownMessageBoxes();

// ---- events -----------------------------------------------------------------------------
// Handles pending events (also posted layer messages and queued thread calls).
void ProcessEvents();
// Handles events until pred holds or timeoutMs passed; answers pred's last value.
[[nodiscard]] bool WaitUntil(const std::function<bool()>& pred, int timeoutMs = 30000);

// ---- synthetic input --------------------------------------------------------------------
// Positions are client coordinates of the control; -1 means its centre.
void MouseDown(TControl* c, int x = -1, int y = -1, TMouseButton button = mbLeft, TShiftState shift = {});
void MouseUp(TControl* c, int x = -1, int y = -1, TMouseButton button = mbLeft, TShiftState shift = {});
void MouseMove(TControl* c, int x, int y, TShiftState shift = {});
void Click(TControl* c, int x = -1, int y = -1, TMouseButton button = mbLeft, TShiftState shift = {});
void DblClick(TControl* c, int x = -1, int y = -1);
void Wheel(TControl* c, int delta, TShiftState shift = {});
// A sideways tilt of the wheel, delta above 0 to the right.
void HWheel(TControl* c, int delta, TShiftState shift = {});
// A key by its virtual-key code, pressed and released (the text follows from the key).
void KeyDown(TControl* c, Word vk, TShiftState shift = {});
void KeyUp(TControl* c, Word vk, TShiftState shift = {});
void KeyStroke(TControl* c, Word vk, TShiftState shift = {});
// UTF-8 text, key by key; a character beyond ASCII comes as a key event that carries it.
void TypeText(TControl* c, const AnsiString& text);
// Drags a URI list (text/uri-list lines as given) onto the control and drops it there, as
// a file manager does; false when the control did not take the drag.
bool DropUris(TControl* c, const std::vector<AnsiString>& uris);

// ---- pictures ---------------------------------------------------------------------------
// The control as it shows on the screen (pf32bit).
void GrabControl(TControl* c, TBitmap* out);
// The control's part of its window as the last paints left it, without painting it again
// (pf32bit); false when the window keeps no such picture.
bool WindowPixels(TControl* c, TBitmap* out);
// Compares with the reference picture at referencePath (PNG): every channel within
// tolerance, except at most maxBadPixels pixels. On failure the actual and expected
// pictures go to the test's artefact folder. With PICTAVO_UPDATE_REFERENCE_PICTURES=1 in
// the environment the reference is (re)written from actual and the check passes.
::testing::AssertionResult MatchesReferencePicture(const TBitmap& actual, const std::string& referencePath,
                                                   int tolerance = 8, int maxBadPixels = 0);

// The control as the server shows it once its first paints and idle updates settled,
// against the reference picture: as MatchesReferencePicture, judged when the picture matches
// or timeoutMs passed.
::testing::AssertionResult ShowsReferencePicture(TControl* c, const std::string& referencePath, int tolerance,
                                                 int maxBadPixels, int timeoutMs = 30000);

// Installs the message-box script, the modal-loop hook and the per-test checks (the gui
// test main does it).
void InstallTestHooks();

}  // namespace uitest
