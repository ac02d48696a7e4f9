#include "platform/core/DateUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Variant.h"

#include <gtest/gtest.h>

namespace {

class VariantTest : public ::testing::Test {
protected:
    void TearDown() override { FormatSettings = TFormatSettings(); }
};

template <class F>
std::string messageOf(F f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.Message.str();
    }
    return "(no exception)";
}

TEST_F(VariantTest, TypesAndTexts)
{
    struct Case {
        Variant v;
        TVarType type;
        const char* text;
    } cases[] = {
        {Variant(), varEmpty, ""},
        {Variant(true), varBoolean, "True"},
        {Variant(false), varBoolean, "False"},
        {Variant(int8_t(-5)), varShortInt, "-5"},
        {Variant(int16_t(-7)), varSmallint, "-7"},
        {Variant(42), varInteger, "42"},
        {Variant(uint8_t(200)), varByte, "200"},
        {Variant(uint16_t(60000)), varWord, "60000"},
        {Variant(4000000000u), varLongWord, "4000000000"},
        {Variant(10000000000LL), varInt64, "10000000000"},
        {Variant(0.5f), varSingle, "0.5"},
        {Variant(0.1 + 0.2), varDouble, "0.3"},
        {Variant(Currency(1.5)), varCurrency, "1.5"},
        {Variant::FromDate(45356.5), varDate, "3/5/2024 12:00:00 PM"},
        {Variant("abc"), varString, "abc"},
        {Variant::FromOleStr("ole"), varOleStr, "ole"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(VarType(c.v), c.type);
        EXPECT_EQ(VarToStr(c.v), c.text);
    }
    EXPECT_TRUE(VarIsEmpty(Variant()));
    EXPECT_TRUE(VarIsNull(Variant::Null()));
    EXPECT_EQ(VarToStr(Variant::Null()), "");
    EXPECT_TRUE(VarIsStr(Variant::FromOleStr("x")));
    EXPECT_TRUE(VarIsOrdinal(Variant(true)));
    EXPECT_TRUE(VarIsFloat(Variant(Currency(1))));
    EXPECT_FALSE(VarIsNumeric(Variant::FromDate(1)));

    FormatSettings.DecimalSeparator = ',';
    EXPECT_EQ(VarToStr(Variant(2.5)), "2,5");
}

TEST_F(VariantTest, NumbersFromOtherTypes)
{
    EXPECT_EQ(Variant().AsInteger(), 0);
    EXPECT_EQ(Variant(true).AsInteger(), -1);
    EXPECT_EQ(Variant(2.5).AsInteger(), 2);  // half to even
    EXPECT_EQ(Variant(3.5).AsInteger(), 4);
    EXPECT_EQ(Variant(Currency(-2.5)).AsInt64(), -2);
    EXPECT_EQ(Variant("12").AsInteger(), 12);
    EXPECT_EQ(Variant(" $10").AsInteger(), 16);
    EXPECT_EQ(Variant("1.5").AsInteger(), 2);
    EXPECT_EQ(Variant("True").AsInteger(), -1);
    EXPECT_EQ(Variant("9000000000").AsInt64(), 9000000000LL);
    EXPECT_DOUBLE_EQ(Variant("2.25").AsDouble(), 2.25);
    EXPECT_DOUBLE_EQ(Variant(Currency(1.2345)).AsDouble(), 1.2345);
    EXPECT_DOUBLE_EQ(Variant::FromDate(3.75).AsDouble(), 3.75);
    EXPECT_EQ(Variant(2.5).AsCurrency().Val, 25000);
    EXPECT_EQ(Variant("1.23456").AsCurrency().Val, 12346);
    EXPECT_EQ(Variant(7).AsCurrency().Val, 70000);

    FormatSettings.DecimalSeparator = ',';
    EXPECT_DOUBLE_EQ(Variant("1,5").AsDouble(), 1.5);
    EXPECT_THROW(Variant("1.5").AsDouble(), EVariantTypeCastError);
}

TEST_F(VariantTest, BooleansAndDates)
{
    struct Case {
        Variant v;
        bool value;
    } cases[] = {{Variant("true"), true}, {Variant("FALSE"), false}, {Variant("0"), false}, {Variant("2"), true},
                 {Variant(0.0), false},  {Variant(-3), true},        {Variant(), false}};
    for (const auto& c : cases) EXPECT_EQ(c.v.AsBoolean(), c.value) << VarToStr(c.v);
    EXPECT_THROW(Variant("yes").AsBoolean(), EVariantTypeCastError);

    EXPECT_EQ(Variant("3/5/2024 12:00:00 PM").AsDate(), 45356.5);
    EXPECT_EQ(Variant(45356).AsDate(), 45356.0);
    EXPECT_THROW(Variant("someday").AsDate(), EVariantTypeCastError);
}

TEST_F(VariantTest, ConversionErrorsNameBothTypes)
{
    EXPECT_EQ(messageOf([] { Variant("abc").AsInteger(); }),
              "Could not convert variant of type (String) into type (Integer)");
    EXPECT_EQ(messageOf([] { Variant::Null().AsString(); }),
              "Could not convert variant of type (Null) into type (String)");
    EXPECT_EQ(messageOf([] { Variant::Null().AsDouble(); }),
              "Could not convert variant of type (Null) into type (Double)");
    EXPECT_EQ(messageOf([] { Variant(10000000000LL).AsInteger(); }),
              "Arithmetic overflow converting variant of type (Int64) into type (Integer)");
    EXPECT_EQ(messageOf([] { VarAsType(Variant(300), varByte); }),
              "Arithmetic overflow converting variant of type (Integer) into type (Byte)");
    EXPECT_THROW(Variant(1e300).AsInteger(), EVariantOverflowError);
    EXPECT_THROW(Variant(1e300).AsCurrency(), EVariantOverflowError);
    EXPECT_THROW(VarArrayOf({1}).AsString(), EVariantTypeCastError);
    EXPECT_EQ(VarTypeAsText(varArray | varVariant), "Array Variant");
    EXPECT_EQ(VarTypeAsText(varOleStr), "OleStr");
}

TEST_F(VariantTest, VarAsTypeKeepsTheValue)
{
    struct Case {
        Variant v;
        TVarType to;
        const char* text;
    } cases[] = {
        {Variant("17"), varSmallint, "17"}, {Variant(17), varString, "17"},     {Variant(-1), varShortInt, "-1"},
        {Variant("1.5"), varDouble, "1.5"}, {Variant(true), varInteger, "-1"}, {Variant(1), varBoolean, "True"},
        {Variant(65535), varWord, "65535"}, {Variant(2.5), varCurrency, "2.5"}, {Variant(""), varOleStr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Variant r = VarAsType(c.v, c.to);
        EXPECT_EQ(VarType(r), c.to);
        EXPECT_EQ(VarToStr(r), c.text);
    }
    EXPECT_TRUE(VarIsNull(VarAsType(Variant(1), varNull)));
    EXPECT_THROW(VarAsType(Variant(-1), varLongWord), EVariantOverflowError);
}

TEST_F(VariantTest, Equality)
{
    EXPECT_TRUE(Variant("5") == Variant(5));
    EXPECT_TRUE(Variant(5) == Variant(5.0));
    EXPECT_FALSE(Variant("abc") == Variant(5));
    EXPECT_FALSE(Variant("abc") == Variant("ABC"));
    EXPECT_TRUE(Variant::Null() == Variant::Null());
    EXPECT_FALSE(Variant::Null() == Variant());
    EXPECT_TRUE(Variant() == Variant(0));
    EXPECT_TRUE(Variant() == Variant(""));
    EXPECT_TRUE(Variant(true) == Variant(-1));
    EXPECT_TRUE(Variant(10000000000LL) == Variant(10000000000.0));
    EXPECT_FALSE(Variant(9007199254740993LL) == Variant(9007199254740992LL));  // exact for integers
}

TEST_F(VariantTest, Arrays)
{
    Variant a = VarArrayCreate(1, 3, varInteger);
    EXPECT_EQ(VarType(a), varArray | varInteger);
    EXPECT_TRUE(VarIsArray(a));
    EXPECT_EQ(VarArrayDimCount(a), 1);
    EXPECT_EQ(VarArrayLowBound(a, 1), 1);
    EXPECT_EQ(VarArrayHighBound(a, 1), 3);
    EXPECT_EQ(VarType(a.GetElement(2)), varInteger);
    EXPECT_EQ(a.GetElement(2).AsInteger(), 0);

    a.PutElement(2, Variant("7"));  // converted to the element type
    EXPECT_EQ(VarType(a.GetElement(2)), varInteger);
    EXPECT_EQ(a.GetElement(2).AsInteger(), 7);
    EXPECT_THROW(a.PutElement(1, Variant("x")), EVariantTypeCastError);
    EXPECT_THROW(a.GetElement(0), EVariantBadIndexError);
    EXPECT_THROW(a.GetElement(4), EVariantBadIndexError);
    EXPECT_THROW(VarArrayLowBound(a, 2), EVariantBadIndexError);

    Variant copy = a;  // arrays are values
    copy.PutElement(2, Variant(9));
    EXPECT_EQ(a.GetElement(2).AsInteger(), 7);
    EXPECT_FALSE(copy == a);

    VarArrayRedim(a, 5);
    EXPECT_EQ(VarArrayHighBound(a, 1), 5);
    EXPECT_EQ(a.GetElement(2).AsInteger(), 7);
    EXPECT_EQ(VarType(a.GetElement(5)), varInteger);
    VarArrayRedim(a, 0);
    EXPECT_EQ(VarArrayHighBound(a, 1), 0);
    EXPECT_THROW(a.GetElement(1), EVariantBadIndexError);

    Variant mixed = VarArrayOf({Variant(1), Variant("two"), Variant::Null()});
    EXPECT_EQ(VarArrayLowBound(mixed, 1), 0);
    EXPECT_EQ(VarArrayHighBound(mixed, 1), 2);
    EXPECT_EQ(VarType(mixed.GetElement(1)), varString);
    EXPECT_TRUE(VarIsNull(mixed.GetElement(2)));
    EXPECT_TRUE(mixed == VarArrayOf({Variant(1), Variant("two"), Variant::Null()}));
    EXPECT_EQ(VarArrayHighBound(VarArrayOf({}), 1), -1);

    EXPECT_THROW(VarArrayLowBound(Variant(1), 1), EVariantInvalidArgError);
    EXPECT_THROW(VarArrayCreate(3, 1, varVariant), EVariantInvalidArgError);
    EXPECT_EQ(VarArrayDimCount(Variant("x")), 0);
}

}  // namespace
