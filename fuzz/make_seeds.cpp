// Writes the fuzzer's seed corpus: profiles of several shapes, as the game writes them.
#include <cstdio>
#include <string>

#include "core/profile/ProfileCodec.h"
#include "tests/core/profile/ProfileTestSupport.h"

namespace {

bool Put(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds FOLDER\n");
    return 2;
  }
  const std::string dir = argv[1];
  core::PlayerModel noSpoiler = profile_test::RichProfile(4, 2, 2);
  noSpoiler.listSpoiler.reset();
  noSpoiler.remoteConfig = nullptr;
  const bool ok = Put(dir + "/new.gd", core::EncodeProfile(core::PlayerModel())) &&
                  Put(dir + "/rich.gd", core::EncodeProfile(profile_test::RichProfile())) &&
                  Put(dir + "/large.gd", core::EncodeProfile(profile_test::RichProfile(60, 10, 30))) &&
                  Put(dir + "/nulls.gd", core::EncodeProfile(noSpoiler));
  return ok ? 0 : 1;
}
