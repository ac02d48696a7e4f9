#include "platform/graphics/Color.h"

#include <gtest/gtest.h>

TEST(Color, SmokeBtnFaceIsSigned) { EXPECT_EQ(clBtnFace, -16777201); }
