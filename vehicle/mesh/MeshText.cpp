#include "vehicle/mesh/MeshText.h"

#include <charconv>

#include "platform/io/Files.h"
#include "platform/util/Format.h"

namespace vehicle::meshtext {

std::vector<std::string_view> Split(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t at = separator.empty() ? std::string_view::npos : text.find(separator, start);
    if (at == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
}

namespace {

std::optional<std::vector<float>> Numbers(std::string_view text, size_t expected, const char* what,
                                          std::string& error) {
  const std::vector<std::string_view> parts = Split(text, " ");
  if (parts.size() != expected) {
    error = std::string(what) + " count mismatch. Expected " + std::to_string(expected) + " components but got " +
            std::to_string(parts.size());
    return std::nullopt;
  }
  std::vector<float> values(expected);
  for (size_t i = 0; i < expected; ++i) {
    if (!platform::ParseFloat(parts[i], values[i])) {
      error = "malformed number '" + std::string(parts[i]) + "'";
      return std::nullopt;
    }
  }
  return values;
}

}  // namespace

std::string VectorsToText(const std::vector<platform::Vector3>& vectors, std::string_view separator) {
  std::string out;
  for (size_t i = 0; i < vectors.size(); ++i) {
    if (i > 0) out += separator;
    out += platform::ToInvariantString(vectors[i].x) + " " + platform::ToInvariantString(vectors[i].y) + " " +
           platform::ToInvariantString(vectors[i].z);
  }
  return out;
}

std::optional<std::vector<platform::Vector3>> TextToVectors(std::string_view text, std::string_view separator,
                                                          std::string& error) {
  std::vector<platform::Vector3> out;
  if (text.empty()) return out;
  for (std::string_view element : Split(text, separator)) {
    const auto values = Numbers(element, 3, "component", error);
    if (!values) return std::nullopt;
    out.emplace_back((*values)[0], (*values)[1], (*values)[2]);
  }
  return out;
}

std::string IntsToText(const std::vector<int>& values) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ' ';
    out += std::to_string(values[i]);
  }
  return out;
}

std::optional<std::vector<int>> TextToInts(std::string_view text, std::string& error) {
  std::vector<int> out;
  if (text.empty()) return out;
  for (std::string_view part : Split(text, " ")) {
    int value = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (part.empty() || ec != std::errc() || end != part.data() + part.size()) {
      error = "malformed integer '" + std::string(part) + "'";
      return std::nullopt;
    }
    out.push_back(value);
  }
  return out;
}

std::string ColorToText(const platform::Color& c) {
  return platform::ToInvariantString(c.r) + " " + platform::ToInvariantString(c.g) + " " +
         platform::ToInvariantString(c.b) + " " + platform::ToInvariantString(c.a);
}

std::optional<platform::Color> TextToColor(std::string_view text, std::string& error) {
  const auto values = Numbers(text, 4, "StrToColour", error);
  if (!values) return std::nullopt;
  return platform::Color((*values)[0], (*values)[1], (*values)[2], (*values)[3]);
}

std::optional<std::string> ChildPath(const std::string& folder, std::string_view name, std::string& error) {
  if (name.empty() || name == "." || name.find("..") != std::string_view::npos ||
      name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
    error = "refused file name '" + std::string(name) + "'";
    return std::nullopt;
  }
  return platform::files::Join(folder, name);
}

}  // namespace vehicle::meshtext
