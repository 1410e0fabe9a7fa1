#include "platform/log/Log.h"

#include <cstdio>
#include <map>

namespace platform {
namespace {

struct LogState {
  std::map<int, Log::Sink> sinks;
  int nextId = 1;
  LogLevel stderrLevel = LogLevel::Info;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  LogState& state = State();
  if (level >= state.stderrLevel && level != LogLevel::Off) {
    std::fprintf(stderr, "%s: %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
  }
  if (state.sinks.empty()) return;
  const LogEntry entry{level, std::string(message)};
  // Copy so a sink may add or remove sinks while being called.
  const auto sinks = state.sinks;
  for (const auto& [id, sink] : sinks) sink(entry);
}

int Log::AddSink(Sink sink) {
  LogState& state = State();
  const int id = state.nextId++;
  state.sinks.emplace(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) { State().sinks.erase(id); }

void Log::SetStderrLevel(LogLevel level) { State().stderrLevel = level; }
LogLevel Log::StderrLevel() { return State().stderrLevel; }

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
    case LogLevel::Exception:
      return "exception";
    case LogLevel::Off:
      return "off";
  }
  return "?";
}

bool Log::ParseLevel(std::string_view text, LogLevel& out) {
  for (int i = 0; i <= static_cast<int>(LogLevel::Off); ++i) {
    const auto level = static_cast<LogLevel>(i);
    if (text == LevelName(level)) {
      out = level;
      return true;
    }
  }
  return false;
}

LogCapture::LogCapture() {
  sink_ = Log::AddSink([this](const LogEntry& entry) { entries_.push_back(entry); });
}

LogCapture::~LogCapture() { Log::RemoveSink(sink_); }

bool LogCapture::Contains(std::string_view text) const { return IndexOf(text) >= 0; }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  for (const auto& entry : entries_) {
    if (entry.level == level && entry.message.find(text) != std::string::npos) return true;
  }
  return false;
}

int LogCapture::Count(std::string_view text) const {
  int count = 0;
  for (const auto& entry : entries_) {
    if (entry.message.find(text) != std::string::npos) ++count;
  }
  return count;
}

int LogCapture::IndexOf(std::string_view text, int from) const {
  for (int i = from < 0 ? 0 : from; i < static_cast<int>(entries_.size()); ++i) {
    if (entries_[static_cast<size_t>(i)].message.find(text) != std::string::npos) return i;
  }
  return -1;
}

namespace {

// The length of the well-formed UTF-8 sequence at `text[i]` (a lead byte and its continuations, no
// overlong form, no surrogate, at most U+10FFFF), or 0.
size_t Utf8Length(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  size_t n = 0;
  unsigned min = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4, min = 0x10000;
  } else {
    return 0;
  }
  if (i + n > text.size()) return 0;
  unsigned code = lead & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

std::string Printable(std::string_view text, size_t maxBytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  size_t i = 0;
  for (; i < text.size() && out.size() < maxBytes;) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
      ++i;
    } else if (const size_t n = c >= 0x80 ? Utf8Length(text, i) : 0; n > 0) {
      out.append(text.substr(i, n));
      i += n;
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
      ++i;
    }
  }
  if (i < text.size()) out += "...";
  return out;
}

}  // namespace platform
