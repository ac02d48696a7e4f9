#pragma once
// The property saver of an editing dialog, in the main window's settings storage.

#include "storage/rsPropSaver.h"

#include <initializer_list>

// A saver named name on owner keeping its entries under section, with the part of the
// window's placement given; keepDefaults writes values equal to their defaults too.
TrsPropSaver* MakeDialogSaver(TComponent* owner, const char* name, const char* section,
                              TrsPropSaverFormPlacements placement, bool keepDefaults,
                              std::initializer_list<const char*> entries);
