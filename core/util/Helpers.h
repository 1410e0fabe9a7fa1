#pragma once
// Shared helpers: the main camera, shared waits, canvas and world conversions, time and distance
// texts, the pointer-over-widget test, list scrolling and random picks.
#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollRect.h"
#include "platform/util/Random.h"

// A wait of a fixed number of seconds of game time that can be awaited again and again: each
// co_await counts its seconds from that moment.
namespace core {

class SharedWait {
 public:
  explicit SharedWait(float seconds) : seconds_(seconds) {}
  float seconds() const { return seconds_; }
  auto operator co_await() const { return platform::WaitGameSeconds(seconds_); }

 private:
  float seconds_;
};

class Helpers {
 public:
  // The main camera, looked up once and again only after it has gone.
  static platform::Camera* Camera();
  // The shared wait for `time` seconds: one per distinct duration, kept for the whole run.
  static const SharedWait& GetWait(float time);
  // The world point of a canvas element: its position carried to the screen by `uiCamera` (the
  // main camera when none) and back onto the element's plane.
  static platform::Vector3 GetWoldPositionOfCanvasElement(platform::RectTransform& elment,
                                                        platform::Camera* uiCamera = nullptr);
  // The canvas position of a world point, measured from the canvas centre; (0, 0) without any camera.
  static platform::Vector2 WorldToCanvas(platform::ui::Canvas& canvas, const platform::Vector3& world_position,
                                       platform::Camera* camera = nullptr);
  // A digit character's value.
  static int ToInt(char c) { return c - 48; }
  // "mm:ss.hh" from whole hundredths of a second.
  static std::string FormatSeconds(float elapsed);
  // "mm:ss".
  static std::string FormatSecondsUI(float elapsed);
  // "hh:mm:ss" with the days counted into the hours.
  static std::string FormatTimeSpanToHour(std::chrono::seconds timer);
  // "hh:mm:ss" with the days dropped.
  static std::string FormatTimeSpanToMinute(std::chrono::seconds timer);
  // "{0:00.00}km", always with a dot.
  static std::string FormatDistance(float distance);
  // Whether a widget lies under the pointer.
  static bool isOverUI();
  // Scrolls a horizontal list so that `child` comes into view.
  static void BringChildIntoView(platform::RectTransform& child, platform::RectTransform& contentPanel,
                                 platform::RectTransform& viewport, platform::ui::ScrollRect& scrollRect,
                                 bool immediately, float duration);

  // One element of `source` at random; none when it is empty.
  template <typename T>
  static std::optional<T> PickRandom(const std::vector<T>& source) {
    if (source.empty()) return std::nullopt;
    return source[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(source.size())))];
  }
  // The first `count` elements of a random order (all of them when there are fewer).
  template <typename T>
  static std::vector<T> PickRandom(const std::vector<T>& source, int count) {
    std::vector<T> order = Shuffle(source);
    if (count < static_cast<int>(order.size())) order.resize(static_cast<size_t>(std::max(count, 0)));
    return order;
  }
  template <typename T>
  static std::vector<T> Shuffle(std::vector<T> source) {
    for (size_t i = source.size(); i > 1; --i) {
      const auto j = static_cast<size_t>(platform::Random::Range(0, static_cast<int>(i)));
      std::swap(source[i - 1], source[j]);
    }
    return source;
  }

 private:
  static inline platform::Handle<platform::Camera> _camera;
  static inline std::map<float, SharedWait> waitDictionary;
};

}  // namespace core
