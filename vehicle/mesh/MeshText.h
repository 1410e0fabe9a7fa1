#pragma once
// The text forms of mesh data shared by the garage's vertex snapshots and the developer mesh
// files. Files come from outside the game, so numbers are written culture-invariant in their
// shortest round-trip form and read with a dot or a comma as decimal mark; a list with any
// malformed or non-finite number, or a wrong component count, is refused whole.
//
// A vector is "x y z"; a vector list joins vectors with a separator ("v|", "n|"); an integer
// list joins integers with single spaces; a colour is "r g b a".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace vehicle::meshtext {

// Splits on every occurrence of `separator`; an empty text gives one empty part.
std::vector<std::string_view> Split(std::string_view text, std::string_view separator);

std::string VectorsToText(const std::vector<platform::Vector3>& vectors, std::string_view separator);
// Nothing (and the reason in `error`) when an element is not exactly three finite numbers. An
// empty text is an empty list.
std::optional<std::vector<platform::Vector3>> TextToVectors(std::string_view text, std::string_view separator,
                                                          std::string& error);

std::string IntsToText(const std::vector<int>& values);
std::optional<std::vector<int>> TextToInts(std::string_view text, std::string& error);

std::string ColorToText(const platform::Color& color);
std::optional<platform::Color> TextToColor(std::string_view text, std::string& error);

// The file or folder `name` directly inside `folder`, or nothing (and the reason in `error`) when
// the name is empty, holds a path separator, "..", a NUL, or is "." — names come from templates
// and objects and must never lead out of the folder.
std::optional<std::string> ChildPath(const std::string& folder, std::string_view name, std::string& error);

}  // namespace vehicle::meshtext
