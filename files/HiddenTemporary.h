#pragma once
// A hidden name beside target that no image mask matches (".name.pid.n.tmp", with neither it
// nor its object file on disk), for a write that must be complete before the file it
// replaces goes (files/MainFormSaveSequence.cpp).

#include "platform/core/AnsiString.h"

AnsiString HiddenTemporaryFor(const AnsiString& target);
