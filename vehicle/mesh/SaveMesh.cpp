#include "vehicle/mesh/SaveMesh.h"

#include "platform/app/Application.h"
#include "platform/io/Files.h"
#include "platform/log/Log.h"
#include "platform/render/Renderers.h"
#include "platform/ui/SceneEvent.h"
#include "vehicle/mesh/MeshText.h"

namespace vehicle {

ENGINE_REGISTER(SaveMesh)
ENGINE_REGISTER(OpenMesh)
ENGINE_METHOD(SaveMesh, OnClickSave)
ENGINE_METHOD(OpenMesh, OnClickOpen)

namespace {
constexpr std::string_view kMeshSeparator = "mo|";
constexpr std::string_view kFieldSeparator = "m|";
constexpr std::string_view kImportFile = "model.qorex";
}  // namespace

std::string SaveMesh::MeshToStr(const platform::Mesh& mesh, const platform::Color& color) {
  std::string out = meshtext::VectorsToText(mesh.vertices(), "v|");
  out += kFieldSeparator;
  out += meshtext::VectorsToText(mesh.normals(), "n|");
  out += kFieldSeparator;
  out += meshtext::IntsToText(mesh.triangles());
  out += kFieldSeparator;
  out += meshtext::IntsToText(mesh.GetIndices(0));
  out += kFieldSeparator;
  out += platform::TopologyName(mesh.GetTopology(0));
  out += kFieldSeparator;
  out += meshtext::ColorToText(color);
  return out;
}

std::string SaveMesh::ModelToStr(const platform::SceneObject& model) {
  std::string out;
  for (platform::Renderer* renderer : model.FindAllInChildren<platform::Renderer>()) {
    // Each mesh renderer goes with the filter on its own object; anything else has no mesh to write.
    auto* meshRenderer = dynamic_cast<platform::MeshRenderer*>(renderer);
    auto* filter = renderer->FindComponent<platform::MeshFilter>();
    if (meshRenderer == nullptr || filter == nullptr || !filter->hasMesh()) continue;
    if (!out.empty()) out += kMeshSeparator;
    out += MeshToStr(*filter->sharedMesh(), meshRenderer->material().color);
  }
  return out;
}

void SaveMesh::OnClickSave() {
  if (!model) return;
  const std::string& folder = platform::Application::PersistentDataPath();
  std::string error;
  auto path = meshtext::ChildPath(folder, owner().name(), error);
  if (!path) {
    platform::Log::Error("SaveMesh: " + error);
    return;
  }
  *path += ".qorex";
  if (!platform::files::WriteAtomic(*path, ModelToStr(*model))) platform::Log::Error("SaveMesh: cannot write " + *path);
  platform::Log::Info(folder);
}

namespace {

// One record into `mesh` and `color`; false (with the reason logged) when any of it is malformed.
bool ReadRecord(std::string_view record, platform::Mesh& mesh, platform::Color& color) {
  const std::vector<std::string_view> fields = meshtext::Split(record, kFieldSeparator);
  if (fields.size() != 6) {
    platform::Log::Warning("OpenMesh: Number of elements in string array is: " + std::to_string(fields.size()) +
                         ". No mesh found!");
    return false;
  }
  std::string error;
  auto vertices = meshtext::TextToVectors(fields[0], "v|", error);
  auto normals = vertices ? meshtext::TextToVectors(fields[1], "n|", error) : std::nullopt;
  auto triangles = normals ? meshtext::TextToInts(fields[2], error) : std::nullopt;
  auto indices = triangles ? meshtext::TextToInts(fields[3], error) : std::nullopt;
  auto colour = indices ? meshtext::TextToColor(fields[5], error) : std::nullopt;
  if (!colour) {
    platform::Log::Warning(error);
    platform::Log::Warning("OpenMesh: the mesh is left empty");
    return false;
  }
  const auto topology = fields[4] == "Lines" ? platform::MeshTopology::Lines : platform::MeshTopology::Triangles;
  mesh.set_indexFormat(platform::IndexFormat::UInt32);
  if (!mesh.set_vertices(std::move(*vertices)) || !mesh.set_normals(std::move(*normals)) ||
      !mesh.set_triangles(*triangles) || !mesh.SetIndices(std::move(*indices), topology, 0)) {
    platform::Log::Warning("OpenMesh: indices or normals do not fit the vertices; the mesh is left empty");
    mesh.Clear();
    return false;
  }
  color = *colour;
  return true;
}

}  // namespace

platform::SceneObject* OpenMesh::StrToModel(const std::string& text) {
  const std::vector<std::string_view> records = meshtext::Split(text, kMeshSeparator);
  if (records.size() > kMaxRecords) {
    platform::Log::Error("OpenMesh: the file holds " + std::to_string(records.size()) +
                         " mesh records, more than the " + std::to_string(kMaxRecords) +
                         " a model may have; nothing is imported");
    return nullptr;
  }
  platform::SceneObject* root = platform::SceneObject::Create("model");
  for (std::string_view record : records) {
    platform::SceneObject* part = platform::SceneObject::Create("mesh", root);
    auto mesh = std::make_shared<platform::Mesh>();
    platform::Color color = platform::Color::clear();
    if (!ReadRecord(record, *mesh, color)) {
      *mesh = platform::Mesh();
      mesh->set_indexFormat(platform::IndexFormat::UInt32);
      color = platform::Color::clear();
    }
    part->Attach<platform::MeshFilter>()->set_mesh(std::move(mesh));
    part->Attach<platform::MeshRenderer>()->material().color = color;
  }
  root->transform().set_localScale({-1, 1, 1});
  return root;
}

void OpenMesh::OnClickOpen() {
  const std::string& folder = platform::Application::PersistentDataPath();
  const std::string path = platform::files::Join(folder, kImportFile);
  platform::Log::Info(folder);
  const auto text = platform::files::ReadAll(path);
  if (!text) return;
  platform::SceneObject* imported = StrToModel(*text);
  if (imported == nullptr) return;  // refused: the last model stays as it is
  if (platform::SceneObject* previous = model.get()) {
    for (const auto& child : previous->children()) platform::Destroy(child.get());
  }
  model = imported;
}

}  // namespace vehicle
