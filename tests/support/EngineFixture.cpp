#include "tests/support/EngineFixture.h"

#include <stdlib.h>

#include "platform/app/Application.h"
#include "platform/io/Files.h"

namespace testing_support {

TempDir::TempDir() {
  char pattern[] = "/tmp/game-test-XXXXXX";
  const char* made = mkdtemp(pattern);
  path_ = made != nullptr ? made : "/tmp/game-test";
}

TempDir::~TempDir() { platform::files::RemoveAll(path_); }

EngineTest::EngineTest() {
  platform::Log::SetStderrLevel(platform::LogLevel::Off);
  platform::Application::Reset();
  TempDir dir;
  dataDir_ = dir.path() + "-data";
  platform::Application::SetPersistentDataPath(dataDir_);
  engine_ = std::make_unique<platform::Engine>();
}

EngineTest::~EngineTest() {
  engine_.reset();
  platform::files::RemoveAll(dataDir_);
  platform::Application::Reset();
}

}  // namespace testing_support
