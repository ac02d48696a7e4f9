#pragma once
// Common dialogs under the test's control: each Execute takes the next scripted answer,
// which sets the choice on the dialog (FileName, Color, Font, ...) and returns whether the
// user confirmed. An unscripted dialog fails the test and is cancelled; answers left over
// at the test's end fail it too. The gui test main installs this.

#include "platform/ui/CommonDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace uitest {

using DialogAnswer = std::function<bool(TCommonDialog* dialog)>;
void ScriptDialogs(std::vector<DialogAnswer> answers);
// Class names of the dialogs executed since the test started, in order.
const std::vector<AnsiString>& ExecutedDialogs();

// Installs the handler and the per-test checks (before the result printer).
void InstallDialogScript(::testing::TestEventListeners& listeners);

}  // namespace uitest
