/*
 * Builds lists of made-up opponents and finds the player's country over HTTP. Names are read once
 * into a static list, then copied and shuffled for each request, while the flags come from the
 * manager's own fields. The look-up is a routine that sends two requests in turn, the second built
 * from the answer to the first, and keeps its state in a shared LocationLookup. Both parts reach
 * the manager through EnsureInstance, which creates it when needed.
 */
#include "level/ghost/FakePlayerManager.h"

#include <arpa/inet.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/content/Content.h"
#include "platform/log/Log.h"
#include "platform/net/Http.h"
#include "platform/services/ConsentSdk.h"
#include "platform/util/Random.h"

namespace level {

ENGINE_REGISTER(FakePlayerManager)

platform::Handle<FakePlayerManager> FakePlayerManager::Instance;
// Static, so the names survive the manager and are not read again when a new one is created.
std::vector<FakePlayerData> FakePlayerManager::nameDatas;
std::vector<FakePlayerBase> FakePlayerManager::tempUserFakes;

namespace {

using platform::Log;
using Json = nlohmann::json;
constexpr const char* kTemplate = "FakePlayerDataManager";
constexpr const char* kNicknames = "nickname";
constexpr size_t kMaxNameBytes = 64;

// A member as text: empty when missing or not a string, cut to a sane length.
std::string Text(const Json& object, const char* name, size_t max = kMaxNameBytes) {
  const auto it = object.find(name);
  // The type is tested first because get would throw on a number or an object.
  if (it == object.end() || !it->is_string()) return {};
  return it->get<std::string>().substr(0, max);
}

std::string AsciiLower(std::string text) {
  for (char& c : text) {
    // Only A to Z change, whatever the locale; the bytes of accented UTF-8 letters pass through
    // untouched.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

bool IsCountryCode(const std::string& code) {
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  // "DE" and "de" pass; "DEU", "D1" and the empty text do not.
  return code.size() == 2 && letter(code[0]) && letter(code[1]);
}

std::string CodeOf(const std::string& sprite) {
  const size_t slash = sprite.rfind('/');
  // "flags/de" gives "de"; a name without a slash is its own code.
  return slash == std::string::npos ? sprite : sprite.substr(slash + 1);
}

std::string Trim(std::string text) {
  const char* space = " \t\r\n";
  // For text of nothing but spaces the search finds no position and this erases it all. The next
  // line then erases from npos + 1, which is 0, and that is valid on an empty string.
  text.erase(0, text.find_first_not_of(space));
  text.erase(text.find_last_not_of(space) + 1);
  return text;
}

// A literal IPv4 or IPv6 address (no zone, no port, nothing else).
bool IsIpAddress(const std::string& text) {
  // Sixteen bytes hold an IPv6 address, the longer of the two forms.
  unsigned char buffer[16];
  return inet_pton(AF_INET, text.c_str(), buffer) == 1 || inet_pton(AF_INET6, text.c_str(), buffer) == 1;
}

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
  // An empty search text matches at every position, so the loop would never end.
  if (what.empty()) return text;
  // The search goes on behind the inserted text, so a replacement that contains the search text is
  // not replaced again.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
  return text;
}

// An answer as it may go to the log: without the address or the coordinates, escaped and short.
std::string Redacted(const std::string& body, const std::string& ip) {
  std::string text = body;
  // Parsing without exceptions: a body that is not JSON stays as it came, and only the address is
  // taken out below.
  Json json = Json::parse(body, nullptr, false);
  if (json.is_object()) {
    for (const char* key : {"lat", "lon", "query", "zip"}) {
      if (json.contains(key)) json[key] = "<redacted>";
    }
    text = json.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
  // Catches the address under other keys too, and in bodies that are not JSON objects.
  return platform::Printable(ReplaceAll(text, ip, "<address>"));
}

GeoData ParseGeo(const Json& json) {
  GeoData geo;
  geo.status = Text(json, "status");
  geo.country = Text(json, "country");
  geo.countryCode = Text(json, "countryCode");
  return geo;
}

}  // namespace

void FakePlayerManager::Describe(platform::content::Fields<FakePlayerManager>& f) {
  f.Add("flagDefaults", &FakePlayerManager::flagDefaults)
      .Add("flags", &FakePlayerManager::flags)
      .Add("ipServiceUrl", &FakePlayerManager::ipServiceUrl)
      .Add("geoServiceUrl", &FakePlayerManager::geoServiceUrl);
}

void FakePlayerManager::OnCreate() {
  Instance = this;
  platform::KeepAcrossScenes(&owner());
}

void FakePlayerManager::OnDestroy() {
  // The test keeps an old manager from clearing the handle when a newer one has already taken its
  // place.
  if (Instance.get() == this) Instance.reset();
}

FakePlayerManager* FakePlayerManager::EnsureInstance() {
  if (Instance) return Instance.get();
  const auto* source = platform::ResourceStore::Load<platform::Template>(kTemplate);
  if (source == nullptr) return nullptr;
  try {
    platform::SceneObject* object = platform::Instantiate(*source);
    if (auto* manager = object->FindComponent<FakePlayerManager>()) Instance = manager;
  } catch (const platform::content::ContentError& error) {
    Log::Error(std::string("[FakePlayerManager] ") + error.what());
  }
  // Null when the template is missing, cannot be built or has no manager on it; callers have to
  // check.
  return Instance.get();
}

const std::vector<FakePlayerData>& FakePlayerManager::NameDatas() {
  if (!nameDatas.empty()) return nameDatas;
  if (!platform::ResourceStore::PathOf(kNicknames, ".txt").empty()) {
    const auto* text = platform::ResourceStore::Load<platform::TextAsset>(kNicknames);
    // Broken text gives a discarded value instead of an exception, and so ends in the warning
    // below.
    const Json json = text != nullptr ? Json::parse(text->text, nullptr, false) : Json();
    if (json.is_object() && json.contains("items") && json["items"].is_array()) {
      for (const Json& item : json["items"]) {
        if (!item.is_object()) continue;
        nameDatas.push_back({Text(item, "name"), Text(item, "country"), Text(item, "countryCode"),
                             Text(item, "ipAddress")});
      }
    } else if (text != nullptr && !text->text.empty()) {
      Log::Warning("[FakePlayerManager] The nickname list is not a JSON object with items");
    }
  }
  // Runs with or without a nickname file, so the list is never empty and later calls return it at
  // the top.
  for (int i = 1001; i <= 1019; ++i) {
    // The second term grows with i: at i = 1003 a draw of 50000 gives 50000 + 1003 * 3 = 53009.
    nameDatas.push_back(
        {"Player " + std::to_string(platform::Random::Range(10000, 99999) + i * (i - 1000)), "", "", ""});
  }
  return nameDatas;
}

std::string FakePlayerManager::GetFlagCountry(const std::string& code) {
  const FakePlayerManager* manager = EnsureInstance();
  if (manager == nullptr) return {};
  for (const std::string& flag : manager->flags) {
    // The comparison is case-sensitive: "de" finds "flags/de", "DE" does not.
    if (CodeOf(flag) == code) return flag;
  }
  if (manager->flagDefaults.empty()) return {};
  // Relies on Range leaving out its upper bound, as the size itself is not a valid index.
  return manager->flagDefaults[platform::Random::Range(0, static_cast<int>(manager->flagDefaults.size()))];
}

std::vector<FakePlayerBase>& FakePlayerManager::GetFakeUserData(int take) {
  tempUserFakes.clear();
  // A copy, so shuffling does not disturb the cached list.
  std::vector<FakePlayerData> names = NameDatas();
  platform::Random::Shuffle(names);
  std::vector<std::string> shuffledFlags = flags;
  platform::Random::Shuffle(shuffledFlags);
  // Negative values become 0 before the cast, since -1 as size_t would be huge. Asking for 25 with
  // 19 names gives 19.
  const size_t count = std::min(names.size(), static_cast<size_t>(std::max(take, 0)));
  for (size_t i = 0; i < count; ++i) {
    FakePlayerBase fake;
    fake.name = names[i].name;
    fake.countryCode = names[i].countryCode;
    if (!fake.countryCode.empty()) {
      fake.avatar = GetFlagCountry(fake.countryCode);
    } else if (i < shuffledFlags.size()) {
      fake.avatar = shuffledFlags[i];
    }
    tempUserFakes.push_back(std::move(fake));
  }
  return tempUserFakes;
}

namespace {

// One look-up's state, outside the routine's frame: the routine only waits between its steps.
struct LocationLookup {
  std::function<void(const FakePlayerData&)> onDone;
  FakePlayerData data;
  std::string ipUrl, geoService;
  double seconds = 0;
  std::shared_ptr<platform::net::HttpRequest> request;

  void Finish() const {
    if (onDone) onDone(data);
  }
  bool Waiting() const { return request && !request->done(); }

  // False when the look-up ends here (the caller is told).
  bool StartAddress(const FakePlayerManager* manager) {
    if (manager == nullptr || manager->ipServiceUrl.empty() || manager->geoServiceUrl.empty()) {
      Log::Info("[FakePlayerManager] No location service is set: the location stays unknown");
      return false;
    }
    // Asked before the first request, because that request already shows the player's address to
    // the service.
    if (!platform::consent::ConsentSdk::CanRequestAds()) {
      Log::Info("[FakePlayerManager] No consent to share the player's address: the location stays unknown");
      return false;
    }
    // The addresses are copied, so the later steps do not need the manager to be still alive.
    ipUrl = manager->ipServiceUrl;
    geoService = manager->geoServiceUrl;
    Log::Info("Start get ip: " + platform::Printable(ipUrl));
    request = platform::net::HttpRequest::Start(ipUrl, {seconds, FakePlayerManager::kMaxAddressBytes});
    return true;
  }

  bool StartGeo() {
    const platform::net::HttpResponse answer = request->response();
    const std::string ip = Trim(answer.body);
    // An empty answer passes this test and ends quietly below; other text that is not an address
    // is logged as an error.
    if (!answer.ok || (!ip.empty() && !IsIpAddress(ip))) {
      Log::Error("ipToGeoLocation: Error: " +
                 platform::Printable(answer.ok ? "the answer is not an IP address" : answer.error));
      return false;
    }
    if (ip.empty()) return false;  // no address: nothing to look up, but the caller still hears back
    // From here on the record carries the address, even if the country look-up fails.
    data.ipAddress = ip;
    const std::string url = geoService + "/json/" + ip;
    Log::Info("Start get data: " + platform::Printable(ReplaceAll(url, ip, "<address>")));
    // Replaces the finished request, so Waiting now follows the second one.
    request = platform::net::HttpRequest::Start(url, {seconds, FakePlayerManager::kMaxGeoBytes});
    return true;
  }

  void TakeGeo() {
    const platform::net::HttpResponse answer = request->response();
    if (!answer.ok) {
      Log::Error(": Error: " + platform::Printable(answer.error));
      return;
    }
    const std::string logged = Redacted(answer.body, data.ipAddress);
    Log::Info("GeoData:" + logged);
    const Json json = Json::parse(answer.body, nullptr, false);
    const GeoData geo = json.is_object() ? ParseGeo(json) : GeoData{};
    // The code is checked before it is logged unescaped below: two plain letters need no escaping.
    if (geo.country.empty() || !IsCountryCode(geo.countryCode)) {
      Log::Error("Unsuccessful GeoData request: " + logged);
      return;
    }
    Log::Info("User's Country: \"" + platform::Printable(geo.country) + "\"; CountryCode: \"" + geo.countryCode +
              "\"");
    data.country = AsciiLower(geo.country);
    // Lower case to fit flag names such as "flags/de", which GetFlagCountry compares exactly.
    data.countryCode = AsciiLower(geo.countryCode);
  }
};

}  // namespace

platform::Routine FakePlayerManager::DOGetPlayerLocation(std::function<void(const FakePlayerData&)> onDone,
                                                       int timeOut) {
  auto lookup = std::make_shared<LocationLookup>();
  lookup->onDone = std::move(onDone);
  // Zero or a negative value selects the default of 10 seconds. Each of the two requests gets this
  // limit.
  lookup->seconds = timeOut > 0 ? timeOut : kDefaultTimeOutSeconds;
  if (lookup->StartAddress(EnsureInstance())) {
    // The waiting function holds its own share of the look-up, so the state lives as long as the
    // wait does.
    auto waitAddress = platform::WaitWhileTrue([lookup] { return lookup->Waiting(); });
    co_await waitAddress;
    if (lookup->StartGeo()) {
      auto waitGeo = platform::WaitWhileTrue([lookup] { return lookup->Waiting(); });
      co_await waitGeo;
      lookup->TakeGeo();
    }
  }
  // Every branch above comes down to here, so failed steps are reported as well.
  lookup->Finish();
}

}  // namespace level
