#pragma once
// When the editor draws its objects anti-aliased, apart from the controls so the decision can
// be checked on its own. The choice is the text of the option "Anti-alias Object Display:".

#include "platform/core/AnsiString.h"

namespace aarules {

inline constexpr const char* kAlways = "Always (slower but smoother looking)";
inline constexpr const char* kWhenNotEditing = "During normal display but not when editing; default";
inline constexpr const char* kNever = "Never";

// Smooth drawing: never when forced off; with "when not editing" only while no object tool
// is active and no object is selected; "Never" and no choice at all draw fast.
inline bool WantsAntialias(const AnsiString& choice, bool forceOff, bool toolActive, bool objectSelected) {
    if (forceOff) return false;
    if (choice == kAlways) return true;
    if (choice == kWhenNotEditing) return !toolActive && !objectSelected;
    return false;
}

// Whether the view takes the decision: the first time, when its two switches do not match
// it, and always while the decision is suspended.
inline bool MustApply(bool antialias, bool firstTime, bool viewAntialias, bool viewDrawsFast, bool suspended) {
    return firstTime || viewAntialias != antialias || viewDrawsFast == antialias || suspended;
}

}  // namespace aarules
