#pragma once
// The executable's command line. Every flag is declared once, in the table of Flags.cpp: its
// name, the kind and range of its value, its line of the usage text and where the value goes.
// A new flag is one more line in that table (and a field in Options when it carries a value).
#include <functional>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/serial/Value.h"

namespace app {

// What the command line asks for.
struct Options {
  bool headless = false;  // the game opens a window unless told otherwise
  int windowWidth = 1280;
  int windowHeight = 720;
  bool fullscreen = false;
  std::string screenshot;  // PNG of the last frame, written before quitting
  std::string scene;
  double seconds = -1;  // below 0: run until the game quits
  std::string dataDir;
  bool seeded = false;
  unsigned seed = 0;
  bool nowSet = false;
  platform::serial::DateTime now;
  int memoryMb = -1;  // below 0: the machine's memory
  bool offline = false;
  bool logLevelSet = false;
  platform::LogLevel logLevel = platform::LogLevel::Info;
  std::string remoteConfig;                  // a JSON file or an http:// address; empty: none
  std::string consent = "required";          // granted, denied or required
  std::string ads;                           // a JSON script of ad outcomes, "random", or empty
};

// One flag. `value` is the placeholder of its value in the usage text ("N", "NAME"), empty for a
// switch; `apply` stores the value and answers an empty text, or what is wrong with it.
struct Flag {
  std::string name;
  std::string value;
  std::string help;
  std::function<std::string(Options&, const std::string&)> apply;
};

// The largest --seconds: far beyond any run, and still exact to a frame on the engine's clock.
constexpr double kMaxSeconds = 1e6;
// The window sizes --window takes.
constexpr int kMinWindow = 160;
constexpr int kMaxWindow = 16384;
// The largest --memory-mb (1 TiB).
constexpr double kMaxMemoryMb = 1048576;

const std::vector<Flag>& Flags();
std::string Usage();

// The process's exit codes.
enum Exit { kExitOk = 0, kExitContentError = 1, kExitUsage = 2 };

enum class Parsed { Run, Help, Bad };
// Reads the arguments (without the program's name) into `options`; on Bad, `problem` says why.
Parsed ParseFlags(const std::vector<std::string>& args, Options& options, std::string& problem);

}  // namespace app
