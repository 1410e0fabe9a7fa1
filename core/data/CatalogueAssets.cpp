#include "core/data/CatalogueAssets.h"

#include <algorithm>
#include <functional>
#include <string>

namespace core {

using platform::content::Fields;
using platform::content::Json;
using platform::content::LoadContext;

namespace {

bool Known(PRICE_TYPE v) { return v >= PRICE_TYPE::FREE && v <= PRICE_TYPE::DAY; }
bool Known(CUSTOM_TYPE v) { return v >= CUSTOM_TYPE::NONE && v <= CUSTOM_TYPE::RIM; }
bool Known(MissionMode v) { return v >= MissionMode::TAXI && v <= MissionMode::COLLECTION; }
bool Known(LEVEL_MODE v) { return v >= LEVEL_MODE::ACADEMY && v <= LEVEL_MODE::POLICE_CHASE; }

std::string Quoted(const std::string& name) { return name.empty() ? std::string() : " '" + name + "'"; }

// One list of a file being checked: failures name the file and the entry, e.g.
// "content error in data/Cars.json: field 'listCars[2]': car 'Rally' has a negative price (-5)".
class ListCheck {
 public:
  ListCheck(LoadContext& ctx, std::string path) : ctx_(ctx), path_(std::move(path)) {}

  std::string Entry(size_t index) const { return path_ + "[" + std::to_string(index) + "]"; }
  ListCheck Sublist(size_t index, const std::string& list) const { return ListCheck(ctx_, Entry(index) + "." + list); }

  [[noreturn]] void Fail(size_t index, const std::string& what) const {
    ctx_.field = Entry(index);
    ctx_.Fail(what);
  }
  void Require(bool ok, size_t index, const std::function<std::string()>& what) const {
    if (!ok) Fail(index, what());
  }
  // No two entries share an id.
  template <class T>
  void Unique(const std::vector<T>& list, const std::function<int(const T&)>& idOf, const std::string& what) const {
    for (size_t i = 0; i < list.size(); ++i) {
      for (size_t j = 0; j < i; ++j) {
        if (idOf(list[j]) == idOf(list[i])) {
          Fail(i, "duplicate " + what + " " + std::to_string(idOf(list[i])) + " (also " + Entry(j) + ")");
        }
      }
    }
  }
  // Ids are the 1-based positions (the profile and the screens count on it).
  template <class T>
  void InOrder(const std::vector<T>& list, const std::function<int(const T&)>& idOf, const std::string& what) const {
    Unique(list, idOf, what);
    for (size_t i = 0; i < list.size(); ++i) {
      const int id = idOf(list[i]);
      Require(id == static_cast<int>(i) + 1, i, [&] {
        return what + " " + std::to_string(id) + " is out of order: entry " + std::to_string(i + 1) + " must have " +
               what + " " + std::to_string(i + 1);
      });
    }
  }
  void NotNegative(int value, size_t index, const std::string& who, const std::string& what) const {
    Require(value >= 0, index, [&] { return who + " has a negative " + what + " (" + std::to_string(value) + ")"; });
  }

 private:
  LoadContext& ctx_;
  std::string path_;
};

// Reads the list field `member` and then checks the whole list.
template <class C, class L>
void AddCheckedList(Fields<C>& f, const std::string& name, L C::*member,
                    std::function<void(const L&, const ListCheck&)> check) {
  f.Custom(name, [member, check](C& self, const Json& json, LoadContext& ctx) {
    platform::content::ReadValue(json, self.*member, ctx);
    check(self.*member, ListCheck(ctx, ctx.field));
  });
}

void CheckCars(const std::vector<CarModel>& cars, const ListCheck& at) {
  // Car ids are replaced by the list positions at start-up, so authored ids are not checked.
  for (size_t i = 0; i < cars.size(); ++i) {
    const CarModel& car = cars[i];
    const std::string who = "car" + Quoted(car.carName);
    at.NotNegative(car.price, i, who, "price");
    at.NotNegative(car.numberAds, i, who, "number of ads");
    at.NotNegative(car.crash, i, who, "crash limit");
    at.Require(Known(car.unlockType), i,
               [&] { return who + " has an unknown unlock type " + std::to_string(static_cast<int>(car.unlockType)); });
    at.Require(car.speed > 0, i, [&] { return who + " needs a positive speed"; });
  }
}

void CheckItems(const std::vector<CustomModel>& items, const ListCheck& at) {
  at.InOrder<CustomModel>(
      items, [](const CustomModel& m) { return m.ID; }, "ID");
  for (size_t i = 0; i < items.size(); ++i) {
    const CustomModel& item = items[i];
    const std::string who = "item " + std::to_string(item.ID) + Quoted(item.Name);
    at.NotNegative(item.Price, i, who, "price");
    at.Require(Known(item.UnlockType), i, [&] {
      return who + " has an unknown unlock type " + std::to_string(static_cast<int>(item.UnlockType));
    });
  }
}

// A list of modes, each with its own list of levels: mode ids are unique, modes are known
// values, level ids are unique within their mode and every level carries its mode's value.
template <class Mode, class Level>
void CheckGroups(const std::vector<Mode>& modes, const ListCheck& at, const std::string& what,
                 const std::function<int(const Level&)>& idOf,
                 const std::function<void(const Level&, size_t, const ListCheck&)>& checkLevel) {
  at.Unique<Mode>(
      modes, [](const Mode& m) { return m.ID; }, what + " ID");
  for (size_t i = 0; i < modes.size(); ++i) {
    const Mode& mode = modes[i];
    const int value = static_cast<int>(mode.mode);
    at.Require(Known(mode.mode), i,
               [&] { return what + Quoted(mode.Name) + " has an unknown mode " + std::to_string(value); });
    const ListCheck levels = at.Sublist(i, "listLevels");
    levels.Unique<Level>(mode.listLevels, idOf, "ID");
    for (size_t k = 0; k < mode.listLevels.size(); ++k) {
      const Level& level = mode.listLevels[k];
      levels.Require(level.mode == mode.mode, k, [&] {
        return "entry " + std::to_string(idOf(level)) + " has mode " + std::to_string(static_cast<int>(level.mode)) +
               " inside mode " + std::to_string(value);
      });
      checkLevel(level, k, levels);
    }
  }
}

void CheckModes(const std::vector<LevelMode>& modes, const ListCheck& at) {
  for (size_t i = 0; i < modes.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      // Look-ups take the first mode of a value, so a second one could never be played.
      if (modes[j].mode == modes[i].mode) {
        at.Fail(i, "mode " + std::to_string(static_cast<int>(modes[i].mode)) + " is listed twice (also " + at.Entry(j) +
                       ")");
      }
    }
  }
  CheckGroups<LevelMode, LevelModel>(
      modes, at, "mode", [](const LevelModel& l) { return l.levelId; },
      [](const LevelModel& level, size_t k, const ListCheck& levels) {
        const std::string who = "level " + std::to_string(level.levelId) + Quoted(level.levelName);
        levels.Require(level.levelId >= 1, k, [&] { return who + " needs a levelId of 1 or more"; });
        levels.NotNegative(level.baseGold, k, who, "reward");
        levels.Require(level.bestTime >= 0, k, [&] { return who + " has a negative best time"; });
        levels.Require(!level.scene.empty(), k, [&] { return who + " names no scene"; });
      });
  // The next level of a mode is the one whose id is one more (in any authored order).
  for (size_t i = 0; i < modes.size(); ++i) {
    const auto& list = modes[i].listLevels;
    for (int id = 1; id <= static_cast<int>(list.size()); ++id) {
      const bool present = std::any_of(list.begin(), list.end(), [id](const LevelModel& l) { return l.levelId == id; });
      const std::string count = std::to_string(list.size());
      at.Require(present, i, [&] {
        return "mode" + Quoted(modes[i].Name) + " has no level " + std::to_string(id) + ": the ids of its " + count +
               " levels must be 1 to " + count + " without gaps";
      });
    }
  }
}

void CheckExperience(const std::vector<LevelPlayer>& rows, const ListCheck& at) {
  if (rows.size() < LevelPlayerData::kRows) {
    at.Fail(rows.size(), "the experience table needs rows 0 to " + std::to_string(LevelPlayerData::kRows - 1) +
                             " but has " + std::to_string(rows.size()) + " rows");
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string who = "experience level " + std::to_string(i);
    if (i >= 1 && i < LevelPlayerData::kRows) {
      at.Require(rows[i].expRequired > 0, i, [&] { return who + " needs a positive expRequired"; });
    }
    at.NotNegative(rows[i].rewardedGold, i, who, "reward");
  }
}

void CheckInstructors(const std::vector<InstructorModel>& list, const ListCheck& at) {
  at.InOrder<InstructorModel>(
      list, [](const InstructorModel& m) { return m.ID; }, "ID");
}

void CheckMissions(const std::vector<OpenWorldMissionMode>& modes, const ListCheck& at) {
  CheckGroups<OpenWorldMissionMode, OpenWorldMissionLevel>(
      modes, at, "mission mode", [](const OpenWorldMissionLevel& l) { return l.ID; },
      [](const OpenWorldMissionLevel& level, size_t k, const ListCheck& levels) {
        const std::string who = "mission " + std::to_string(level.ID) + Quoted(level.Name);
        levels.Require(level.baseTime > 0, k, [&] { return who + " needs a positive baseTime"; });
        levels.NotNegative(level.baseGold, k, who, "reward");
      });
}

}  // namespace

void CarData::Describe(Fields<CarData>& f) { AddCheckedList(f, "listCars", &CarData::listCars, {CheckCars}); }

void LevelData::Describe(Fields<LevelData>& f) { AddCheckedList(f, "listMode", &LevelData::listMode, {CheckModes}); }

void CustomData::Describe(Fields<CustomData>& f) {
  f.Custom("type", [](CustomData& self, const Json& json, LoadContext& ctx) {
    platform::content::ReadValue(json, self.type, ctx);
    if (!Known(self.type)) ctx.Fail("unknown type " + std::to_string(static_cast<int>(self.type)));
  });
  AddCheckedList(f, "listItems", &CustomData::listItems, {CheckItems});
}

void LevelPlayerData::Describe(Fields<LevelPlayerData>& f) {
  AddCheckedList(f, "listLevelPlayer", &LevelPlayerData::listLevelPlayer, {CheckExperience});
}

void InstructorData::Describe(Fields<InstructorData>& f) {
  AddCheckedList(f, "listInstructor", &InstructorData::listInstructor, {CheckInstructors});
}

void OpenWorldMissionData::Describe(Fields<OpenWorldMissionData>& f) {
  AddCheckedList(f, "listMissionModes", &OpenWorldMissionData::listMissionModes, {CheckMissions});
}

ENGINE_REGISTER(CarData)
ENGINE_REGISTER(LevelData)
ENGINE_REGISTER(CustomData)
ENGINE_REGISTER(LevelPlayerData)
ENGINE_REGISTER(InstructorData)
ENGINE_REGISTER(OpenWorldMissionData)

}  // namespace core
