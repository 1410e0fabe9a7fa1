#pragma once
// Stand-in for the remote-configuration service. The game hands it defaults, fetches, activates
// and reads typed values. The fetched values come from a source set at start (the --remote-config
// flag): a local JSON file or an http:// URL, an object of key to value (booleans, numbers, or
// their texts). An HTTP fetch has a time-out, follows no redirect, and reads at most 64 KiB; a
// malformed or partial answer, a missing file, no source or no network make the fetch fail with
// the reason logged, and the defaults stay. Fetch and activation complete on a worker thread,
// after their latency on the engine's unscaled clock, as the real service does; callers hand the
// completion to the main loop themselves. The state belongs to the running engine.
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/serial/Value.h"

namespace platform::remote {

using DefaultValue = std::variant<bool, int32_t, float>;

enum class FetchStatus { Success, Failure, Pending, NoFetchYet };
enum class FailureReason { None, Throttled, Error };

struct FetchInfo {
  FetchStatus status = FetchStatus::NoFetchYet;
  FailureReason reason = FailureReason::None;
  serial::DateTime throttledUntil;
};

class RemoteConfigSdk {
 public:
  // Where fetched values come from: a file path or an http:// URL; empty: nowhere (fetch fails).
  static void SetSource(std::string source);
  static const std::string& Source();

  static void SetDefaults(std::vector<std::pair<std::string, DefaultValue>> defaults);
  static const std::vector<std::pair<std::string, DefaultValue>>& Defaults();
  // Starts a fetch; `completion` runs on a worker thread when it is over (see LastFetch).
  static void FetchAsync(double cacheExpirationSeconds, std::function<void()> completion);
  static FetchInfo LastFetch();
  // Makes the fetched values the active ones; `completion` runs on a worker thread.
  static void ActivateAsync(std::function<void()> completion);

  // Active value of `key`, else its default, else false / 0.
  static bool GetBoolean(const std::string& key);
  static int64_t GetLong(const std::string& key);
  static double GetDouble(const std::string& key);

  // Tests: the next fetch ends with this status instead of reading the source.
  static void ScriptNextFetch(FetchStatus status, FailureReason reason = FailureReason::None,
                              serial::DateTime throttledUntil = {});
  // Tests: the values the next successful fetch returns (instead of the source).
  static void ScriptValues(const nlohmann::json& values);
  // Seconds of unscaled time until a fetch completes (default 0.5).
  static void SetLatency(float seconds);
  static int FetchCount();
  // Waits for the workers of completed operations (tests; never needed by the game).
  static void JoinWorkers();

  // Parses a source answer: an object of key to value; nothing when it is not one.
  static std::optional<nlohmann::json> ParseValues(const std::string& body, std::string& why);
};

}  // namespace platform::remote
