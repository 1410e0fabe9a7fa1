#pragma once
// A fresh engine per test, with a capture of the log and a private data folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest();
  ~EngineTest() override;

  platform::Engine& engine() { return *engine_; }
  platform::LogCapture& log() { return log_; }
  const std::string& dataDir() const { return dataDir_; }

 private:
  platform::LogCapture log_;
  std::string dataDir_;
  std::unique_ptr<platform::Engine> engine_;
};

// A fresh temporary folder, removed when this goes out of scope.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace testing_support
