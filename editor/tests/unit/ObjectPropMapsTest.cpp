// The tool panel's lists both ways, with indexes and values outside them, and the arrow
// label's line-break escape.
#include "app/MainForm.h"

#include "platform/imaging/IECharInfo.h"
#include "platform/imaging/IERender.h"
#include "vector/IEVObject.h"

#include <gtest/gtest.h>

namespace {

TEST(ObjectPropMaps, BlendListAndOperationsBothWays) {
    const TIERenderOperation list[] = {ielNormal,  ielMul,    ielAND,         ielMIN,          ielAverage,
                                       ielColorBurn, ielFreeze, ielSubtractive, ielInterpolation};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(TMainForm::BlendIndexToOperation(i), list[i]) << i;
        EXPECT_EQ(TMainForm::BlendOperationToIndex(list[i]), i) << i;
    }
    // Outside the list: "Multiply" both ways.
    for (int index : {-1, 9, 44}) EXPECT_EQ(TMainForm::BlendIndexToOperation(index), ielMul) << index;
    for (TIERenderOperation op : {ielAdd, ielScreen, ielLuminosity})
        EXPECT_EQ(TMainForm::BlendOperationToIndex(op), 1) << int(op);
}

TEST(ObjectPropMaps, ArrowShapesBothWays) {
    struct Case {
        int index;
        TIEShape shape;
    } cases[] = {{0, iesOUTARROW}, {1, iesCircle}, {2, iesNONE}, {-1, iesNONE}, {3, iesNONE}};
    for (const Case& c : cases) EXPECT_EQ(TMainForm::ArrowShapeFromIndex(c.index), c.shape) << c.index;
    EXPECT_EQ(TMainForm::ArrowShapeToIndex(iesOUTARROW), 0);
    EXPECT_EQ(TMainForm::ArrowShapeToIndex(iesCircle), 1);
    EXPECT_EQ(TMainForm::ArrowShapeToIndex(iesNONE), 2);
    EXPECT_EQ(TMainForm::ArrowShapeToIndex(iesINARROW), 2);  // not in the list: "None"
}

TEST(ObjectPropMaps, LabelPositionsBothWays) {
    struct Case {
        int index;
        TIEAlignment align;
    } cases[] = {{0, iejLeft}, {1, iejRight}, {2, iejJustify}, {3, iejCenter}, {-1, iejCenter}, {4, iejCenter}};
    for (const Case& c : cases) EXPECT_EQ(TMainForm::LabelAlignFromIndex(c.index), c.align) << c.index;
    EXPECT_EQ(TMainForm::LabelAlignToIndex(iejLeft), 0);
    EXPECT_EQ(TMainForm::LabelAlignToIndex(iejRight), 1);
    EXPECT_EQ(TMainForm::LabelAlignToIndex(iejJustify), 2);
    EXPECT_EQ(TMainForm::LabelAlignToIndex(iejCenter), 3);
}

TEST(ObjectPropMaps, LabelLineBreaksAndBlanks) {
    struct Case {
        const char* edit;
        const char* stored;
    } cases[] = {
        {"one **NL** two", " one\ntwo "},
        {"a **NL**  **NL** b", " a\n\nb "},
        {"no break", " no break "},
        {"one**NL**two", " one**NL**two "},  // without its blanks it is plain text
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TMainForm::LabelTextFromEdit(c.edit), AnsiString(c.stored)) << c.edit;
        EXPECT_EQ(TMainForm::LabelTextToEdit(c.stored), AnsiString(c.edit)) << c.edit;
    }
    // Breaks at the ends are trimmed away with the blanks.
    EXPECT_EQ(TMainForm::LabelTextToEdit("\nlast\n"), AnsiString("**NL** last **NL**"));
}

}  // namespace
