#include "core/data/CatalogueRecords.h"

#include "platform/log/Log.h"

namespace core {

using platform::content::Fields;
using platform::content::Json;
using platform::content::LoadContext;

const platform::Template* TemplateRef::Get() const {
  if (name.empty()) return nullptr;
  return platform::ResourceStore::Load<platform::Template>(name);
}

namespace catalogue {

void ReadTemplate(const Json& json, TemplateRef& out, LoadContext& ctx) {
  if (json.is_null()) {
    out.name.clear();
    return;
  }
  platform::content::ReadValue(json, out.name, ctx);
  if (out.name.empty()) return;
  std::string error;
  platform::Asset* asset = platform::content::LoadAssetByName(out.name, typeid(platform::Template), error);
  if (dynamic_cast<platform::Template*>(asset) != nullptr) return;
  if (error.empty()) error = "'" + out.name + "' is not a template";
  // A file that is there but cannot serve is the author's error, not a template still to come.
  if (!platform::ResourceStore::PathOf(out.name, ".json").empty()) ctx.Fail("template '" + out.name + "': " + error);
  platform::Log::Warning("content warning in " + ctx.file() + ": field '" + ctx.field + "': template '" + out.name +
                       "' is not available yet; the entry is kept without it (" + error + ")");
}

}  // namespace catalogue

void CarModel::Describe(Fields<CarModel>& f) {
  f.Add("carId", &CarModel::carId)
      .Add("price", &CarModel::price)
      .Add("numberAds", &CarModel::numberAds)
      .Add("currentAds", &CarModel::currentAds)
      .Add("unlockType", &CarModel::unlockType)
      .Add("isTrial", &CarModel::isTrial)
      .Add("carName", &CarModel::carName);
  catalogue::AddTemplate(f, "carSource", &CarModel::carSource);
  catalogue::AddTemplate(f, "carGhost", &CarModel::carGhost);
  f.Add("baseColor", &CarModel::baseColor)
      .Add("carThumb", &CarModel::carThumb)
      .Add("carDes", &CarModel::carDes)
      .Add("speed", &CarModel::speed)
      .Add("crash", &CarModel::crash)
      .Add("mass", &CarModel::mass)
      .Add("engine", &CarModel::engine)
      .Add("brake", &CarModel::brake)
      .Add("steering", &CarModel::steering);
}

void CustomModel::Describe(Fields<CustomModel>& f) {
  f.Add("ID", &CustomModel::ID)
      .Add("Name", &CustomModel::Name)
      .Add("Price", &CustomModel::Price)
      .Add("UnlockType", &CustomModel::UnlockType)
      .Add("Thumb", &CustomModel::Thumb)
      .Add("Mat", &CustomModel::Mat)
      .Add("ColorCode", &CustomModel::ColorCode);
  catalogue::AddTemplate(f, "Source", &CustomModel::Source);
  f.Add("Description", &CustomModel::Description).Add("Orientation", &CustomModel::Orientation);
}

void LevelModel::Describe(Fields<LevelModel>& f) {
  f.Add("levelId", &LevelModel::levelId).Add("levelName", &LevelModel::levelName).Add("mode", &LevelModel::mode);
  catalogue::AddTemplate(f, "levelSource", &LevelModel::levelSource);
  f.Add("baseGold", &LevelModel::baseGold)
      .Add("bestTime", &LevelModel::bestTime)
      .Add("unlock", &LevelModel::unlock)
      .Add("current", &LevelModel::current)
      .Add("thumbnail", &LevelModel::thumbnail)
      .Add("expLevel", &LevelModel::expLevel)
      .Add("description", &LevelModel::description)
      .Add("scene", &LevelModel::scene);
}

void LevelMode::Describe(Fields<LevelMode>& f) {
  f.Add("ID", &LevelMode::ID)
      .Add("Name", &LevelMode::Name)
      .Add("mode", &LevelMode::mode)
      .Add("Thumb", &LevelMode::Thumb)
      .Add("Lock", &LevelMode::Lock)
      .Add("score", &LevelMode::score)
      .Add("listLevels", &LevelMode::listLevels);
}

void LevelPlayer::Describe(Fields<LevelPlayer>& f) {
  f.Add("expRequired", &LevelPlayer::expRequired).Add("rewardedGold", &LevelPlayer::rewardedGold);
}

void InstructorModel::Describe(Fields<InstructorModel>& f) {
  f.Add("ID", &InstructorModel::ID).Add("name", &InstructorModel::name).Add("thumb", &InstructorModel::thumb);
}

void OpenWorldMissionLevel::Describe(Fields<OpenWorldMissionLevel>& f) {
  f.Add("ID", &OpenWorldMissionLevel::ID)
      .Add("Name", &OpenWorldMissionLevel::Name)
      .Add("mode", &OpenWorldMissionLevel::mode);
  catalogue::AddTemplate(f, "source", &OpenWorldMissionLevel::source);
  f.Add("baseTime", &OpenWorldMissionLevel::baseTime)
      .Add("baseGold", &OpenWorldMissionLevel::baseGold)
      .Add("baseExp", &OpenWorldMissionLevel::baseExp);
}

void OpenWorldMissionMode::Describe(Fields<OpenWorldMissionMode>& f) {
  f.Add("ID", &OpenWorldMissionMode::ID)
      .Add("Name", &OpenWorldMissionMode::Name)
      .Add("mode", &OpenWorldMissionMode::mode)
      .Add("listLevels", &OpenWorldMissionMode::listLevels)
      .Add("Description", &OpenWorldMissionMode::Description)
      .Add("thumb", &OpenWorldMissionMode::thumb)
      .Add("icon", &OpenWorldMissionMode::icon);
}

}  // namespace core
