#pragma once
// Draws the current engine's frame with GL: the main camera's view of every active mesh
// renderer (lit by the sun and an ambient term, opaque first grouped by texture and mesh, then
// what is see-through, by its material's or its vertex colours' alpha, back to front), particles as billboards, then every root canvas in draw order and
// the immediate-mode overlay on top. Each shown minimap first draws its camera's top-down view
// of the same meshes into a texture of its own, which its widget shows with its route lines and
// icons on top. A GL 3.3 context must be current.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

namespace platform {
class Mesh;
class Camera;
class SceneObject;
class RectTransform;
namespace ui {
class Image;
class Text;
}  // namespace ui
namespace minimap {
class MinimapRenderer;
}  // namespace minimap
}  // namespace platform

namespace platform::window {

class TextRenderer;
struct TextBlock;

struct RenderStats {
  int drawCalls = 0;
  int triangles = 0;
  int meshesDrawn = 0;
  int meshesCulled = 0;
  int widgets = 0;
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws into the bound framebuffer of width x height pixels.
  void Render(int width, int height);
  const RenderStats& stats() const { return stats_; }
  // How a label is laid out on screen: its text in the current language, its box in screen
  // pixels, its font size at the label's scale; false when it is too small to be drawn.
  static bool LabelBlock(const ui::Text& text, const RectTransform& rect, float fallbackScale, TextBlock& block);

 private:
  struct GpuMesh;
  struct Texture {
    unsigned id = 0;
    int width = 0;
    int height = 0;
  };
  struct UiVertex {
    float x, y, z, u, v, r, g, b, a;
  };
  struct MeshView;
  // A minimap's own picture: its framebuffer, colour texture and depth buffer.
  struct MapTarget {
    unsigned fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    int64_t usedFrame = -1;
  };

  void DrawScene(int width, int height);
  void DrawMeshes(const MeshView& view);
  void DrawMinimaps();
  void DrawMap(minimap::MinimapRenderer& map, const RectTransform& rect, float alpha, const Rect& clip,
               bool clipped);
  static void FreeTarget(MapTarget& target);
  void DrawSky(const Matrix4x4& viewProjection, const Camera& camera);
  void DrawParticles(const Matrix4x4& viewProjection, const Camera& camera);
  void DrawCanvases(int width, int height);
  void DrawWidgets(SceneObject& object, float alpha, Rect clip, bool clipped);
  void DrawImage(const ui::Image& image, const RectTransform& rect, float alpha);
  void DrawText(const ui::Text& text, const RectTransform& rect, float alpha);
  void DrawOverlay(int height);
  void DrawTextBlock(const TextBlock& block);

  GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh);
  const Texture& SpriteTexture(const std::string& name);
  const Texture& MaterialTexture(const std::string& name);
  const Texture& LoadTexture(const std::string& key, const std::string& path, bool repeat);

  // The 2D batch: quads of one texture and one clip rectangle go out in one draw.
  void Quad(unsigned texture, const Vector2 corners[4], const Vector2 uv[4], const Color& color);
  void SetClip(bool clipped, const Rect& clip);
  void Flush();

  std::unique_ptr<TextRenderer> text_;
  unsigned meshProgram_ = 0, cutoutProgram_ = 0, quadProgram_ = 0, skyProgram_ = 0;
  unsigned quadVao_ = 0, quadVbo_ = 0, skyVao_ = 0;
  Texture white_;
  std::unordered_map<const Mesh*, std::unique_ptr<GpuMesh>> meshes_;
  std::unordered_map<std::string, Texture> textures_;
  std::unordered_map<const minimap::MinimapRenderer*, MapTarget> mapTargets_;
  std::vector<UiVertex> batch_;
  unsigned batchTexture_ = 0;
  bool batchRound_ = false;
  Matrix4x4 batchMatrix_;
  bool clipped_ = false;
  Rect clip_;
  int height_ = 0;
  int width_ = 0;
  float canvasScale_ = 1;
  RenderStats stats_;
  int64_t frame_ = 0;
};

}  // namespace platform::window
