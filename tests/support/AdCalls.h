#pragma once
// What the game asked of the platform's ad stand-in, for tests of any library.
#include <string>
#include <vector>

#include "platform/services/AdsSdk.h"

namespace testing_support {

// The ad calls of one kind ("load", "show", "banner.load", "native.load") in order, as their units.
inline std::vector<std::string> AdCalls(const std::string& what) {
  std::vector<std::string> units;
  for (const auto& c : platform::ads::AdsSdk::Calls()) {
    if (c.what == what) units.push_back(c.unit);
  }
  return units;
}

}  // namespace testing_support
