#pragma once
// The process environment with the Windows expansion rules the program's settings use:
// "%NAME%" stands for a variable. Names compare exactly, as Linux environments do.

#include "platform/core/AnsiString.h"

// True with the value when the variable is set (also when it is set but empty).
bool GetEnvironmentVariable(const AnsiString& name, AnsiString& value);
// The value, or def when the variable is unset.
AnsiString GetEnvironmentVariable(const AnsiString& name, const AnsiString& def);
bool SetEnvironmentVariable(const AnsiString& name, const AnsiString& value);
bool UnsetEnvironmentVariable(const AnsiString& name);

// Every "%NAME%" of a set variable becomes its value; an unset or empty name leaves the
// text as it stands, and its closing "%" may open the next pair ("%X%Y%" with X unset
// and Y set gives "%X" + value of Y).
AnsiString ExpandEnvironmentStrings(const AnsiString& text);
