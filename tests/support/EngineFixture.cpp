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

TempDir::~TempDir() { engine::files::RemoveAll(path_); }

EngineTest::EngineTest() {
  engine::Log::SetStderrLevel(engine::LogLevel::Off);
  engine::Application::Reset();
  TempDir dir;
  dataDir_ = dir.path() + "-data";
  engine::Application::SetPersistentDataPath(dataDir_);
  engine_ = std::make_unique<engine::Engine>();
}

EngineTest::~EngineTest() {
  engine_.reset();
  engine::files::RemoveAll(dataDir_);
  engine::Application::Reset();
}

}  // namespace testing_support
