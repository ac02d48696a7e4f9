#pragma once
// The utility library's UI services (message boxes, the clipboard) on the UI layer. The
// program installs them once, so the non-visual utilities reach the desktop.

class IUiServices;

IUiServices& LayerUiServices();
// Installs LayerUiServices unless other services are installed (a test's fakes).
void InstallLayerUiServices();
