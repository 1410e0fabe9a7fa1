// libFuzzer target: the profile reader on arbitrary bytes, then what the maintainer's tool does
// with what it decoded. Refusal is a FormatError; anything else (a crash, a sanitizer report,
// another exception such as a text the JSON dump cannot show, a huge allocation) is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/profile/ProfileCodec.h"
#include "core/profile/ProfileDump.h"
#include "platform/serial/Reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const auto model = core::DecodeProfile(std::string_view(reinterpret_cast<const char*>(data), size));
    // What loads must write again, and show as JSON (profile-tool dump).
    core::EncodeProfile(*model);
    core::DumpProfile(*model);
  } catch (const platform::serial::FormatError&) {
  }
  return 0;
}
