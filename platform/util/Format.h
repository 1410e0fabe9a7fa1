#pragma once
// Number and text formatting in the style of the game's texts: composite patterns such as
// "{0:00}:{1:00.00}" and the standard and custom numeric format strings, in the invariant or German culture.
//
// Numeric formats:
//  - standard: "N<p>" grouped with p decimals (default 2), "F<p>" fixed with p decimals (default 2),
//    "D<p>" integer padded with zeros to p digits (a fractional value is rounded first), and "" / "G" / "R"
//    for the default text (integers as they are, floats as their shortest round-trip text);
//  - custom: '0' (digit or zero), '#' (digit if any), '.' (decimal point, shown only when a decimal
//    follows), ',' (grouping between digit placeholders; scaling by 1000 right before the point or at
//    the end), '%' (times 100), quotes and '\' for literal text, ';' for positive;negative;zero sections,
//    anything else literal. Custom formats use 15 significant digits of a double (7 of a float).
// Rounding is half away from zero (2.5 with "0" gives "3"); a value that rounds to zero shows no minus.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

enum class Culture {
  Invariant,  // "1,234.5"
  German,     // de-DE: "1.234,5"
};

// One argument of StringFormat: an integer, a floating-point number or a string.
class FormatArg {
 public:
  enum class Kind { Integer, Float, Double, String };

  // Implicit on purpose, so that StringFormat("{0}", {3, 2.5f, "text"}) reads naturally.
  FormatArg(int v) : kind_(Kind::Integer), integer_(v) {}
  FormatArg(long v) : kind_(Kind::Integer), integer_(v) {}
  FormatArg(long long v) : kind_(Kind::Integer), integer_(v) {}
  FormatArg(unsigned v) : kind_(Kind::Integer), integer_(v) {}
  FormatArg(unsigned long v);
  FormatArg(unsigned long long v);
  FormatArg(float v) : kind_(Kind::Float), real_(v) {}
  FormatArg(double v) : kind_(Kind::Double), real_(v) {}
  FormatArg(const char* s) : kind_(Kind::String), text_(s != nullptr ? s : "") {}
  FormatArg(std::string s) : kind_(Kind::String), text_(std::move(s)) {}
  FormatArg(std::string_view s) : kind_(Kind::String), text_(s) {}

  Kind kind() const { return kind_; }
  std::int64_t integer() const { return integer_; }
  double real() const { return real_; }
  const std::string& text() const { return text_; }

 private:
  Kind kind_;
  std::int64_t integer_ = 0;
  double real_ = 0.0;
  std::string text_;
};

// Replaces "{index[,alignment][:format]}" items with the formatted arguments; "{{" and "}}" give
// single braces. An item that is malformed or names a missing argument is copied as it stands.
std::string StringFormat(std::string_view pattern, std::initializer_list<FormatArg> args,
                         Culture culture = Culture::Invariant);

// Formats one value with a numeric format string (see above). Strings are returned unchanged.
std::string FormatNumber(const FormatArg& value, std::string_view format,
                         Culture culture = Culture::Invariant);

// The shortest text that reads back as the same value, with '.' as the decimal mark:
// 1.5 -> "1.5", 0.1f -> "0.1", 100 -> "100", 1e-7f -> "1E-07", 1e20 -> "1E+20".
std::string ToInvariantString(float value);
std::string ToInvariantString(double value);

// Reads a decimal number with '.' or ',' as the decimal mark (one at most), optional sign and exponent,
// and surrounding spaces. Returns false, leaving `out` untouched, for malformed, out-of-range or
// non-finite input.
bool ParseFloat(std::string_view text, float& out);

}  // namespace platform
