#pragma once
// The full-screen map over a run: opened from the HUD's map button, it pauses the run, turns the
// map icons with the zoomed map camera, slides the HUD out and, a quarter of a second later,
// shows the player's progress and slides its panels in. Dragging pans the zoomed camera within
// the scene's bounds. Closing slides the panels out, then resumes the run and brings the HUD back.
#include <memory>

#include "core/profile/PlayerModel.h"
#include "platform/content/Fields.h"
#include "platform/math/Vector2.h"
#include "platform/minimap/Minimap.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphics.h"

namespace screens {

class MiniMapDrag : public platform::Component {
 public:
  ENGINE_TYPE(MiniMapDrag)
  platform::Handle<platform::minimap::MinimapCamera> miniMapCamera;
  platform::Handle<platform::minimap::MinimapRenderer> miniMapRenderer;
  // Pan bounds: TopLeft = (smallest x, largest z), bottomRight = (largest x, smallest z).
  platform::Vector2 TopLeft{-1000, 1000};
  platform::Vector2 bottomRight{1000, -1000};
  platform::Handle<platform::RectTransform> contentLeft, ContentRight, exitBtn;
  platform::Handle<platform::ui::Text> playerPos, playerRotation, time, totalLevelCompleted, totalStar, totalCar;
  platform::Handle<platform::ui::Image> fillLevel, fillStar, fillCar;
  static void Describe(platform::content::Fields<MiniMapDrag>& f);

  void ZoomMap();
  void ExitBtn();
  void OnDragInMinimapRendererArea(const platform::Vector3& onStartThisDragWorldPos,
                                   const platform::Vector3& onDraggingWorldPos);
  bool OutOfSize(const platform::Vector3& pos) const;
  // Open from the button's press until the close's slide has ended.
  bool isOpen() const { return open_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  void TakeCamera();
  void ShowStatistics();
  void Slide(platform::RectTransform* rect, float to, std::function<void()> done = {});
  std::shared_ptr<core::PlayerModel> _player;
  std::vector<platform::TweenHandle> slides_;
  bool open_ = false;
  bool closing_ = false;
  int opening_ = 0;  // bumps with every open, so a stale delayed step knows it is stale
};

}  // namespace screens
