#pragma once
// Pretend opponents: a name and a country flag each, from the built-in nickname list plus
// generated "Player <number>" names, and a look-up of the player's own country from the
// device's public address. Nothing in the game shows them yet; a later screen (a race lobby)
// would call GetFakeUserData(n) for its rows and start DOGetPlayerLocation on FakePlayerManager's
// instance to flag the player's own row. The location look-up sends the player's address to
// third parties: it runs only with the player's consent and only to the two services named in
// the manager's template, which names none, so by default it never touches the network.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/Fields.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

namespace level {

struct FakePlayerData {
  std::string name;
  std::string country;
  std::string countryCode;
  std::string ipAddress;
};

struct FakePlayerBase : FakePlayerData {
  bool isPlayer = false;
  int order = -1;
  std::string avatar;  // the flag's sprite name; empty: none
  FakePlayerBase Clone() const { return *this; }
};

struct NameDatas {
  std::vector<FakePlayerData> items;
};

// The geolocation service's answer; only `country` and `countryCode` are used.
struct GeoData {
  std::string status, country, countryCode, region, regionName, city, zip;
  double lat = 0, lon = 0;
  std::string timezone, isp, org, query;
  static constexpr const char* SuccessResult = "success";
};

class FakePlayerManager : public platform::Component {
 public:
  ENGINE_TYPE(FakePlayerManager)
  static platform::Handle<FakePlayerManager> Instance;
  static std::vector<FakePlayerData> nameDatas;
  static std::vector<FakePlayerBase> tempUserFakes;
  // Flag sprites; a flag's country code is the last part of its sprite name ("flags/de").
  std::vector<std::string> flagDefaults;
  std::vector<std::string> flags;
  // The location services (plain-text public address; JSON geolocation under /json/<address>).
  // Empty: the look-up hands back an empty record without a request.
  std::string ipServiceUrl;
  std::string geoServiceUrl;

  static void Describe(platform::content::Fields<FakePlayerManager>& f);

  // The nickname list, built on first use.
  static const std::vector<FakePlayerData>& NameDatas();
  const std::vector<std::string>& Flags() const { return flags; }
  // The flag whose code is `code`, else a random default flag; empty when there is neither.
  static std::string GetFlagCountry(const std::string& code);
  // `take` random opponents in the shared list (rebuilt by every call); fewer when the list has
  // fewer names, none for a negative `take`.
  std::vector<FakePlayerBase>& GetFakeUserData(int take);
  // Finds the player's public address and country and hands them to `onDone`, always exactly
  // once: the empty record when there is no consent, no service, or the first answer fails.
  static platform::Routine DOGetPlayerLocation(std::function<void(const FakePlayerData&)> onDone, int timeOut);

  // The instance, created from the built-in template "FakePlayerDataManager" when missing.
  static FakePlayerManager* EnsureInstance();
  static constexpr size_t kMaxAddressBytes = 64;
  static constexpr size_t kMaxGeoBytes = 64 * 1024;
  static constexpr int kDefaultTimeOutSeconds = 10;

  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace level
