#pragma once
// Logging with levels. Every line goes to stderr (above a settable level) and to every
// registered sink; tests register a LogCapture and assert on the exact texts.
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Exception = 4, Off = 5 };

struct LogEntry {
  LogLevel level;
  std::string message;
};

class Log {
 public:
  using Sink = std::function<void(const LogEntry&)>;

  static void Write(LogLevel level, std::string_view message);
  static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }
  static void Exception(std::string_view message) { Write(LogLevel::Exception, message); }
  static void Exception(const std::exception& error) { Write(LogLevel::Exception, error.what()); }

  static int AddSink(Sink sink);
  static void RemoveSink(int id);

  // Lines below this level are not printed to stderr (sinks still receive them).
  static void SetStderrLevel(LogLevel level);
  static LogLevel StderrLevel();
  static const char* LevelName(LogLevel level);
  // Parses "debug", "info", "warning", "error", "exception", "off"; false when unknown.
  static bool ParseLevel(std::string_view text, LogLevel& out);
};

// Collects every log line written while it lives.
// Text from outside (a file, the network) made safe for one log line: control characters, DEL
// and bytes that are not UTF-8 become \xNN, so nothing can split or forge a line; past
// `maxBytes` the rest is cut and "..." marks the cut.
std::string Printable(std::string_view text, size_t maxBytes = 200);

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& Entries() const { return entries_; }
  // Whether a line contains `text`, optionally only at `level`.
  bool Contains(std::string_view text) const;
  bool Contains(LogLevel level, std::string_view text) const;
  int Count(std::string_view text) const;
  // Index of the first line containing `text` at or after `from`, or -1.
  int IndexOf(std::string_view text, int from = 0) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<LogEntry> entries_;
  int sink_ = -1;
};

}  // namespace platform
