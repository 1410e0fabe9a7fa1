#include "platform/services/RemoteConfigSdk.h"

#include <httplib.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/io/Files.h"
#include "platform/log/Log.h"
#include "platform/services/MainThreadDispatcher.h"

namespace platform::remote {
namespace {

constexpr size_t kMaxBody = 64 * 1024;
constexpr time_t kTimeoutSeconds = 5;

std::string& SourceSetting() {
  static std::string source;
  return source;
}

// One operation on a worker thread: it does its work, waits until the main loop releases it at
// its due time, then runs the completion on the worker.
struct Operation {
  std::thread worker;
  std::mutex mutex;
  std::condition_variable cv;
  bool released = false;
  std::atomic<bool> finished{false};
  double due = 0;
  bool fast = true;  // no network: the main loop may wait for it
};

struct FetchResult {
  FetchInfo info;
  std::optional<nlohmann::json> values;
  std::string why;
};

FetchResult FetchHttp(const std::string& url) {
  FetchResult r;
  r.info.status = FetchStatus::Failure;
  r.info.reason = FailureReason::Error;
  const std::string rest = url.substr(7);
  const size_t slash = rest.find('/');
  const std::string hostPort = rest.substr(0, slash);
  const std::string path = slash == std::string::npos ? "/" : rest.substr(slash);
  if (hostPort.empty()) {
    r.why = "no host in " + url;
    return r;
  }
  httplib::Client client("http://" + hostPort);
  client.set_connection_timeout(kTimeoutSeconds, 0);
  client.set_read_timeout(kTimeoutSeconds, 0);
  client.set_write_timeout(kTimeoutSeconds, 0);
  client.set_follow_location(false);  // a redirect is an answer we do not take
  std::string body;
  bool tooLong = false;
  auto result = client.Get(path.c_str(), [&](const char* data, size_t length) {
    if (body.size() + length > kMaxBody) {
      tooLong = true;
      return false;
    }
    body.append(data, length);
    return true;
  });
  if (tooLong) {
    r.why = "the answer is larger than 64 KiB";
    return r;
  }
  if (!result) {
    r.why = "no answer from " + hostPort + " (" + httplib::to_string(result.error()) + ")";
    return r;
  }
  if (result->status != 200) {
    r.why = "the server answered " + std::to_string(result->status);
    return r;
  }
  r.values = RemoteConfigSdk::ParseValues(body, r.why);
  if (r.values) r.info = FetchInfo{FetchStatus::Success, FailureReason::None, {}};
  return r;
}

FetchResult FetchFile(const std::string& path) {
  FetchResult r;
  r.info.status = FetchStatus::Failure;
  r.info.reason = FailureReason::Error;
  const auto text = files::ReadAll(path);
  if (!text) {
    r.why = "cannot read " + path;
    return r;
  }
  if (text->size() > kMaxBody) {
    r.why = path + " is larger than 64 KiB";
    return r;
  }
  r.values = RemoteConfigSdk::ParseValues(*text, r.why);
  if (r.values) r.info = FetchInfo{FetchStatus::Success, FailureReason::None, {}};
  return r;
}

class RemoteSystem : public EngineSystem {
 public:
  std::vector<std::pair<std::string, DefaultValue>> defaults;
  nlohmann::json fetched = nlohmann::json::object();
  nlohmann::json active = nlohmann::json::object();
  std::mutex resultMutex;  // the worker writes the fetch result, the main loop reads it
  FetchInfo last;
  std::optional<FetchResult> scripted;
  std::optional<nlohmann::json> scriptedValues;
  float latency = 0.5f;
  int fetchCount = 0;
  std::vector<std::unique_ptr<Operation>> operations;

  ~RemoteSystem() override {
    for (auto& op : operations) Release(*op);
    for (auto& op : operations) {
      if (op->worker.joinable()) op->worker.join();
    }
  }

  static void Release(Operation& op) {
    {
      std::lock_guard lock(op.mutex);
      op.released = true;
    }
    op.cv.notify_all();
  }

  void Start(std::function<void()> work, std::function<void()> completion, float delay, bool fast) {
    auto op = std::make_unique<Operation>();
    op->due = Time::realTimeAsDouble() + delay;
    op->fast = fast;
    Operation* raw = op.get();
    op->worker = std::thread([raw, work = std::move(work), completion = std::move(completion)] {
      if (work) work();
      std::unique_lock lock(raw->mutex);
      raw->cv.wait(lock, [raw] { return raw->released; });
      lock.unlock();
      if (completion) completion();
      raw->finished = true;
    });
    operations.push_back(std::move(op));
  }

  void BeginFrame() override {
    const double now = Time::realTimeAsDouble();
    for (auto it = operations.begin(); it != operations.end();) {
      Operation& op = **it;
      if (op.due <= now) Release(op);
      if (op.due <= now && (op.fast || op.finished)) {
        op.worker.join();
        it = operations.erase(it);
      } else {
        ++it;
      }
    }
  }
};

RemoteSystem& Sdk() {
  MainThreadDispatcher::Attach();
  return Engine::Current().System<RemoteSystem>();
}

const nlohmann::json* Lookup(const std::string& key) {
  RemoteSystem& sdk = Sdk();
  auto it = sdk.active.find(key);
  return it == sdk.active.end() ? nullptr : &*it;
}

const DefaultValue* DefaultOf(const std::string& key) {
  for (const auto& [k, v] : Sdk().defaults) {
    if (k == key) return &v;
  }
  return nullptr;
}

// A value as a double: numbers, booleans and their texts; nothing for anything else.
std::optional<double> AsNumber(const nlohmann::json& value) {
  if (value.is_boolean()) return value.get<bool>() ? 1.0 : 0.0;
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    if (text == "true") return 1.0;
    if (text == "false") return 0.0;
    char* end = nullptr;
    const double d = std::strtod(text.c_str(), &end);
    if (!text.empty() && end != nullptr && *end == '\0') return d;
  }
  return std::nullopt;
}

double DefaultNumber(const std::string& key) {
  const DefaultValue* d = DefaultOf(key);
  if (d == nullptr) return 0;
  return std::visit([](auto v) { return static_cast<double>(v); }, *d);
}

}  // namespace

void RemoteConfigSdk::SetSource(std::string source) { SourceSetting() = std::move(source); }
const std::string& RemoteConfigSdk::Source() { return SourceSetting(); }

void RemoteConfigSdk::SetDefaults(std::vector<std::pair<std::string, DefaultValue>> defaults) {
  Sdk().defaults = std::move(defaults);
}
const std::vector<std::pair<std::string, DefaultValue>>& RemoteConfigSdk::Defaults() { return Sdk().defaults; }

std::optional<nlohmann::json> RemoteConfigSdk::ParseValues(const std::string& body, std::string& why) {
  nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
  if (json.is_discarded()) {
    why = "the answer is not complete JSON";
    return std::nullopt;
  }
  if (!json.is_object()) {
    why = "the answer is not an object of key to value";
    return std::nullopt;
  }
  return json;
}

void RemoteConfigSdk::FetchAsync(double, std::function<void()> completion) {
  RemoteSystem& sdk = Sdk();
  sdk.fetchCount += 1;
  {
    std::lock_guard lock(sdk.resultMutex);
    sdk.last = FetchInfo{FetchStatus::Pending, FailureReason::None, {}};
  }
  std::optional<FetchResult> scripted = std::move(sdk.scripted);
  sdk.scripted.reset();
  std::optional<nlohmann::json> values = std::move(sdk.scriptedValues);
  sdk.scriptedValues.reset();
  const std::string source = Source();
  const bool online = Application::InternetReachability() != NetworkReachability::NotReachable;
  const bool http = source.rfind("http://", 0) == 0;
  RemoteSystem* system = &sdk;
  auto work = [system, scripted, values, source, online, http] {
    FetchResult r;
    if (scripted) {
      r = *scripted;
    } else if (values) {
      r.info = FetchInfo{FetchStatus::Success, FailureReason::None, {}};
      r.values = values;
    } else if (source.empty()) {
      r.info = FetchInfo{FetchStatus::Failure, FailureReason::Error, {}};
      r.why = "no remote-configuration source is set";
    } else if (!online) {
      r.info = FetchInfo{FetchStatus::Failure, FailureReason::Error, {}};
      r.why = "no network";
    } else if (http) {
      r = FetchHttp(source);
    } else if (source.find("://") != std::string::npos) {
      r.info = FetchInfo{FetchStatus::Failure, FailureReason::Error, {}};
      r.why = "only files and http:// addresses are fetched";
    } else {
      r = FetchFile(source);
    }
    {
      std::lock_guard lock(system->resultMutex);
      system->last = r.info;
      if (r.values) system->fetched = *r.values;
    }
    // The log belongs to the main loop.
    if (!r.why.empty()) {
      MainThreadDispatcher::Post([why = r.why] { Log::Warning("[Remote] Fetch failed, the stored values stay: " + why); });
    }
  };
  sdk.Start(work, std::move(completion), sdk.latency, !(http && !scripted && !values && online));
}

FetchInfo RemoteConfigSdk::LastFetch() {
  RemoteSystem& sdk = Sdk();
  std::lock_guard lock(sdk.resultMutex);
  return sdk.last;
}

void RemoteConfigSdk::ActivateAsync(std::function<void()> completion) {
  RemoteSystem& sdk = Sdk();
  RemoteSystem* system = &sdk;
  sdk.Start(
      [system] {
        std::lock_guard lock(system->resultMutex);
        system->active = system->fetched;
      },
      std::move(completion), 0, true);
}

bool RemoteConfigSdk::GetBoolean(const std::string& key) {
  RemoteSystem& sdk = Sdk();
  std::lock_guard lock(sdk.resultMutex);
  if (const nlohmann::json* v = Lookup(key)) {
    if (auto n = AsNumber(*v)) return *n != 0;
  }
  return DefaultNumber(key) != 0;
}

int64_t RemoteConfigSdk::GetLong(const std::string& key) {
  RemoteSystem& sdk = Sdk();
  std::lock_guard lock(sdk.resultMutex);
  double value = DefaultNumber(key);
  if (const nlohmann::json* v = Lookup(key)) {
    if (v->is_number_integer()) return v->get<int64_t>();
    if (auto n = AsNumber(*v); n && std::isfinite(*n)) value = *n;
  }
  constexpr double kMax = 9.2e18;
  return static_cast<int64_t>(std::trunc(std::clamp(value, -kMax, kMax)));
}

double RemoteConfigSdk::GetDouble(const std::string& key) {
  RemoteSystem& sdk = Sdk();
  std::lock_guard lock(sdk.resultMutex);
  if (const nlohmann::json* v = Lookup(key)) {
    if (auto n = AsNumber(*v)) return *n;
  }
  return DefaultNumber(key);
}

void RemoteConfigSdk::ScriptNextFetch(FetchStatus status, FailureReason reason, serial::DateTime throttledUntil) {
  FetchResult r;
  r.info = FetchInfo{status, reason, throttledUntil};
  Sdk().scripted = r;
}
void RemoteConfigSdk::ScriptValues(const nlohmann::json& values) { Sdk().scriptedValues = values; }
void RemoteConfigSdk::SetLatency(float seconds) { Sdk().latency = seconds; }
int RemoteConfigSdk::FetchCount() { return Sdk().fetchCount; }

void RemoteConfigSdk::JoinWorkers() {
  RemoteSystem& sdk = Sdk();
  for (auto it = sdk.operations.begin(); it != sdk.operations.end();) {
    if ((*it)->released) {
      (*it)->worker.join();
      it = sdk.operations.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform::remote
