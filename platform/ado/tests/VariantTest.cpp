/*
 * Tests Variant conversions and the text and date helpers: Spanish display forms, amount
 * formatting, independence from the process locale, date serials with their storage and Spanish
 * forms, VB-style conversions and the limits of the date range. The local ErrorOf does the same as
 * adotest's, but it takes a std::function.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <functional>

#include "ado/Types.h"
#include "ado/Variant.h"
#include "com/Error.h"

using ado::Variant;

namespace {

// Returns the number of a com::Error, or 0 when f raises none; any other exception passes through.
long ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const com::Error& e) {
        return e.number();
    }
    return 0;
}

struct TextCase {
    Variant value;
    const char* text;
};

}  // namespace

TEST(ToText, SpanishFormsOfEveryKind) {
    // Doubles show at most 15 significant digits with a decimal comma, so 0.1 + 0.2 shows 0,3 and
    // 2/3 is cut at 15 digits; 123456789012345 stays plain but 1e15 switches to exponent form.
    // Dates show the time only when it is not midnight, and Null and Empty both give "".
    const TextCase cases[] = {
        {Variant(1234.5), "1234,5"},
        {Variant(0.1 + 0.2), "0,3"},
        {Variant(-2.25), "-2,25"},
        {Variant(1234567.891), "1234567,891"},
        {Variant(100.0), "100"},
        {Variant(-0.0), "0"},
        {Variant(123456789012345.0), "123456789012345"},
        {Variant(1e15), "1E+15"},
        {Variant(0.00001), "1E-05"},
        {Variant(2.0 / 3.0), "0,666666666666667"},
        {Variant(static_cast<std::uint8_t>(200)), "200"},
        {Variant(static_cast<std::int16_t>(-5)), "-5"},
        {Variant(2147483647), "2147483647"},
        {Variant::MakeDate(ado::DateSerial(2005, 3, 5)), "05/03/2005"},
        {Variant::MakeDate(ado::DateSerial(1900, 1, 1)), "01/01/1900"},
        {Variant::MakeDate(ado::DateSerial(2005, 3, 5) + ado::TimeSerial(14, 7, 9)), "05/03/2005 14:07:09"},
        {Variant(true), "Verdadero"},
        {Variant(false), "Falso"},
        {Variant::Null(), ""},
        {Variant(), ""},
        {Variant("Muñoz <1;2>"), "Muñoz <1;2>"},
    };
    for (const auto& c : cases) EXPECT_EQ(ado::ToText(c.value), c.text) << c.text;
}

// The display form of amounts (the program's Formatea_Numero is this conversion;
// its tests hold the whole table of cases).
TEST(DisplayAmount, GroupsThousandsAndCutsDecimals) {
    // Digits before the comma are grouped with dots and at most two decimals are kept
    // ("1234567,891" gives "1.234.567,89"); ",00" is dropped but "0,50" keeps its zero, and
    // leading zeros go ("000,5" gives "0,5").
    const char* const cases[][2] = {
        {"", ""},      {"000,5", "0,5"}, {"1234567,891", "1.234.567,89"}, {"-123", "-123"},    {"-1234", "-1.234"},
        {"5,00", "5"}, {"0,50", "0,50"}, {"2620,5", "2.620,5"},           {"ñ1234", "ñ1.234"}, {"12,ñ56", "12,ñ5"},
    };
    for (const auto& c : cases) EXPECT_EQ(ado::DisplayAmount(c[0]), c[1]) << c[0];
}

TEST(ToText, IgnoresTheProcessLocale) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    // Any installed locale with a decimal comma would do; C.UTF-8 at least exists.
    if (!std::setlocale(LC_ALL, "es_ES.UTF-8")) std::setlocale(LC_ALL, "C.UTF-8");
    EXPECT_EQ(ado::ToText(Variant(1234.5)), "1234,5");
    double v = 0;
    EXPECT_TRUE(ado::ParseSpanishNumber("1.234,5", v));
    EXPECT_DOUBLE_EQ(v, 1234.5);
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(Dates, SerialsAndStorageForm) {
    // Serial 0 is 30/12/1899, so 01/01/1900 is 2; day 0 and month 13 roll into the neighbouring
    // month and year.
    EXPECT_EQ(ado::DateSerial(1899, 12, 30), 0);
    EXPECT_EQ(ado::DateSerial(1900, 1, 1), 2);  // the absent date
    EXPECT_EQ(ado::DateSerial(2005, 1, 0), ado::DateSerial(2004, 12, 31));
    EXPECT_EQ(ado::DateSerial(2005, 13, 1), ado::DateSerial(2006, 1, 1));
    EXPECT_EQ(ado::DateSerial(2000, 2, 29) + 1, ado::DateSerial(2000, 3, 1));

    const double d = ado::DateSerial(2005, 3, 5) + ado::TimeSerial(23, 59, 59);
    EXPECT_EQ(ado::DateToStorage(d), "2005-03-05 23:59:59");
    double back = 0;
    ASSERT_TRUE(ado::ParseStorageDate("2005-03-05 23:59:59", back));
    EXPECT_NEAR(back, d, 1e-9);
    ASSERT_TRUE(ado::ParseStorageDate("2005-03-05", back));
    EXPECT_EQ(back, ado::DateSerial(2005, 3, 5));
    // Before 1899-12-30 the time stays a positive fraction: 29/12/1899 06:00 is -1.25.
    EXPECT_EQ(ado::DateToStorage(-1.25), "1899-12-29 06:00:00");

    // Each string is refused by both parsers: a 30 February, trailing text, hour 25, empty text,
    // non-dates and a 31 April.
    for (const char* bad : {"2005-02-30", "2005-3-5x", "05/03/2005 25:00", "", "abc", "31/04/2005"}) {
        EXPECT_FALSE(ado::ParseStorageDate(bad, back) || ado::ParseSpanishDate(bad, back)) << bad;
    }
    ASSERT_TRUE(ado::ParseSpanishDate("5/3/2005", back));
    EXPECT_EQ(back, ado::DateSerial(2005, 3, 5));
    EXPECT_FALSE(ado::ParseSpanishDate("31/04/2005", back));
    // A two-digit year 80 reads as 1980, and dashes work as the separator when both are dashes.
    ASSERT_TRUE(ado::ParseSpanishDate("15-03-80", back));
    EXPECT_EQ(back, ado::DateSerial(1980, 3, 15));
    EXPECT_FALSE(ado::ParseSpanishDate("15-03/1980", back));  // one separator, twice
}

TEST(VariantConversions, FollowVb) {
    EXPECT_EQ(Variant("1.234,56").AsDouble(), 1234.56);
    EXPECT_EQ(Variant(" 42 ").AsLong(), 42);
    // Rounding goes to the nearest even number: 2.5 gives 2 and 3.5 gives 4; true converts to -1,
    // and Empty to 0 or "".
    EXPECT_EQ(Variant(2.5).AsLong(), 2);  // half to even
    EXPECT_EQ(Variant(3.5).AsLong(), 4);
    EXPECT_EQ(Variant(true).AsLong(), -1);
    EXPECT_EQ(Variant().AsLong(), 0);
    EXPECT_EQ(Variant().AsText(), "");
    EXPECT_TRUE(Variant("Verdadero").AsBool());
    EXPECT_FALSE(Variant("0").AsBool());
    EXPECT_EQ(Variant("05/03/2005").AsDate(), ado::DateSerial(2005, 3, 5));
    EXPECT_EQ(Variant(static_cast<long>(7)).Type(), ado::VarType::Long);

    // Null raises InvalidUseOfNull, text that does not parse raises TypeMismatch, and numbers that
    // do not fit the target type raise Overflow, for example 40000 as a short or -1 as a byte.
    EXPECT_EQ(ErrorOf([] { (void)Variant::Null().AsLong(); }), ado::err::InvalidUseOfNull);
    EXPECT_EQ(ErrorOf([] { (void)Variant("12a").AsDouble(); }), ado::err::TypeMismatch);
    EXPECT_EQ(ErrorOf([] { (void)Variant("").AsLong(); }), ado::err::TypeMismatch);
    EXPECT_EQ(ErrorOf([] { (void)Variant(40000).AsShort(); }), ado::err::Overflow);
    EXPECT_EQ(ErrorOf([] { (void)Variant(3e10).AsLong(); }), ado::err::Overflow);
    EXPECT_EQ(ErrorOf([] { (void)Variant(-1).AsByte(); }), ado::err::Overflow);
    EXPECT_EQ(ErrorOf([] { (void)Variant("31/02/2005").AsDate(); }), ado::err::TypeMismatch);
}

TEST(VariantConversions, DatesOutsideTheDateRangeOverflow) {
    // The date type holds 01/01/100 to 31/12/9999.
    const double first = ado::DateSerial(100, 1, 1), last = ado::DateSerial(9999, 12, 31);
    EXPECT_EQ(Variant(first).AsDate(), first);
    EXPECT_EQ(Variant(last + 0.5).AsDate(), last + 0.5);
    // Like -1.25 above, a serial before the first day's serial keeps a positive fraction, so this
    // value is 12:00 of 01/01/0100 and still in range.
    EXPECT_EQ(Variant::MakeDate(first - 0.5).AsDate(), first - 0.5);  // 12:00 of the first day
    // Every value outside the range, including NaN and both infinities, overflows whether held as
    // a double or as a date, and also when written out as text or in storage form.
    for (double bad : {first - 1, last + 1, 1e7, -1e7, 1e308, -1e308, std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        EXPECT_EQ(ErrorOf([&] { (void)Variant(bad).AsDate(); }), ado::err::Overflow) << bad;
        EXPECT_EQ(ErrorOf([&] { (void)Variant::MakeDate(bad).AsDate(); }), ado::err::Overflow) << bad;
        // Nor can such a date be written out.
        EXPECT_EQ(ErrorOf([&] { (void)ado::ToText(Variant::MakeDate(bad)); }), ado::err::Overflow) << bad;
        EXPECT_EQ(ErrorOf([&] { (void)ado::DateToStorage(bad); }), ado::err::Overflow) << bad;
    }
    const double lastSecond = last + ado::TimeSerial(23, 59, 59);
    EXPECT_EQ(ado::ToText(Variant::MakeDate(first)), "01/01/0100");
    EXPECT_EQ(ado::ToText(Variant::MakeDate(lastSecond)), "31/12/9999 23:59:59");
    EXPECT_EQ(ado::DateToStorage(first - 0.5), "0100-01-01 12:00:00");
    EXPECT_EQ(ado::DateToStorage(lastSecond), "9999-12-31 23:59:59");
}
