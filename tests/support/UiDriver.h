#pragma once
// Driving the game's user interface from a test the way a player does: widgets are found by
// their object path ("Canvas/UIManager/Screens/Complete/Buttons/BtnNext"), pressed with pointer
// events at their centre on screen, and the virtual clock runs until something is seen.
#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace ui_driver {

// The object at `path` (names separated by '/', the first a root object of any loaded scene,
// active or not); nullptr when there is none.
platform::SceneObject* Find(const std::string& path);
// The path of `object` from its root, the form Find takes.
std::string PathOf(const platform::SceneObject& object);

// Why the widget at `path` cannot be pressed now ("" when it can): missing, inactive, not
// interactable, or covered by another widget at its centre.
std::string WhyNotPressable(const std::string& path);
// Presses and releases a finger at the centre of the widget at `path` and runs the frames the
// tap takes. False (and nothing pressed) when WhyNotPressable says why.
bool Press(platform::Engine& engine, const std::string& path);
// Runs frames until the widget at `path` can be pressed and stands still, then presses it;
// false on time-out.
bool PressWhenReady(platform::Engine& engine, const std::string& path, float maxSeconds);

// The text of the label at `path` (the object or its first text below it) as the player reads it,
// in the current language; "" without one.
std::string TextOf(const std::string& path);
// Whether the object at `path` exists and is active in the hierarchy.
bool IsShown(const std::string& path);

}  // namespace ui_driver
