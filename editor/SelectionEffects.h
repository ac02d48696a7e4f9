#pragma once
// The menu entries of the selection effects ("Enhance selection - Blur outside", "Interlace
// inside selected region", ...): one table of the flags each passes to
// TMainForm::EnhanceSelection and whether it merges the transparency first.

class TCommandRegistry;

void RegisterSelectionEffectCommands(TCommandRegistry& registry);
