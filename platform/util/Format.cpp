#include "platform/util/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace platform {
namespace {

// Significant digits kept by custom formats, as the game's texts expect.
constexpr int kDoubleCustomDigits = 15;
constexpr int kFloatCustomDigits = 7;
// Above this many integer digits the default text switches to exponent form.
constexpr int kDoubleGeneralDigits = 15;
constexpr int kFloatGeneralDigits = 7;
// Cap on a requested precision, so a stray "F99999" cannot allocate without bound.
constexpr int kMaxPrecision = 340;

struct Separators {
  char decimal;
  char group;
};

Separators SeparatorsOf(Culture culture) {
  return culture == Culture::German ? Separators{',', '.'} : Separators{'.', ','};
}

// A decimal number: value = 0.d1 d2 d3 ... x 10^scale, with no trailing zero digits. Zero has no digits.
struct Decimal {
  bool negative = false;
  std::string digits;
  int scale = 0;

  bool IsZero() const { return digits.empty(); }

  void Trim() {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (digits.empty()) scale = 0;
  }

  // Keeps `count` leading digits, rounding half away from zero.
  void RoundToDigits(int count) {
    if (count >= static_cast<int>(digits.size())) return;
    if (count < 0) {
      digits.clear();
      scale = 0;
      return;
    }
    const bool up = digits[count] >= '5';
    digits.resize(count);
    if (up) {
      int i = count - 1;
      while (i >= 0 && digits[i] == '9') --i;
      if (i < 0) {
        digits = "1";
        ++scale;
      } else {
        digits.resize(i + 1);
        ++digits[i];
      }
    }
    Trim();
  }

  void RoundToDecimals(int decimals) { RoundToDigits(scale + decimals); }

  // The digits before the decimal point, without leading zeros ("" for values below 1).
  std::string IntegerPart() const {
    if (scale <= 0) return {};
    std::string r = digits.substr(0, std::min<std::size_t>(scale, digits.size()));
    r.append(static_cast<std::size_t>(scale) - r.size(), '0');
    return r;
  }

  // The digit `index` places after the decimal point (0 is the first).
  char FractionDigit(int index) const {
    const int at = scale + index;
    return at >= 0 && at < static_cast<int>(digits.size()) ? digits[at] : '0';
  }
  // How many digits after the point are significant.
  int FractionLength() const { return std::max(0, static_cast<int>(digits.size()) - scale); }
};

// Parses the "d.ddde+XX" text of std::to_chars in scientific form.
Decimal FromScientific(std::string_view text) {
  Decimal d;
  std::size_t i = 0;
  if (text[i] == '-') {
    d.negative = true;
    ++i;
  }
  const std::size_t e = text.find('e');
  for (; i < e; ++i) {
    if (text[i] != '.') d.digits.push_back(text[i]);
  }
  int exponent = 0;
  const std::string_view exp = text.substr(e + 1);
  std::from_chars(exp.data() + (exp[0] == '+' ? 1 : 0), exp.data() + exp.size(), exponent);
  d.scale = exponent + 1;
  const std::size_t firstNonZero = d.digits.find_first_not_of('0');
  if (firstNonZero == std::string::npos) {
    d.digits.clear();
  } else {
    d.digits.erase(0, firstNonZero);
    d.scale -= static_cast<int>(firstNonZero);
  }
  d.Trim();
  return d;
}

// `precision` < 0 asks for the shortest round-trip digits, otherwise for that many digits after the
// first (correctly rounded from the exact binary value).
template <typename T>
Decimal DecimalOf(T value, int precision) {
  char buffer[1024];
  const auto result =
      precision < 0
          ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific)
          : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, precision);
  return FromScientific(std::string_view(buffer, result.ptr - buffer));
}

Decimal DecimalOf(std::int64_t value) {
  Decimal d;
  d.negative = value < 0;
  const std::uint64_t magnitude =
      d.negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  d.digits = std::to_string(magnitude);
  d.scale = static_cast<int>(d.digits.size());
  d.Trim();
  return d;
}

// The exact value of the argument (every binary double has a finite decimal expansion; 767
// significant digits are always enough).
Decimal ExactDecimal(const FormatArg& arg) {
  if (arg.kind() == FormatArg::Kind::Integer) return DecimalOf(arg.integer());
  return DecimalOf(arg.real(), 770);
}

// The value with the significant digits custom formats use.
Decimal CustomDecimal(const FormatArg& arg) {
  switch (arg.kind()) {
    case FormatArg::Kind::Integer:
      return DecimalOf(arg.integer());
    case FormatArg::Kind::Float:
      return DecimalOf(static_cast<float>(arg.real()), kFloatCustomDigits - 1);
    default:
      return DecimalOf(arg.real(), kDoubleCustomDigits - 1);
  }
}

void AppendGrouped(std::string& out, const std::string& integerDigits, char group) {
  const std::size_t n = integerDigits.size();
  for (std::size_t i = 0; i < n; ++i) {
    out.push_back(integerDigits[i]);
    const std::size_t left = n - 1 - i;
    if (left > 0 && left % 3 == 0) out.push_back(group);
  }
}

std::string Sign(const Decimal& d) { return d.negative && !d.IsZero() ? "-" : ""; }

// "F" and "N": fixed decimals, optionally grouped.
std::string FormatFixed(Decimal d, int decimals, bool grouped, Separators sep) {
  d.RoundToDecimals(decimals);
  std::string out = Sign(d);
  std::string integerDigits = d.IntegerPart();
  if (integerDigits.empty()) integerDigits = "0";
  if (grouped) {
    AppendGrouped(out, integerDigits, sep.group);
  } else {
    out += integerDigits;
  }
  if (decimals > 0) {
    out.push_back(sep.decimal);
    for (int i = 0; i < decimals; ++i) out.push_back(d.FractionDigit(i));
  }
  return out;
}

// "D": whole number padded with leading zeros.
std::string FormatInteger(Decimal d, int minDigits) {
  d.RoundToDecimals(0);
  std::string integerDigits = d.IntegerPart();
  if (static_cast<int>(integerDigits.size()) < std::max(minDigits, 1)) {
    integerDigits.insert(0, std::max(minDigits, 1) - integerDigits.size(), '0');
  }
  return Sign(d) + integerDigits;
}

// The default text: plain digits, switching to "d.dddE+XX" for very large or small magnitudes.
std::string FormatGeneral(const Decimal& d, int generalDigits, char decimalMark) {
  if (d.IsZero()) return d.negative ? "-0" : "0";
  std::string out = d.negative ? "-" : "";
  const int count = static_cast<int>(d.digits.size());
  if (d.scale > std::max(count, generalDigits) || d.scale < -3) {
    out.push_back(d.digits[0]);
    if (count > 1) {
      out.push_back(decimalMark);
      out.append(d.digits, 1);
    }
    const int exponent = d.scale - 1;
    out += exponent < 0 ? "E-" : "E+";
    const std::string exponentDigits = std::to_string(std::abs(exponent));
    if (exponentDigits.size() < 2) out.push_back('0');
    return out + exponentDigits;
  }
  const std::string integerDigits = d.IntegerPart();
  out += integerDigits.empty() ? "0" : integerDigits;
  if (d.FractionLength() > 0) {
    out.push_back(decimalMark);
    for (int i = 0; i < d.FractionLength(); ++i) out.push_back(d.FractionDigit(i));
  }
  return out;
}

std::string DefaultText(const FormatArg& arg, Culture culture) {
  const char mark = SeparatorsOf(culture).decimal;
  switch (arg.kind()) {
    case FormatArg::Kind::String:
      return arg.text();
    case FormatArg::Kind::Integer:
      return std::to_string(arg.integer());
    case FormatArg::Kind::Float:
      return FormatGeneral(DecimalOf(static_cast<float>(arg.real()), -1), kFloatGeneralDigits, mark);
    case FormatArg::Kind::Double:
      return FormatGeneral(DecimalOf(arg.real(), -1), kDoubleGeneralDigits, mark);
  }
  return {};
}

// ----- custom formats -----

enum class TokenKind { Literal, ZeroDigit, OptionalDigit, Point };

struct Token {
  TokenKind kind;
  std::string text;  // for literals
};

struct CustomSection {
  std::vector<Token> tokens;
  int integerPlaceholders = 0;
  int minIntegerDigits = 0;
  int fractionPlaceholders = 0;
  int minFractionDigits = 0;
  bool grouped = false;
  int scaleShift = 0;  // powers of ten: +2 per '%', -3 per scaling comma
  bool hasPlaceholders = false;
};

// Splits a custom format into its ';' sections, honouring quotes and escapes.
std::vector<std::string_view> SplitSections(std::string_view format) {
  std::vector<std::string_view> sections;
  std::size_t start = 0;
  char quote = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '\\') {
      ++i;
    } else if (c == ';') {
      sections.push_back(format.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(format.substr(start));
  return sections;
}

CustomSection ParseSection(std::string_view format) {
  CustomSection s;
  bool afterPoint = false;
  int firstZero = -1;     // index among integer placeholders
  int pendingCommas = 0;  // commas seen since the last integer placeholder
  auto literal = [&s](std::string_view text) {
    if (!s.tokens.empty() && s.tokens.back().kind == TokenKind::Literal) {
      s.tokens.back().text += text;
    } else {
      s.tokens.push_back({TokenKind::Literal, std::string(text)});
    }
  };
  auto endIntegerPart = [&]() {
    s.scaleShift -= 3 * pendingCommas;
    pendingCommas = 0;
  };
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c == '0' || c == '#') {
      s.hasPlaceholders = true;
      if (afterPoint) {
        ++s.fractionPlaceholders;
        if (c == '0') s.minFractionDigits = s.fractionPlaceholders;
      } else {
        if (pendingCommas > 0 && s.integerPlaceholders > 0) s.grouped = true;
        pendingCommas = 0;
        if (c == '0' && firstZero < 0) firstZero = s.integerPlaceholders;
        ++s.integerPlaceholders;
      }
      s.tokens.push_back({c == '0' ? TokenKind::ZeroDigit : TokenKind::OptionalDigit, {}});
    } else if (c == '.') {
      if (!afterPoint) {
        afterPoint = true;
        endIntegerPart();
        s.tokens.push_back({TokenKind::Point, {}});
      }
    } else if (c == ',') {
      if (!afterPoint && s.integerPlaceholders > 0) ++pendingCommas;
    } else if (c == '%') {
      s.scaleShift += 2;
      literal("%");
    } else if (c == '\\') {
      if (i + 1 < format.size()) literal(format.substr(++i, 1));
    } else if (c == '\'' || c == '"') {
      const std::size_t end = format.find(c, i + 1);
      const std::size_t stop = end == std::string_view::npos ? format.size() : end;
      literal(format.substr(i + 1, stop - i - 1));
      i = stop;
    } else {
      literal(format.substr(i, 1));
    }
  }
  if (!afterPoint) endIntegerPart();
  s.minIntegerDigits = firstZero < 0 ? 0 : s.integerPlaceholders - firstZero;
  return s;
}

std::string ApplySection(const CustomSection& s, Decimal d, bool showSign, Separators sep) {
  if (!d.IsZero()) d.scale += s.scaleShift;
  d.RoundToDecimals(s.fractionPlaceholders);

  std::string integerDigits = d.IntegerPart();
  if (static_cast<int>(integerDigits.size()) < s.minIntegerDigits) {
    integerDigits.insert(0, s.minIntegerDigits - integerDigits.size(), '0');
  }
  const int fractionShown =
      std::max(s.minFractionDigits, std::min(d.FractionLength(), s.fractionPlaceholders));

  std::string out = showSign ? Sign(d) : "";
  const int length = static_cast<int>(integerDigits.size());
  // Integer digits line up with the placeholders from the right; extra digits go at the first one.
  const int offset = length - s.integerPlaceholders;
  int integerSeen = 0;
  int fractionSeen = 0;
  bool afterPoint = false;
  auto emitDigit = [&](int index) {
    out.push_back(integerDigits[index]);
    const int left = length - 1 - index;
    if (s.grouped && left > 0 && left % 3 == 0) out.push_back(sep.group);
  };
  for (const Token& token : s.tokens) {
    switch (token.kind) {
      case TokenKind::Literal:
        out += token.text;
        break;
      case TokenKind::Point:
        afterPoint = true;
        if (fractionShown > 0) out.push_back(sep.decimal);
        break;
      case TokenKind::ZeroDigit:
      case TokenKind::OptionalDigit:
        if (afterPoint) {
          if (fractionSeen < fractionShown) out.push_back(d.FractionDigit(fractionSeen));
          ++fractionSeen;
        } else {
          if (integerSeen == 0) {
            for (int i = 0; i < offset; ++i) emitDigit(i);
          }
          const int index = integerSeen + offset;
          if (index >= 0) emitDigit(index);
          ++integerSeen;
        }
        break;
    }
  }
  return out;
}

std::string FormatCustom(const FormatArg& arg, std::string_view format, Separators sep) {
  const std::vector<std::string_view> sections = SplitSections(format);
  const Decimal value = CustomDecimal(arg);
  CustomSection section = ParseSection(sections[0]);
  bool showSign = true;
  if (value.negative && !value.IsZero() && sections.size() >= 2 && !sections[1].empty()) {
    section = ParseSection(sections[1]);
    showSign = false;  // the negative section writes its own sign, if any
  }
  if (sections.size() >= 3 && !sections[2].empty()) {
    Decimal rounded = value;
    if (!rounded.IsZero()) rounded.scale += section.scaleShift;
    rounded.RoundToDecimals(section.fractionPlaceholders);
    if (rounded.IsZero()) return ApplySection(ParseSection(sections[2]), Decimal{}, false, sep);
  }
  return ApplySection(section, value, showSign, sep);
}

// Recognises "X" or "X<digits>" for the standard letters; returns the letter (upper case) or 0.
char StandardFormat(std::string_view format, int& precision) {
  if (format.empty()) return 'G';
  const char letter = static_cast<char>(format[0] & ~0x20);
  if (letter != 'F' && letter != 'N' && letter != 'D' && letter != 'G' && letter != 'R') return 0;
  precision = -1;
  if (format.size() > 1) {
    int value = 0;
    const auto result = std::from_chars(format.data() + 1, format.data() + format.size(), value);
    if (result.ec != std::errc() || result.ptr != format.data() + format.size() || format[1] == '-' ||
        format[1] == '+') {
      return 0;
    }
    precision = std::min(value, kMaxPrecision);
    if (letter == 'G' || letter == 'R') return 0;  // significant-digit forms are not used here
  }
  return letter;
}

std::string FormatValue(const FormatArg& arg, std::string_view format, Culture culture) {
  if (arg.kind() == FormatArg::Kind::String) return arg.text();
  if (arg.kind() != FormatArg::Kind::Integer) {
    const double v = arg.real();
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
  }
  const Separators sep = SeparatorsOf(culture);
  int precision = -1;
  switch (StandardFormat(format, precision)) {
    case 'G':
    case 'R':
      return DefaultText(arg, culture);
    case 'F':
      return FormatFixed(ExactDecimal(arg), precision < 0 ? 2 : precision, false, sep);
    case 'N':
      return FormatFixed(ExactDecimal(arg), precision < 0 ? 2 : precision, true, sep);
    case 'D':
      return FormatInteger(ExactDecimal(arg), precision);
    default:
      return FormatCustom(arg, format, sep);
  }
}

// Parses "{index[,alignment][:format]}" starting at pattern[start] == '{'. Returns the position after
// the closing brace, or npos when malformed.
std::size_t ParseItem(std::string_view pattern, std::size_t start, std::size_t& index, int& alignment,
                      std::string_view& format) {
  std::size_t i = start + 1;
  const char* begin = pattern.data() + i;
  const auto indexResult = std::from_chars(begin, pattern.data() + pattern.size(), index);
  if (indexResult.ec != std::errc() || *begin == '-' || *begin == '+') return std::string_view::npos;
  i = static_cast<std::size_t>(indexResult.ptr - pattern.data());
  while (i < pattern.size() && pattern[i] == ' ') ++i;
  alignment = 0;
  if (i < pattern.size() && pattern[i] == ',') {
    ++i;
    while (i < pattern.size() && pattern[i] == ' ') ++i;
    const auto alignResult = std::from_chars(pattern.data() + i, pattern.data() + pattern.size(), alignment);
    if (alignResult.ec != std::errc()) return std::string_view::npos;
    i = static_cast<std::size_t>(alignResult.ptr - pattern.data());
    while (i < pattern.size() && pattern[i] == ' ') ++i;
  }
  format = {};
  if (i < pattern.size() && pattern[i] == ':') {
    const std::size_t close = pattern.find('}', i + 1);
    if (close == std::string_view::npos) return std::string_view::npos;
    format = pattern.substr(i + 1, close - i - 1);
    i = close;
  }
  if (i >= pattern.size() || pattern[i] != '}') return std::string_view::npos;
  return i + 1;
}

}  // namespace

FormatArg::FormatArg(unsigned long v)
    : kind_(Kind::Integer),
      integer_(
          static_cast<std::int64_t>(std::min<unsigned long>(v, std::numeric_limits<std::int64_t>::max()))) {}
FormatArg::FormatArg(unsigned long long v)
    : kind_(Kind::Integer),
      integer_(static_cast<std::int64_t>(
          std::min<unsigned long long>(v, std::numeric_limits<std::int64_t>::max()))) {}

std::string StringFormat(std::string_view pattern, std::initializer_list<FormatArg> args, Culture culture) {
  std::string out;
  out.reserve(pattern.size() + 16);
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
      out.push_back(c);
      i += 2;
      continue;
    }
    if (c != '{') {
      out.push_back(c);
      ++i;
      continue;
    }
    std::size_t index = 0;
    int alignment = 0;
    std::string_view format;
    const std::size_t end = ParseItem(pattern, i, index, alignment, format);
    if (end == std::string_view::npos || index >= args.size()) {
      out.push_back(c);  // not an item: keep the text as written
      ++i;
      continue;
    }
    std::string text = FormatValue(args.begin()[index], format, culture);
    const std::size_t width = static_cast<std::size_t>(std::abs(alignment));
    if (text.size() < width) {
      const std::string pad(width - text.size(), ' ');
      text = alignment > 0 ? pad + text : text + pad;
    }
    out += text;
    i = end;
  }
  return out;
}

std::string FormatNumber(const FormatArg& value, std::string_view format, Culture culture) {
  return FormatValue(value, format, culture);
}

std::string ToInvariantString(float value) { return FormatValue(FormatArg(value), {}, Culture::Invariant); }

std::string ToInvariantString(double value) { return FormatValue(FormatArg(value), {}, Culture::Invariant); }

bool ParseFloat(std::string_view text, float& out) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  // std::from_chars takes no leading '+'; drop one (a sign after it stays an error).
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) return false;
  }
  std::string normalized(text);
  int marks = 0;
  for (char& c : normalized) {
    if (c == ',' || c == '.') {
      c = '.';
      ++marks;
    } else if (!(c >= '0' && c <= '9') && c != '-' && c != '+' && c != 'e' && c != 'E') {
      return false;  // also rules out "inf", "nan" and hex forms
    }
  }
  if (marks > 1) return false;
  float value = 0.0f;
  const char* first = normalized.data();
  const char* last = first + normalized.size();
  const auto result = std::from_chars(first, last, value, std::chars_format::general);
  if (result.ec != std::errc() || result.ptr != last || !std::isfinite(value)) return false;
  out = value;
  return true;
}

}  // namespace platform
