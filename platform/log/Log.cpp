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

}  // namespace platform
