#pragma once
// Files dropped on a control from file managers: drag and drop of URI lists (XDND).

#include "platform/core/AnsiString.h"

#include <functional>
#include <vector>

class TWinControl;

// The URIs of one drop as the list carries them (still percent-encoded), in order.
using TDropFilesHandler = std::function<void(const std::vector<AnsiString>& uris)>;
// The control accepts drops of URI lists and hands each drop to handler; null stops it.
void SetDropFilesHandler(TWinControl* control, TDropFilesHandler handler);
bool AcceptsDroppedFiles(const TWinControl* control);
// The lines of a text/uri-list: without comment lines, empty lines and line ends.
std::vector<AnsiString> ParseUriList(const std::string& data);
