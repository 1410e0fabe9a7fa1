/*
 * Turns command-line words into an Options value through one table of flags, which also produces
 * the usage text, so parsing and help cannot drift apart. Small builder functions wrap a typed
 * setter into the common `apply` form, where an empty answer means success and other text is the
 * complaint. ParseFlags looks up each word, fetches a value if the table entry has a placeholder,
 * and lets `apply` write straight into the options. Because writing happens as the words are read,
 * a run that ends in Bad or Help can leave earlier flags already applied.
 */
#include "app/Flags.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <sstream>

#include "platform/app/Clock.h"

namespace app {
namespace {

// Fifteen digits keep large bounds readable: the stream's default of six would print 1000000 as
// 1e+06 and 4294967295 as 4.29497e+09.
std::string Range(double min, double max) {
  std::ostringstream out;
  out.precision(15);
  out << "from " << min << " to " << max;
  return out.str();
}

// A flag without a value.
Flag Switch(std::string name, std::string help, std::function<void(Options&)> set) {
  // The empty placeholder is what marks a switch: ParseFlags then takes no following word, and
  // Usage prints the name alone.
  return {std::move(name), "", std::move(help), [set = std::move(set)](Options& o, const std::string&) {
            set(o);
            return std::string();
          }};
}

// A flag whose value is checked and stored by `set` (false: `need` is what was expected).
Flag Checked(std::string name, std::string value, std::string help, std::string need,
             std::function<bool(Options&, const std::string&)> set) {
  return {std::move(name), std::move(value), std::move(help),
          [need = std::move(need), set = std::move(set)](Options& o, const std::string& text) {
            return set(o, text) ? std::string() : need;
          }};
}

// A flag with a non-empty text.
Flag Text(std::string name, std::string value, std::string help, std::string Options::*member) {
  // Built before the call below, because `value` is moved from there and the order in which
  // arguments are evaluated is not fixed.
  const std::string need = "needs a non-empty " + value;
  return Checked(std::move(name), std::move(value), std::move(help), need,
                 [member](Options& o, const std::string& text) {
                   if (text.empty()) return false;
                   o.*member = text;
                   return true;
                 });
}

// A flag with a finite number from `min` to `max`.
Flag Number(std::string name, std::string value, std::string help, double min, double max,
            std::function<void(Options&, double)> set) {
  const std::string need = "needs a number " + Range(min, max);
  return Checked(std::move(name), std::move(value), std::move(help), need,
                 [min, max, set = std::move(set)](Options& o, const std::string& text) {
                   double number = 0;
                   const char* end = text.data() + text.size();
                   const auto [ptr, ec] = std::from_chars(text.data(), end, number, std::chars_format::general);
                   // The whole text must be consumed: "1.5s" parses as 1.5 but stops at the s, so
                   // `ptr` is not `end`. The finite check is needed besides the bounds, since
                   // from_chars accepts "nan" and NaN compares false with both of them.
                   if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(number) || number < min ||
                       number > max) {
                     return false;
                   }
                   set(o, number);
                   return true;
                 });
}

// A flag with a whole number (decimal digits) from `min` to `max`.
Flag Whole(std::string name, std::string value, std::string help, int64_t min, int64_t max,
           std::function<void(Options&, int64_t)> set) {
  // The bounds go through double only for the message; the check itself compares int64_t values.
  const std::string need =
      "needs a whole number " + Range(static_cast<double>(min), static_cast<double>(max));
  return Checked(std::move(name), std::move(value), std::move(help), need,
                 [min, max, set = std::move(set)](Options& o, const std::string& text) {
                   int64_t number = 0;
                   const char* end = text.data() + text.size();
                   const auto [ptr, ec] = std::from_chars(text.data(), end, number);
                   // Only plain decimal digits with an optional minus get through: "1e3" stops at
                   // the e, and a number too large for int64_t sets `ec`.
                   if (text.empty() || ec != std::errc() || ptr != end || number < min || number > max) return false;
                   set(o, number);
                   return true;
                 });
}

}  // namespace

const std::vector<Flag>& Flags() {
  // Built on the first call and kept for the whole process, so ParseFlags can hold a pointer to an
  // entry while it works.
  static const std::vector<Flag> flags = {
      Switch("--headless", "run without a window, on the virtual clock (tests, CI)",
             [](Options& o) { o.headless = true; }),
      Checked("--window", "WxH", "window size in pixels (default 1280x720)",
              "needs a size WIDTHxHEIGHT, each " + Range(kMinWindow, kMaxWindow),
              [](Options& o, const std::string& v) {
                // Splits at the first x: "1280x720" gives "1280" and "720". With "800x600x2" the
                // second part is "600x2", whose parse stops early, so it is refused.
                const size_t x = v.find('x');
                if (x == std::string::npos) return false;
                int size[2] = {0, 0};
                for (int i = 0; i < 2; ++i) {
                  const std::string part = i == 0 ? v.substr(0, x) : v.substr(x + 1);
                  const char* end = part.data() + part.size();
                  const auto [ptr, ec] = std::from_chars(part.data(), end, size[i]);
                  if (part.empty() || ec != std::errc() || ptr != end || size[i] < kMinWindow || size[i] > kMaxWindow)
                    return false;
                }
                // Stored only after both halves passed, so a bad height does not leave a new width
                // behind.
                o.windowWidth = size[0];
                o.windowHeight = size[1];
                return true;
              }),
      Switch("--fullscreen", "start in fullscreen (F11 switches)", [](Options& o) { o.fullscreen = true; }),
      Text("--screenshot", "FILE", "write the last frame to FILE as PNG before quitting (with a window)",
           &Options::screenshot),
      Text("--scene", "NAME", "scene to start with (default: the first build scene)", &Options::scene),
      Number("--seconds", "N", "run N seconds of game time, then quit", 0, kMaxSeconds,
             [](Options& o, double v) { o.seconds = v; }),
      Text("--data-dir", "DIR", "folder for saved files", &Options::dataDir),
      Whole("--seed", "N", "seed of the random source", 0, UINT32_MAX,
            [](Options& o, int64_t v) {
              o.seeded = true;
              // The bounds given to Whole keep `v` within 32 bits, so the cast loses nothing.
              o.seed = static_cast<unsigned>(v);
            }),
      Checked("--now", "TIME", "start the UTC clock at TIME (YYYY-MM-DD[THH:MM[:SS]][Z])", "needs a UTC date and time",
              [](Options& o, const std::string& v) { return o.nowSet = platform::Clock::Parse(v, o.now); }),
      Whole("--memory-mb", "N", "device memory in MB (default: the machine's)", 0, static_cast<int64_t>(kMaxMemoryMb),
            [](Options& o, int64_t v) { o.memoryMb = static_cast<int>(v); }),
      Switch("--offline", "start without network", [](Options& o) { o.offline = true; }),
      Text("--remote-config", "SOURCE", "remote configuration from a JSON file or an http:// address",
           &Options::remoteConfig),
      Checked("--consent", "ANSWER", "granted, denied or required (default: the consent form on a first start)",
              "needs granted, denied or required",
              [](Options& o, const std::string& v) {
                if (v != "granted" && v != "denied" && v != "required") return false;
                o.consent = v;
                return true;
              }),
      Text("--ads", "FILE", "ad outcomes scripted by a JSON FILE, or \"random\" to draw them from the seed",
           &Options::ads),
      Checked(
          "--log-level", "LEVEL", "debug, info, warning, error, exception or off", "needs a level",
          [](Options& o, const std::string& v) { return o.logLevelSet = platform::Log::ParseLevel(v, o.logLevel); }),
  };
  return flags;
}

std::string Usage() {
  std::string out = "usage: game [options]\n";
  auto line = [&out](const std::string& left, const std::string& help) {
    std::string text = "  " + left;
    // Help starts at column 22, or one space after a longer left part: "  --seed N" is padded from
    // 10 to 22 characters, while "  --remote-config SOURCE" has 24 and becomes 25.
    text.resize(std::max<size_t>(text.size() + 1, 22), ' ');
    out += text + help + "\n";
  };
  for (const Flag& flag : Flags()) line(flag.value.empty() ? flag.name : flag.name + " " + flag.value, flag.help);
  // Added by hand because ParseFlags handles --help itself and the table has no entry for it.
  line("--help", "this text");
  out +=
      "exit codes: 0 the run ended, 1 the content is broken (the line above says where), 2 a bad command line,\n"
      "            a data folder that cannot be used (in use by another game, another user's, none at all) or\n"
      "            saved progress the system will not let the game read, 3 the display went away mid-run\n";
  return out;
}

Parsed ParseFlags(const std::vector<std::string>& args, Options& options, std::string& problem) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Words are read left to right, so a bad flag before --help is reported instead of the help.
    if (arg == "--help") return Parsed::Help;
    const Flag* flag = nullptr;
    for (const Flag& f : Flags()) {
      // The name must match the whole word, so "--seed=5" is an unknown option; the value has to
      // be the next word.
      if (f.name == arg) flag = &f;
    }
    if (flag == nullptr) {
      problem = "unknown option " + arg;
      return Parsed::Bad;
    }
    std::string value;
    if (!flag->value.empty()) {
      if (i + 1 >= args.size()) {
        problem = flag->name + " needs a value: " + flag->name + " " + flag->value;
        return Parsed::Bad;
      }
      // Advancing `i` keeps the loop from reading the value as a flag. The word is taken whatever
      // it looks like: in "--scene --help" the scene becomes "--help".
      value = args[++i];
    }
    // A repeated flag is applied again, so the last value wins. For "--seed -1" the problem reads
    // "--seed needs a whole number from 0 to 4294967295 (got '-1')".
    if (std::string wrong = flag->apply(options, value); !wrong.empty()) {
      problem = flag->name + " " + wrong + (flag->value.empty() ? "" : " (got '" + value + "')");
      return Parsed::Bad;
    }
  }
  // Checked after the loop because the two flags may come in either order.
  if (options.headless && !options.screenshot.empty()) {
    problem = "--screenshot needs a window (it cannot go with --headless)";
    return Parsed::Bad;
  }
  return Parsed::Run;
}

}  // namespace app
