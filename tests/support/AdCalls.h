#pragma once
// What the game asked of the platform's ad stand-in and what analytics heard of its ads, for
// tests of any library.
#include <string>
#include <variant>
#include <vector>

#include "platform/services/AdsSdk.h"
#include "platform/services/AnalyticsSdk.h"

namespace testing_support {

// The ad calls of one kind ("load", "show", "banner.load", "native.load") in order, as their units.
inline std::vector<std::string> AdCalls(const std::string& what) {
  std::vector<std::string> units;
  for (const auto& c : platform::ads::AdsSdk::Calls()) {
    if (c.what == what) units.push_back(c.unit);
  }
  return units;
}

// The "Placement" parameters of the analytics events named `event`, in order.
inline std::vector<std::string> EventPlacements(const std::string& event) {
  std::vector<std::string> placements;
  for (const platform::analytics::RecordedEvent& e : platform::analytics::AnalyticsSdk::Events()) {
    if (e.sink != "analytics" || e.name != event) continue;
    for (const platform::analytics::Parameter& p : e.params) {
      const auto* text = std::get_if<std::string>(&p.value);
      if (p.name == "Placement" && text != nullptr) placements.push_back(*text);
    }
  }
  return placements;
}

}  // namespace testing_support
