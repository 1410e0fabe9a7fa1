#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/util/Format.h"
#include "platform/util/Random.h"

namespace platform {
namespace {

struct FormatCase {
  const char* format;
  FormatArg value;
  const char* expected;
};

void ExpectFormats(const std::vector<FormatCase>& cases, Culture culture) {
  for (const FormatCase& c : cases) {
    EXPECT_EQ(FormatNumber(c.value, c.format, culture), c.expected)
        << "format \"" << c.format << "\" of " << StringFormat("{0}", {c.value});
  }
}

TEST(FormatTest, CustomDigitPlaceholdersRoundHalfAwayFromZero) {
  ExpectFormats({{"0", 2.5, "3"},
                 {"0", -2.5, "-3"},
                 {"0", 0.5, "1"},
                 {"0", 1.5, "2"},
                 {"0", -0.4, "0"},
                 {"00", 5, "05"},
                 {"00", -5, "-05"},
                 {"00", 123, "123"},
                 {"00", 7.5, "08"},
                 {"0.0", 2.25, "2.3"},
                 {"0.0", -2.25, "-2.3"},
                 {"0.0", 0.04, "0.0"},
                 {"0.0", -0.04, "0.0"},
                 {"0.0", 1234.56, "1234.6"},
                 {"0.0", 9.96, "10.0"},
                 {"00.00", 5.5, "05.50"},
                 {"00.00", 123.456, "123.46"},
                 {"00.00", -1.005, "-01.01"},
                 {"00.00", 0.0, "00.00"},
                 {"0.", 60.4, "60"},
                 {"0.", 60.5, "61"},
                 {"0.", -60.4f, "-60"},
                 {"0.##", 1.5, "1.5"},
                 {"0.##", 2.0, "2"},
                 {"#.##", 0.5, ".5"},
                 {"#", 0, ""},
                 {"000", 7, "007"},
                 {"0", 1e15, "1000000000000000"},
                 {"0.00", 2.675f, "2.68"}},
                Culture::Invariant);
}

TEST(FormatTest, CustomGroupingScalingSectionsAndLiterals) {
  ExpectFormats({{"#,##0.00", 1234.5, "1,234.50"},
                 {"#,##0", 1234567, "1,234,567"},
                 {"#,##0", -999, "-999"},
                 {"#,##0,", 1234567, "1,235"},
                 {"0%", 0.25, "25%"},
                 {"00-00", 1234, "12-34"},
                 {"'#'0", 5, "#5"},
                 {"\\#0", 5, "#5"},
                 {"0 km", 12.4, "12 km"},
                 {"0.0;(0.0)", -1.5, "(1.5)"},
                 {"0.0;(0.0)", 1.5, "1.5"},
                 {"0;-0;zero", 0, "zero"},
                 {"0;-0;zero", 0.2, "zero"},
                 {"0;-0;zero", -3, "-3"}},
                Culture::Invariant);
  ExpectFormats({{"#,##0.00", 1234.5, "1.234,50"}, {"0.0", -2.25, "-2,3"}}, Culture::German);
}

TEST(FormatTest, StandardFormats) {
  ExpectFormats({{"N0", 12500, "12,500"},
                 {"N0", 1234567.89, "1,234,568"},
                 {"N0", -1234, "-1,234"},
                 {"N0", 999.5, "1,000"},
                 {"N0", 1234567890123LL, "1,234,567,890,123"},
                 {"N", 1234.5, "1,234.50"},
                 {"N2", -0.001, "0.00"},
                 {"F2", 3.14159, "3.14"},
                 {"F2", 2.5, "2.50"},
                 {"F2", -0.005, "-0.01"},
                 {"F", 1, "1.00"},
                 {"F0", 2.5, "3"},
                 {"F0", -2.5, "-3"},
                 {"F1", 0.25f, "0.3"},
                 {"F2", 1e20, "100000000000000000000.00"},
                 {"F10", 0.1f, "0.1000000015"},
                 {"D2", 5, "05"},
                 {"D2", -5, "-05"},
                 {"D2", 123, "123"},
                 {"D", -42, "-42"},
                 {"d3", 7, "007"},
                 {"D2", 4.5, "05"}},
                Culture::Invariant);
}

TEST(FormatTest, GermanThousandsUseDots) {
  ExpectFormats({{"N0", 0, "0"},
                 {"N0", 999, "999"},
                 {"N0", 1000, "1.000"},
                 {"N0", 12500, "12.500"},
                 {"N0", 1234567, "1.234.567"},
                 {"N0", -12500, "-12.500"},
                 {"N0", -999, "-999"},
                 {"N0", 12500.5, "12.501"},
                 {"N2", 1234.5, "1.234,50"},
                 {"F1", 2.5, "2,5"}},
                Culture::German);
  EXPECT_EQ(FormatNumber(12500, "N0", Culture::German), "12.500");
  EXPECT_EQ(FormatNumber(12500, "N0"), "12,500");
}

TEST(FormatTest, CompositePatterns) {
  EXPECT_EQ(StringFormat("{0:00}:{1:00}", {3, 7}), "03:07");
  EXPECT_EQ(StringFormat("{1:00} and {0}", {"a", 3}), "03 and a");
  EXPECT_EQ(StringFormat("{0:0.0} s", {2.5}, Culture::German), "2,5 s");
  EXPECT_EQ(StringFormat("{0:0.} fps", {60.4f}), "60 fps");
  EXPECT_EQ(StringFormat("{{0}} {{{0}}}", {5}), "{0} {5}");
  EXPECT_EQ(StringFormat("[{0,5}] [{0,-5}]", {42}), "[   42] [42   ]");
  EXPECT_EQ(StringFormat("{0}{0}", {std::string("ab")}), "abab");
  EXPECT_EQ(StringFormat("no items", {}), "no items");
  // Malformed items stay as written instead of failing.
  EXPECT_EQ(StringFormat("{0", {1}), "{0");
  EXPECT_EQ(StringFormat("{5} {x} {-1} a}b", {1}), "{5} {x} {-1} a}b");
  EXPECT_EQ(StringFormat("{0:00", {1}), "{0:00");
}

TEST(FormatTest, DefaultTextIsTheShortestRoundTrip) {
  const std::vector<std::pair<FormatArg, const char*>> cases = {
      {1.5, "1.5"},
      {0.1f, "0.1"},
      {0.1, "0.1"},
      {100.0, "100"},
      {3000.0f, "3000"},
      {1e-7f, "1E-07"},
      {1e-5, "1E-05"},
      {0.0001, "0.0001"},
      {1e14, "100000000000000"},
      {1e15, "1E+15"},
      {1e7f, "1E+07"},
      {16777216.0f, "16777216"},
      {123456.7f, "123456.7"},
      {1.0f / 3.0f, "0.33333334"},
      {-2.75, "-2.75"},
      {0.0, "0"},
      {-0.0f, "-0"},
      {std::numeric_limits<float>::max(), "3.4028235E+38"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
      {42, "42"},
      {-9223372036854775807LL - 1, "-9223372036854775808"},
      {"text", "text"},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(StringFormat("{0}", {value}), expected);
  EXPECT_EQ(ToInvariantString(1.5f), "1.5");
  EXPECT_EQ(ToInvariantString(0.1f), "0.1");
  EXPECT_EQ(ToInvariantString(100.0f), "100");
  EXPECT_EQ(ToInvariantString(1e-7f), "1E-07");
  EXPECT_EQ(ToInvariantString(0.1), "0.1");
  EXPECT_EQ(StringFormat("{0}", {1.5}, Culture::German), "1,5");
}

TEST(FormatTest, ParseFloatAcceptsEitherDecimalMark) {
  const std::vector<std::pair<const char*, float>> good = {
      {"1.5", 1.5f}, {"1,5", 1.5f}, {"-2.25e2", -225.0f}, {" 3 ", 3.0f}, {"+4", 4.0f},
      {".5", 0.5f},  {"7", 7.0f},   {"1E-07", 1e-7f},     {"-0", -0.0f}};
  for (const auto& [text, expected] : good) {
    float out = 0;
    EXPECT_TRUE(ParseFloat(text, out)) << text;
    EXPECT_EQ(out, expected) << text;
  }
  for (const char* bad : {"", " ", "abc", "1.2.3", "1,2.3", "1,234.5", "inf", "-Infinity", "nan", "1e50",
                          "1.5x", "--1", "+-1", "0x10", "1e", "-", "."}) {
    float out = 99;
    EXPECT_FALSE(ParseFloat(bad, out)) << bad;
    EXPECT_EQ(out, 99.0f) << bad;
  }
}

TEST(FormatTest, InvariantTextOfAFloatReadsBackExactly) {
  RandomSource random(1234);
  for (int i = 0; i < 2000; ++i) {
    const float value =
        random.Range(-1.0f, 1.0f) * std::pow(10.0f, static_cast<float>(random.Range(-30, 30)));
    float back = 0;
    ASSERT_TRUE(ParseFloat(ToInvariantString(value), back)) << ToInvariantString(value);
    ASSERT_EQ(back, value) << ToInvariantString(value);
  }
}

// Text from a file or the network, made safe for one log line.
TEST(Printable, ControlBytesAndBrokenUtf8AreEscapedAndLongTextIsCut) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"plain text", "plain text"},
      {"two\nlines", "two\\x0alines"},
      {"cr\r\ttab", "cr\\x0d\\x09tab"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"del\x7f", "del\\x7f"},
      {"caf\xc3\xa9 \xe6\x97\xa5", "caf\xc3\xa9 \xe6\x97\xa5"},  // whole UTF-8 stays
      {"bad\xff\xc3", "bad\\xff\\xc3"},                      // a stray and a torn sequence
      {"\xc0\xaf", "\\xc0\\xaf"},                              // an overlong slash
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},                    // a surrogate
      {std::string(300, 'a'), std::string(200, 'a') + "..."},
  };
  for (const auto& c : cases) EXPECT_EQ(Printable(c.in), c.out) << c.in;
  EXPECT_EQ(Printable("abcdef", 3), "abc...");
}

}  // namespace
}  // namespace platform
