#pragma once
// The tool-options panel's settings that the main form keeps between runs, as the property
// saver names them ("Component.Property").
#include <span>

std::span<const char* const> ToolPanelSavedProperties();
