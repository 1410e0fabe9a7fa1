#include "level/controller/Level.h"

#include "level/controller/LevelSeams.h"

namespace level {

ENGINE_REGISTER(Level)

void Level::Describe(platform::content::Fields<Level>& f) {
  f.Add("StartPoint", &Level::StartPoint)
      .Add("FinishPoints", &Level::FinishPoints)
      .Add("ReserveStart", &Level::ReserveStart)
      .Add("PreviewPoints", &Level::PreviewPoints)
      .Add("iconPlayer", &Level::iconPlayer)
      .Add("iconCheckPoint", &Level::iconCheckPoint)
      .Add("iconParking", &Level::iconParking);
}

void Level::OnCreate() {
  level::MinimapRole* minimap = core::flow::Find<level::MinimapRole>();
  if (minimap == nullptr || iconCheckPoint.empty()) return;
  for (size_t i = 0; i < FinishPoints.size(); ++i) {
    platform::Transform* point = FinishPoints[i].get();
    if (point == nullptr) continue;
    minimap->SetItemIcon(point->owner(), i + 1 == FinishPoints.size() ? iconParking : iconCheckPoint);
  }
}

}  // namespace level
