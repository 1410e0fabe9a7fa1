// Maintainer tool for profile files. It only reads the files it is given (it takes no lock) and
// writes with the game's own crash-safe write. Exit codes: 0 done, 1 a file could not be read
// or written (the line says why), 2 a bad command line.
//   profile-tool dump FILE          the whole graph as JSON
//   profile-tool new FILE           writes a new profile
//   profile-tool roundtrip IN OUT   reads IN with the game's decoder and writes it with its encoder
#include <cstdio>
#include <iostream>
#include <string>

#include "core/profile/ProfileCodec.h"
#include "core/profile/ProfileDump.h"
#include "platform/io/Files.h"
#include "platform/log/Log.h"

namespace {

int Usage() {
  std::cerr << "usage: profile-tool dump FILE | new FILE | roundtrip IN OUT\n";
  return 2;
}

int Fail(const std::string& file, const std::string& what) {
  std::cerr << "profile-tool: " << file << ": " << what << "\n";
  return 1;
}

// The profile in `file`, or none with the reason printed.
std::shared_ptr<core::PlayerModel> Read(const std::string& file) {
  std::string error;
  const auto bytes = platform::files::ReadAll(file, core::kMaxProfileBytes, &error);
  if (!bytes) {
    Fail(file, error);
    return nullptr;
  }
  try {
    return core::DecodeProfile(*bytes);
  } catch (const std::exception& e) {
    Fail(file, std::string("not a profile: ") + e.what());
    return nullptr;
  }
}

int Write(const std::string& file, const core::PlayerModel& model) {
  std::string error;
  if (!platform::files::WriteAtomic(file, core::EncodeProfile(model), {}, &error)) return Fail(file, error);
  return 0;
}

int Dump(const std::string& file) {
  const auto model = Read(file);
  if (!model) return 1;
  std::string text;
  try {
    text = core::DumpProfile(*model) + "\n";
  } catch (const std::exception& e) {
    return Fail(file, std::string("cannot show the profile: ") + e.what());
  }
  // A full disk or a closed pipe must not pass for a complete dump.
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    return Fail("standard output", "the dump could not be written");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  platform::Log::SetStderrLevel(platform::LogLevel::Warning);
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "dump" && argc == 3) return Dump(argv[2]);
  if (command == "new" && argc == 3) return Write(argv[2], core::PlayerModel());
  if (command == "roundtrip" && argc == 4) {
    const auto model = Read(argv[2]);
    return model ? Write(argv[3], *model) : 1;
  }
  return Usage();
}
