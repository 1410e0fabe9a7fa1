// Fake opponents: the nickname list, opponents and flags, and the location look-up against a
// local HTTP server on 127.0.0.1.
#include "level/ghost/FakePlayerManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <optional>
#include <set>
#include <thread>

#include "platform/content/Content.h"
#include "platform/services/ConsentSdk.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LocalHttpServer.h"

namespace {

using platform::consent::ConsentMode;
using platform::consent::ConsentSdk;
using Answer = testing_support::LocalHttpServer::Answer;

// The tests below compare list sizes with this number, so it has to change together with the
// nickname file.
constexpr size_t kNicknames = 40;  // entries of content/nickname.txt
// Generated names are numbered from i = 1001 to 1019, one for each i.
constexpr size_t kGenerated = 19;

// The name list and the list of opponents belong to the class and are filled once, so they would
// carry over from one test to the next. The fixture empties both before each test, and the name
// list again afterwards, so that a list built from other content is not left behind.
class FakePlayers : public testing_support::EngineTest {
 protected:
  FakePlayers() {
    level::FakePlayerManager::nameDatas.clear();
    level::FakePlayerManager::tempUserFakes.clear();
  }
  ~FakePlayers() override { level::FakePlayerManager::nameDatas.clear(); }
};

TEST_F(FakePlayers, TheNameListIsTheNicknamesAndNineteenGeneratedNamesBuiltOnce) {
  const auto& names = level::FakePlayerManager::NameDatas();
  ASSERT_EQ(names.size(), kNicknames + kGenerated);
  EXPECT_EQ(names.front().name, "NightOwl");
  EXPECT_EQ(names.front().countryCode, "de");
  for (size_t k = 0; k < kGenerated; ++k) {
    // The number in a generated name is a random part from 10000 to 99998 plus i * (i - 1000). For
    // i = 1001 that gives 11001 to 100999, for i = 1019 it gives 29361 to 119359.
    const int i = 1001 + static_cast<int>(k);
    const std::string& name = names[kNicknames + k].name;
    // Finding the prefix at position 0 means the name starts with it. The number begins right
    // after its seven characters.
    ASSERT_EQ(name.rfind("Player ", 0), 0u) << name;
    const int number = std::stoi(name.substr(7));
    EXPECT_GE(number, 10000 + i * (i - 1000)) << name;
    EXPECT_LE(number, 99998 + i * (i - 1000)) << name;
  }
  // The same address and an unchanged size show that the second call returns the first list,
  // neither rebuilding it nor adding to it.
  EXPECT_EQ(&level::FakePlayerManager::NameDatas(), &names);
  EXPECT_EQ(level::FakePlayerManager::NameDatas().size(), kNicknames + kGenerated);
}

TEST_F(FakePlayers, WithoutTheNicknameResourceOnlyGeneratedNamesAreListed) {
  testing_support::TempDir content;
  const std::string root = platform::ResourceStore::ContentRoot();
  // The root points to an empty directory while the list is built. This works only because the
  // fixture has emptied the list; a filled one would be returned without looking for the resource.
  platform::ResourceStore::SetContentRoot(content.path());
  const size_t count = level::FakePlayerManager::NameDatas().size();
  // The real root is put back before the result is checked, as it is shared by whatever runs next.
  platform::ResourceStore::SetContentRoot(root);
  EXPECT_EQ(count, kGenerated);
}

TEST_F(FakePlayers, OpponentsReuseOneListAndWearTheirCountrysFlag) {
  level::FakePlayerManager* manager = level::FakePlayerManager::EnsureInstance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(level::FakePlayerManager::EnsureInstance(), manager) << "one instance";
  auto& first = manager->GetFakeUserData(5);
  ASSERT_EQ(first.size(), 5u);
  // This has to be a copy: the next call refills the same list, so a reference would be compared
  // with itself.
  const std::vector<level::FakePlayerBase> before = first;
  auto& second = manager->GetFakeUserData(5);
  EXPECT_EQ(&first, &second);
  bool changed = false;
  // One changed name is enough, since an opponent may by chance turn up again in the same place.
  for (size_t i = 0; i < 5; ++i) changed |= before[i].name != second[i].name;
  EXPECT_TRUE(changed) << "new opponents each call";

  const std::set<std::string> flags(manager->flags.begin(), manager->flags.end());
  const std::set<std::string> defaults(manager->flagDefaults.begin(), manager->flagDefaults.end());
  // Asking for more than there are returns each available name, 40 + 19 = 59, instead of repeating
  // some or failing.
  const auto& all = manager->GetFakeUserData(1000);
  ASSERT_EQ(all.size(), kNicknames + kGenerated) << "never more than there are names";
  for (const level::FakePlayerBase& fake : all) {
    EXPECT_EQ(fake.order, -1);
    EXPECT_FALSE(fake.isPlayer);
    // There are three cases. Without a country code the avatar is empty or one of the known flags.
    // With a code that has a flag it is exactly that flag, so "de" gives "flags/de". With a code
    // that has none it is one of the default flags.
    if (fake.countryCode.empty()) {
      EXPECT_TRUE(fake.avatar.empty() || flags.count(fake.avatar)) << fake.name;
    } else if (flags.count("flags/" + fake.countryCode)) {
      EXPECT_EQ(fake.avatar, "flags/" + fake.countryCode) << fake.name;
    } else {
      EXPECT_TRUE(defaults.count(fake.avatar)) << fake.name << " " << fake.avatar;
    }
  }
  // A negative count is treated like zero. Turned into an unsigned size it would ask for a huge
  // number.
  EXPECT_TRUE(manager->GetFakeUserData(-3).empty());
  EXPECT_TRUE(manager->GetFakeUserData(0).empty());
}

TEST_F(FakePlayers, FlagsMatchTheirCodeExactlyElseADefaultElseNone) {
  level::FakePlayerManager* manager = level::FakePlayerManager::EnsureInstance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(level::FakePlayerManager::GetFlagCountry("de"), "flags/de");
  const std::set<std::string> defaults(manager->flagDefaults.begin(), manager->flagDefaults.end());
  // None of these finds a flag of its own: the match is case-sensitive, "jp" has no flag here, the
  // empty code matches nothing, and a full flag name is not a code.
  for (const char* code : {"DE", "jp", "", "flags/de"}) {
    EXPECT_TRUE(defaults.count(level::FakePlayerManager::GetFlagCountry(code))) << code;
  }
  // With the defaults gone an unknown code gives an empty string, so callers must cope with having
  // no flag. The lists are read at each call, so emptying them takes effect at once.
  manager->flagDefaults.clear();
  EXPECT_EQ(level::FakePlayerManager::GetFlagCountry("jp"), "");
  manager->flags.clear();
  EXPECT_EQ(level::FakePlayerManager::GetFlagCountry("de"), "");
}

// ---- the location look-up ----

constexpr const char* kAddress = "203.0.113.7";
// The answer carries coordinates and repeats the address in its query field, so logging it as
// received would give both away. Country and code start with capitals, which lets the tests see
// the lower-casing.
const std::string kGeo =
    R"({"status":"success","country":"Germany","countryCode":"DE","region":"BE","city":"Berlin","zip":"10115",)"
    R"("lat":52.5244,"lon":13.4105,"timezone":"Europe/Berlin","isp":"Net","org":"Org","query":"203.0.113.7"})";

// Adds what a look-up needs to get as far as the network: consent granted and both service
// addresses pointed at the local server. A test that wants a refusal has to take one of these
// away.
class Location : public FakePlayers {
 protected:
  Location() {
    ConsentSdk::SetMode(ConsentMode::Granted);
    ConsentSdk::Update({}, [](const std::string&) {});
    // The consent update finishes in later frames, so the frames must run before a look-up is
    // started.
    engine().RunFrames(2);
    manager = level::FakePlayerManager::EnsureInstance();
    manager->ipServiceUrl = server.Url("/ip");
    // Only the base is set here; the look-up itself adds /json/ and the address.
    manager->geoServiceUrl = server.Url("");
  }
  // The consent mode is shared state, so it is put back for the tests that follow.
  ~Location() override { ConsentSdk::SetMode(ConsentMode::Required); }

  struct Outcome {
    int calls = 0;
    level::FakePlayerData data;
    double seconds = 0;
  };
  // Starts the look-up and runs frames until it calls back (at most `wall` seconds).
  Outcome Lookup(int timeOut = 2, double wall = 8) {
    Outcome out;
    const auto start = std::chrono::steady_clock::now();
    manager->StartRoutine(level::FakePlayerManager::DOGetPlayerLocation(
        [&out](const level::FakePlayerData& d) {
          out.calls += 1;
          out.data = d;
        },
        timeOut));
    // Real time is measured, not engine time, because the server's answers and the time limit
    // under test take real seconds.
    const auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    while (out.calls == 0 && elapsed() < wall) engine().RunFrames(1);
    // The time is taken before the extra frames, so that these do not count towards the look-up.
    out.seconds = elapsed();
    engine().RunFrames(5);  // a second call would come now
    return out;
  }
  bool LogHas(const std::string& text) { return log().Contains(text); }

  // The two services: the address at /ip, the geolocation under /json/.
  void Serve(const Answer& ip, const Answer& geo) {
    server.Set("/ip", ip);
    server.Set("/json/", geo);
  }
  testing_support::LocalHttpServer server;
  level::FakePlayerManager* manager = nullptr;
};

TEST_F(Location, ASuccessfulLookUpGivesTheCountryLowerCasedAndKeepsTheAddressOutOfTheLog) {
  // The address arrives with a line break at its end, and the exact comparison below shows that it
  // is trimmed.
  Serve({.body = std::string(kAddress) + "\n"}, {.body = kGeo});
  const Outcome out = Lookup();
  ASSERT_EQ(out.calls, 1);
  EXPECT_EQ(out.data.ipAddress, kAddress);
  EXPECT_EQ(out.data.country, "germany");
  EXPECT_EQ(out.data.countryCode, "de");
  EXPECT_TRUE(LogHas("Start get ip: " + server.Url("/ip")));
  // The request is logged with a placeholder where the address was, so the log still shows which
  // service was called.
  EXPECT_TRUE(LogHas("Start get data: " + server.Url("/json/<address>")));
  EXPECT_TRUE(LogHas("GeoData:"));
  EXPECT_TRUE(LogHas("User's Country: \"Germany\"; CountryCode: \"DE\""));
  // No log entry may hold the address or the coordinates. The coordinates are searched for in
  // shortened form, so that rounded values are found too.
  for (const auto& entry : log().Entries()) {
    EXPECT_EQ(entry.message.find(kAddress), std::string::npos) << entry.message;
    EXPECT_EQ(entry.message.find("52.52"), std::string::npos) << entry.message;
    EXPECT_EQ(entry.message.find("13.41"), std::string::npos) << entry.message;
  }
}

TEST_F(Location, FailuresAndHostileAnswersCallBackOnceWithWhatWasLearnt) {
  // 70 * 1024 is 71680 bytes, over the limit of 65536 for a geolocation answer. The address
  // service has a much smaller limit of 64 bytes, which the row with 100 digits exceeds.
  const std::string huge(70 * 1024, 'x');
  // Each row spoils one of the two answers, except the last, which succeeds. A bad address ends
  // the look-up before the second request, since the address would become part of that request's
  // path. A bad geolocation answer keeps the address but gives no country.
  struct Case {
    const char* name;
    Answer ip;
    Answer geo;
    bool address;    // the record keeps the address (the second request was made)
    const char* log;  // a line that says why
  } cases[] = {
      {"address service fails", {.status = 500, .body = "oops"}, {.body = kGeo}, false,
       "ipToGeoLocation: Error: the server answered 500"},
      {"address service redirects", {.status = 302, .body = "", .location = "http://example.invalid/"}, {.body = kGeo},
       false, "ipToGeoLocation: Error: the server answered 302 (a redirect, not followed)"},
      {"empty address", {.body = ""}, {.body = kGeo}, false, "Start get ip"},
      {"a web page for an address", {.body = "<html><body>log in first</body></html>"}, {.body = kGeo}, false,
       "ipToGeoLocation: Error: the answer is not an IP address"},
      {"a path in the address", {.body = "1.2.3.4/../x?y#"}, {.body = kGeo}, false,
       "ipToGeoLocation: Error: the answer is not an IP address"},
      {"a header in the address", {.body = "1.2.3.4\r\nX-Evil: 1"}, {.body = kGeo}, false,
       "ipToGeoLocation: Error: the answer is not an IP address"},
      {"a long address answer", {.body = std::string(100, '1')}, {.body = kGeo}, false,
       "ipToGeoLocation: Error: the answer is larger than 64 bytes"},
      {"geolocation fails", {.body = kAddress}, {.status = 404, .body = "no"}, true,
       ": Error: the server answered 404"},
      {"geolocation without a country", {.body = kAddress}, {.body = R"({"status":"fail","query":"203.0.113.7"})"}, true,
       "Unsuccessful GeoData request: "},
      {"geolocation not JSON", {.body = kAddress}, {.body = "{\"country\":"}, true, "Unsuccessful GeoData request: "},
      {"geolocation of wrong types", {.body = kAddress}, {.body = R"({"country":7,"countryCode":["d","e"]})"}, true,
       "Unsuccessful GeoData request: "},
      {"a country code that is no code", {.body = kAddress}, {.body = R"({"country":"Germany","countryCode":"../x"})"},
       true, "Unsuccessful GeoData request: "},
      {"a huge geolocation answer", {.body = kAddress}, {.body = huge}, true,
       ": Error: the answer is larger than 65536 bytes"},
      {"an IPv6 address", {.body = "2001:db8::1"}, {.body = R"({"country":"France","countryCode":"FR"})"}, true,
       "User's Country: \"France\"; CountryCode: \"FR\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The log is emptied for each row, so a line from an earlier row cannot satisfy this one.
    log().Clear();
    Serve(c.ip, c.geo);
    // The server's counts run on over the rows, so only the difference belongs to this look-up.
    const int geoBefore = server.Hits("/json/");
    const Outcome out = Lookup();
    ASSERT_EQ(out.calls, 1);
    EXPECT_EQ(server.Hits("/json/") - geoBefore, c.address ? 1 : 0);
    EXPECT_EQ(!out.data.ipAddress.empty(), c.address);
    if (std::string(c.name) != "an IPv6 address") {
      EXPECT_TRUE(out.data.country.empty() && out.data.countryCode.empty());
    }
    EXPECT_TRUE(LogHas(c.log)) << c.log;
    // Answers are quoted in the log with line breaks removed and cut short: one with its own line
    // breaks cannot add a false entry, and the 70 KB body does not fill the log.
    for (const auto& entry : log().Entries()) {
      EXPECT_EQ(entry.message.find_first_of("\r\n"), std::string::npos) << entry.message;
      EXPECT_LT(entry.message.size(), 400u);
    }
  }
}

// A stalled server sends nothing, while a dripping one keeps sending a little at a time. A limit
// that started again with each piece received would catch the first but not the second.
TEST_F(Location, SlowAnswersTimeOutAndStillCallBack) {
  struct Case {
    const char* name;
    Answer ip;
    Answer geo;
    bool address;
  } cases[] = {
      {"address stalls", {.stall = true}, {.body = kGeo}, false},
      {"address drips", {.body = std::string(kAddress), .drip = true}, {.body = kGeo}, false},
      {"geolocation stalls", {.body = kAddress}, {.stall = true}, true},
      {"geolocation drips", {.body = kAddress}, {.body = kGeo, .drip = true}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Serve(c.ip, c.geo);
    const Outcome out = Lookup(1);
    ASSERT_EQ(out.calls, 1);
    // With a limit of one second, the bound of 1.8 leaves room for slow frames but not for a
    // second full wait.
    EXPECT_LT(out.seconds, 1.8) << "one deadline for the whole exchange";
    // A timeout in the second request does not throw away the address learnt from the first.
    EXPECT_EQ(!out.data.ipAddress.empty(), c.address);
    EXPECT_TRUE(out.data.country.empty());
    EXPECT_TRUE(LogHas("Error: timed out"));
  }
}

TEST_F(Location, WithoutConsentOrServicesNoRequestIsMade) {
  Serve({.body = kAddress}, {.body = kGeo});
  ConsentSdk::SetMode(ConsentMode::Denied);
  // The fixture has already granted consent, so the old decision must be dropped before the denied
  // mode can take effect.
  ConsentSdk::Reset();
  ConsentSdk::Update({}, [](const std::string&) {});
  engine().RunFrames(2);
  ASSERT_FALSE(ConsentSdk::CanRequestAds());
  Outcome out = Lookup();
  // A look-up that is refused still calls back once, with an empty record, so callers need not
  // handle it separately.
  EXPECT_EQ(out.calls, 1);
  EXPECT_TRUE(out.data.ipAddress.empty());
  EXPECT_TRUE(LogHas("No consent to share the player's address"));

  // Consent is granted again, so that the empty service address is the only thing left to stop the
  // request.
  ConsentSdk::SetMode(ConsentMode::Granted);
  ConsentSdk::Update({}, [](const std::string&) {});
  engine().RunFrames(2);
  manager->ipServiceUrl.clear();  // as the built-in template ships
  out = Lookup();
  EXPECT_EQ(out.calls, 1);
  EXPECT_TRUE(out.data.ipAddress.empty());
  // The total covers every path and both halves of the test: neither the refusal nor the empty
  // address let a request through.
  EXPECT_EQ(server.Hits(), 0);
}

}  // namespace
