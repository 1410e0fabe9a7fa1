#include "vehicle/garage/MeshDataConverter.h"

#include "platform/app/Application.h"
#include "platform/io/Files.h"
#include "platform/log/Log.h"
#include "vehicle/mesh/MeshText.h"

namespace vehicle {

namespace {
constexpr size_t kInstanceSuffix = 7;  // "(Clone)"
}

std::string MeshDataConverter::CarFolderName(const platform::SceneObject& car) {
  const std::string& name = car.name();
  return name.size() > kInstanceSuffix ? name.substr(0, name.size() - kInstanceSuffix) : std::string();
}

std::optional<std::string> MeshDataConverter::CarFolder(const platform::SceneObject& car) {
  std::string error;
  auto folder = meshtext::ChildPath(platform::Application::PersistentDataPath(), CarFolderName(car), error);
  if (!folder) platform::Log::Warning("Snapshot folder of '" + car.name() + "': " + error);
  return folder;
}

std::optional<std::string> MeshDataConverter::SnapshotPath(const platform::SceneObject& car,
                                                           const platform::SceneObject& meshObject) {
  const auto folder = CarFolder(car);
  if (!folder) return std::nullopt;
  std::string error;
  auto path = meshtext::ChildPath(*folder, meshObject.name() + ".semp", error);
  if (!path) platform::Log::Warning("Snapshot of '" + meshObject.name() + "': " + error);
  return path;
}

MeshData MeshDataConverter::ParseSnapshot(const std::string& text, const std::string& source) {
  MeshData last;
  for (std::string_view part : meshtext::Split(text, "mo|")) {
    last = MeshData();
    const auto elements = meshtext::Split(part, "m|");
    if (elements.size() != 1) {
      platform::Log::Warning("Snapshot " + source + ": Number of elements in string array is: " +
                           std::to_string(elements.size()) + ". No mesh found!");
      continue;
    }
    std::string error;
    auto verts = meshtext::TextToVectors(elements[0], "v|", error);
    if (!verts) {
      platform::Log::Warning(error);
      platform::Log::Warning("Snapshot " + source + " is ignored");
      continue;
    }
    last.verts = std::move(*verts);
  }
  return last;
}

std::optional<MeshData> MeshDataConverter::LoadModel(const platform::SceneObject& car,
                                                     const platform::SceneObject& meshObject) {
  const auto path = SnapshotPath(car, meshObject);
  if (!path) return std::nullopt;
  const auto text = platform::files::ReadAll(*path);
  if (!text) return std::nullopt;
  return ParseSnapshot(*text, *path);
}

bool MeshDataConverter::SaveModel(const platform::SceneObject& car, const platform::SceneObject& meshObject,
                                  platform::MeshFilter& filter) {
  const auto folder = CarFolder(car);
  const auto path = SnapshotPath(car, meshObject);
  if (!folder || !path || !filter.hasMesh()) return false;
  if (!platform::files::IsDirectory(*folder) && !platform::files::CreateDirectories(*folder)) return false;
  return platform::files::WriteAtomic(*path, meshtext::VectorsToText(filter.sharedMesh()->vertices(), "v|"));
}

bool MeshDataConverter::DeleteStoredModel(const platform::SceneObject& car) {
  const auto folder = CarFolder(car);
  if (!folder || !platform::files::IsDirectory(*folder)) return false;
  return platform::files::RemoveAll(*folder);
}

}  // namespace vehicle
