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

class MiniMapDrag : public engine::Component {
 public:
  ENGINE_TYPE(MiniMapDrag)
  engine::Handle<engine::minimap::MinimapCamera> miniMapCamera;
  engine::Handle<engine::minimap::MinimapRenderer> miniMapRenderer;
  // Pan bounds: TopLeft = (smallest x, largest z), bottomRight = (largest x, smallest z).
  engine::Vector2 TopLeft{-1000, 1000};
  engine::Vector2 bottomRight{1000, -1000};
  engine::Handle<engine::RectTransform> contentLeft, ContentRight, exitBtn;
  engine::Handle<engine::ui::Text> playerPos, playerRotation, time, totalLevelCompleted, totalStar, totalCar;
  engine::Handle<engine::ui::Image> fillLevel, fillStar, fillCar;
  static void Describe(engine::content::Fields<MiniMapDrag>& f);

  void ZoomMap();
  void ExitBtn();
  void OnDragInMinimapRendererArea(const engine::Vector3& onStartThisDragWorldPos,
                                   const engine::Vector3& onDraggingWorldPos);
  bool OutOfSize(const engine::Vector3& pos) const;
  // Open from the button's press until the close's slide has ended.
  bool isOpen() const { return open_; }

  void OnEnable() override;
  void OnUpdate() override;

 private:
  void TakeCamera();
  void ShowStatistics();
  void Slide(engine::RectTransform* rect, float to, std::function<void()> done = {});
  std::shared_ptr<PlayerModel> _player;
  std::vector<engine::TweenHandle> slides_;
  bool open_ = false;
  bool closing_ = false;
  int opening_ = 0;  // bumps with every open, so a stale delayed step knows it is stale
};
