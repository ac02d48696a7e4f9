// When the editor smooths its objects: the three choices against force-off, an active tool
// and a selected object, and when the view takes a decision.
#include "app/ObjectAntialiasRules.h"

#include <gtest/gtest.h>

namespace {

TEST(ObjectAntialiasRules, TheChoiceDecidesUnlessForcedOff) {
    struct Case {
        const char* choice;
        bool forceOff, tool, selected, expected;
    };
    const Case cases[] = {
        {aarules::kAlways, false, false, false, true},
        {aarules::kAlways, false, true, true, true},
        {aarules::kAlways, true, false, false, false},
        {aarules::kWhenNotEditing, false, false, false, true},
        {aarules::kWhenNotEditing, false, true, false, false},
        {aarules::kWhenNotEditing, false, false, true, false},
        {aarules::kWhenNotEditing, true, false, false, false},
        {aarules::kNever, false, false, false, false},
        {"", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.choice) + (c.forceOff ? " forced off" : "") + (c.tool ? " tool" : "") +
                     (c.selected ? " selected" : ""));
        EXPECT_EQ(aarules::WantsAntialias(c.choice, c.forceOff, c.tool, c.selected), c.expected);
    }
}

TEST(ObjectAntialiasRules, TheViewTakesADecisionThatDiffersTheFirstTimeOrWhileSuspended) {
    struct Case {
        const char* name;
        bool antialias, firstTime, viewAntialias, viewFast, suspended, expected;
    };
    const Case cases[] = {
        {"matching, smooth", true, false, true, false, false, false},
        {"matching, fast", false, false, false, true, false, false},
        {"first time", true, true, true, false, false, true},
        {"suspended", false, false, false, true, true, true},
        {"switch differs", true, false, false, false, false, true},
        {"fast mark differs", true, false, true, true, false, true},
        {"fast mark missing", false, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(aarules::MustApply(c.antialias, c.firstTime, c.viewAntialias, c.viewFast, c.suspended),
                  c.expected);
    }
}

}  // namespace
