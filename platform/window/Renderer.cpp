#include "platform/window/Renderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/app/Application.h"
#include "platform/content/Content.h"
#include "platform/core/Scene.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/log/Log.h"
#include "platform/minimap/Minimap.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Renderers.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ComponentKinds.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Overlay.h"
#include "platform/window/Gl.h"
#include "platform/window/Png.h"
#include "platform/window/Text.h"

namespace platform::window {
namespace {

constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uModel;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(uModel) * aNormal;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * world;
})";

constexpr const char* kMeshFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform int uLit;
out vec4 fragColor;
void main() {
  vec4 base = uColor * vColor * texture(uTexture, vUv);
#ifdef CUTOUT
  if (base.a < 0.1) discard;  // cut-out parts of a texture
#endif
  if (uLit == 0) { fragColor = base; return; }
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float diffuse = max(dot(n, uSunDirection), 0.0);
  float sky = 0.75 + 0.25 * n.y;
  vec3 view = normalize(uEye - vWorld);
  float specular = pow(max(dot(reflect(-uSunDirection, n), view), 0.0), 24.0) * 0.25;
  vec3 lit = base.rgb * (uAmbient * sky + uSunColor * diffuse) + uSunColor * specular * base.a;
  float fog = clamp((length(uEye - vWorld) - 150.0) / 600.0, 0.0, 0.6);
  fragColor = vec4(mix(lit, vec3(0.72, 0.8, 0.88), fog), base.a);
})";

constexpr const char* kQuadVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uMatrix * vec4(aPos, 1.0);
})";

constexpr const char* kQuadFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uRound;
out vec4 fragColor;
void main() {
  vec4 c = texture(uTexture, vUv) * vColor;
  if (uRound == 1) c.a *= smoothstep(1.0, 0.4, length(vUv * 2.0 - 1.0));
  fragColor = c;
})";

constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
})";

constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
out vec4 fragColor;
void main() {
  vec4 a = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 d = normalize(b.xyz / b.w - a.xyz / a.w);
  vec3 horizon = vec3(0.78, 0.86, 0.94);
  vec3 zenith = vec3(0.27, 0.5, 0.86);
  vec3 ground = vec3(0.42, 0.45, 0.48);
  vec3 c = d.y >= 0.0 ? mix(horizon, zenith, pow(d.y, 0.6)) : mix(horizon, ground, min(1.0, -d.y * 6.0));
  fragColor = vec4(c, 1.0);
})";

unsigned Compile(const char* vertex, const char* fragment, const char* fragmentHead = "") {
  auto stage = [](GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[1024];
      glGetShaderInfoLog(shader, sizeof log, nullptr, log);
      Log::Error(std::string("Renderer: shader does not compile: ") + log);
    }
    return shader;
  };
  const GLuint program = glCreateProgram();
  const GLuint vs = stage(GL_VERTEX_SHADER, vertex);
  const std::string fragmentSource = std::string(fragmentHead) + fragment;
  const GLuint fs = stage(GL_FRAGMENT_SHADER, fragmentSource.c_str());
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  return program;
}

GLint Uniform(unsigned program, const char* name) { return glGetUniformLocation(program, name); }

Matrix4x4 Ortho(float width, float height) {
  Matrix4x4 m = Matrix4x4::identity();
  m(0, 0) = 2 / width;
  m(1, 1) = 2 / height;
  m(2, 2) = -1;
  m(0, 3) = -1;
  m(1, 3) = -1;
  return m;
}

// A left-handed orthographic projection: the view's x and y within the half sizes, depth from
// the near to the far plane.
Matrix4x4 OrthoView(float halfX, float halfY, float nearPlane, float farPlane) {
  Matrix4x4 m = Matrix4x4::identity();
  m(0, 0) = 1 / halfX;
  m(1, 1) = 1 / halfY;
  m(2, 2) = 2 / (farPlane - nearPlane);
  m(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
  return m;
}

// World matrices of this frame, each composed once from its parent's.
class WorldMatrices {
 public:
  const Matrix4x4& Of(const Transform& t) {
    if (auto it = cache_.find(&t); it != cache_.end()) return it->second;
    const Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    const Transform* parent = t.parent();
    Matrix4x4 world = parent != nullptr ? Of(*parent) * local : local;
    return cache_.emplace(&t, world).first->second;
  }

 private:
  std::unordered_map<const Transform*, Matrix4x4> cache_;
};

Vector3 Apply(const Matrix4x4& m, const Vector3& p) {
  const Vector4 r = m * Vector4(p.x, p.y, p.z, 1);
  return {r.x, r.y, r.z};
}

float MaxScale(const Matrix4x4& m) {
  float best = 0;
  for (int c = 0; c < 3; ++c) {
    best = std::max(best, std::sqrt(m(0, c) * m(0, c) + m(1, c) * m(1, c) + m(2, c) * m(2, c)));
  }
  return best;
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

}  // namespace

// What one pass draws from: where it looks from and what it culls against.
struct Renderer::MeshView {
  Matrix4x4 view, viewProjection;
  Vector3 eye;
  const Camera* camera = nullptr;  // its per-layer cull distances; none for a map
  bool ortho = false;
  float nearPlane = 0, farPlane = 0;
  // The view's half sizes (orthographic) or the half angles' tangents (perspective).
  float halfX = 0, halfY = 0;
  // Meshes smaller than this (bounding radius, m) are not drawn: below a pixel on a map.
  float smallest = 0;
};

struct Renderer::GpuMesh {
  std::weak_ptr<Mesh> source;
  uint64_t revision = 0;
  GLuint vao = 0, vbo = 0, ebo = 0;
  struct Range {
    GLenum mode;
    int offset;
    int count;
  };
  std::vector<Range> ranges;
  Vector3 center;
  float radius = 0;
  // A vertex colour is see-through: the mesh draws in the blended pass whatever its material.
  bool translucent = false;
  int64_t usedFrame = 0;
  ~GpuMesh() {
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ebo);
  }
};

Renderer::Renderer() : text_(std::make_unique<TextRenderer>()) {
  // Two mesh programs: a discard in the shader costs the software renderer its early depth test,
  // so only textured surfaces, which may have holes, use the one that cuts out.
  meshProgram_ = Compile(kMeshVertex, kMeshFragment, "#version 330 core\n");
  cutoutProgram_ = Compile(kMeshVertex, kMeshFragment, "#version 330 core\n#define CUTOUT\n");
  quadProgram_ = Compile(kQuadVertex, kQuadFragment);
  skyProgram_ = Compile(kSkyVertex, kSkyFragment);
  glGenVertexArrays(1, &skyVao_);
  glGenVertexArrays(1, &quadVao_);
  glGenBuffers(1, &quadVbo_);
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(5 * sizeof(float)));
  glBindVertexArray(0);
  const unsigned char pixel[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_.id);
  glBindTexture(GL_TEXTURE_2D, white_.id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  white_.width = white_.height = 1;
}

Renderer::~Renderer() {
  meshes_.clear();
  for (auto& [map, target] : mapTargets_) FreeTarget(target);
  for (auto& [key, texture] : textures_) {
    if (texture.id != white_.id) glDeleteTextures(1, &texture.id);
  }
  glDeleteTextures(1, &white_.id);
  glDeleteBuffers(1, &quadVbo_);
  glDeleteVertexArrays(1, &quadVao_);
  glDeleteVertexArrays(1, &skyVao_);
  glDeleteProgram(meshProgram_);
  glDeleteProgram(cutoutProgram_);
  glDeleteProgram(quadProgram_);
  glDeleteProgram(skyProgram_);
}

// ---- resources ----

Renderer::GpuMesh* Renderer::Upload(const std::shared_ptr<Mesh>& mesh) {
  auto& slot = meshes_[mesh.get()];
  if (slot != nullptr && slot->revision == mesh->revision() && slot->source.lock() == mesh) {
    slot->usedFrame = frame_;
    return slot.get();
  }
  slot = std::make_unique<GpuMesh>();
  GpuMesh& gpu = *slot;
  gpu.source = mesh;
  gpu.revision = mesh->revision();
  gpu.usedFrame = frame_;
  const auto& vertices = mesh->vertices();
  std::vector<Vector3> normals = mesh->normals();
  if (normals.size() != vertices.size()) {
    // No normals: each vertex gets the sum of its triangles' faces.
    normals.assign(vertices.size(), Vector3::zero());
    const std::vector<int> tris = mesh->triangles();
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
      const Vector3 &a = vertices[tris[i]], &b = vertices[tris[i + 1]], &c = vertices[tris[i + 2]];
      const Vector3 n = Vector3::Cross(b - a, c - a);
      for (size_t k = 0; k < 3; ++k) normals[tris[i + k]] = normals[tris[i + k]] + n;
    }
    for (Vector3& n : normals) n = n.lengthSquared() > 0 ? n.normalized() : Vector3::up();
  }
  const auto& uv = mesh->uv();
  const auto& colors = mesh->colors();
  constexpr int kStride = 12;  // position, normal, texture coordinate, colour
  std::vector<float> data;
  data.reserve(vertices.size() * kStride);
  Vector3 lo = vertices.empty() ? Vector3::zero() : vertices[0], hi = lo;
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vector3& p = vertices[i];
    lo = Vector3::Min(lo, p);
    hi = Vector3::Max(hi, p);
    const Vector2 t = i < uv.size() ? uv[i] : Vector2::zero();
    const Color c = i < colors.size() ? colors[i] : Color::white();
    gpu.translucent = gpu.translucent || c.a < 0.999f;
    data.insert(data.end(), {p.x, p.y, p.z, normals[i].x, normals[i].y, normals[i].z, t.x, t.y, c.r, c.g, c.b, c.a});
  }
  gpu.center = (lo + hi) * 0.5f;
  gpu.radius = (hi - lo).length() * 0.5f;
  std::vector<uint32_t> indices;
  for (int s = 0; s < mesh->subMeshCount(); ++s) {
    const std::vector<int> sub = mesh->GetIndices(s);
    const MeshTopology topology = mesh->GetTopology(s);
    GpuMesh::Range range{GL_TRIANGLES, static_cast<int>(indices.size()), 0};
    if (topology == MeshTopology::Quads) {
      for (size_t i = 0; i + 3 < sub.size(); i += 4) {
        for (size_t k : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint32_t>(sub[i + k]));
      }
    } else {
      for (int index : sub) indices.push_back(static_cast<uint32_t>(index));
      if (topology == MeshTopology::Lines) range.mode = GL_LINES;
      if (topology == MeshTopology::LineStrip) range.mode = GL_LINE_STRIP;
      if (topology == MeshTopology::Points) range.mode = GL_POINTS;
    }
    range.count = static_cast<int>(indices.size()) - range.offset;
    gpu.ranges.push_back(range);
  }
  glGenVertexArrays(1, &gpu.vao);
  glBindVertexArray(gpu.vao);
  glGenBuffers(1, &gpu.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &gpu.ebo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  for (GLuint a = 0; a < 4; ++a) glEnableVertexAttribArray(a);
  constexpr GLsizei stride = kStride * sizeof(float);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
  glBindVertexArray(0);
  return &gpu;
}

const Renderer::Texture& Renderer::LoadTexture(const std::string& key, const std::string& path, bool repeat) {
  if (auto it = textures_.find(key); it != textures_.end()) return it->second;
  Texture texture = white_;
  std::string error;
  const Pixels pixels = path.empty() ? Pixels{} : ReadPng(path, &error);
  if (pixels.empty()) {
    if (path.empty()) {
      // Materials of the catalogue name textures that only some builds carry: a plain colour then.
      Log::Debug("Renderer: no image for '" + key + "'; drawn plain");
    } else if (error.find("larger than the limit") != std::string::npos) {
      Log::Exception("content error in " + path + ": " + error + "; drawn plain");
    } else {
      Log::Warning("Renderer: " + path + " is not a readable image (" + error + "); drawn plain");
    }
  } else {
    glGenTextures(1, &texture.id);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.width, pixels.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    texture.width = pixels.width;
    texture.height = pixels.height;
  }
  return textures_.emplace(key, texture).first->second;
}

const Renderer::Texture& Renderer::SpriteTexture(const std::string& name) {
  return LoadTexture("sprite:" + name, ResourceStore::PathOf("ui/sprites/" + name, ".png"), true);
}

const Renderer::Texture& Renderer::MaterialTexture(const std::string& name) {
  return LoadTexture("texture:" + name, ResourceStore::PathOf(name, ".png"), true);
}

// ---- the frame ----

void Renderer::Render(int width, int height) {
  ++frame_;
  stats_ = {};
  width_ = width;
  height_ = height;
  DrawMinimaps();
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.1f, 0.11f, 0.13f, 1);
  glClearDepth(1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawScene(width, height);
  DrawCanvases(width, height);
  DrawOverlay(height);
  // Meshes no renderer used for a while leave the graphics card.
  if (frame_ % 120 == 0) {
    std::erase_if(meshes_, [this](const auto& entry) { return entry.second->usedFrame < frame_ - 120; });
  }
}

void Renderer::DrawSky(const Matrix4x4& viewProjection, const Camera& camera) {
  switch (camera.clearFlags) {
    case Camera::ClearFlags::SolidColor: {
      const Color& c = camera.backgroundColor;
      glClearColor(c.r, c.g, c.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      return;
    }
    case Camera::ClearFlags::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      return;
    case Camera::ClearFlags::Nothing:
      return;
    case Camera::ClearFlags::Skybox:
      break;
  }
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glUseProgram(skyProgram_);
  const Matrix4x4 inverse = viewProjection.inverse();
  glUniformMatrix4fv(Uniform(skyProgram_, "uInverseViewProjection"), 1, GL_FALSE, inverse.m.data());
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
}

void Renderer::DrawScene(int width, int height) {
  Camera* camera = Camera::main();
  if (camera == nullptr) {
    for (Camera* c : SceneObject::FindAll<Camera>()) {
      if (c->enabled()) {
        camera = c;
        break;
      }
    }
  }
  if (camera == nullptr) return;
  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1;
  const Matrix4x4 projection =
      Matrix4x4::Perspective(camera->fieldOfView, aspect, camera->nearClipPlane, camera->farClipPlane);
  MeshView view;
  view.view = camera->worldToCameraMatrix();
  view.viewProjection = projection * view.view;
  view.eye = camera->transform().position();
  view.camera = camera;
  view.nearPlane = camera->nearClipPlane;
  view.farPlane = camera->farClipPlane;
  view.halfY = std::tan(camera->fieldOfView * 0.5f * Scalar::Deg2Rad);
  view.halfX = view.halfY * aspect;
  DrawSky(view.viewProjection, *camera);
  DrawMeshes(view);
  if (content::QualitySettings(Application::QualityLevel()).particles) DrawParticles(view.viewProjection, *camera);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void Renderer::DrawMeshes(const MeshView& v) {
  // Sun and ambient.
  Vector3 sun = Vector3(0.4f, 1, 0.3f).normalized();
  Color sunColor(0.85f, 0.83f, 0.78f, 1);
  Color ambient(0.42f, 0.44f, 0.5f, 1);
  for (Light* light : SceneObject::FindAll<Light>()) {
    if (!light->enabled() || light->type != Light::Type::Directional) continue;
    sun = (light->transform().forward() * -1.0f).normalized();
    sunColor = light->color * light->intensity;
    ambient = light->ambient;
    break;
  }

  struct Item {
    GpuMesh* mesh;
    int range;
    const Matrix4x4* model;
    Color color;
    unsigned texture;
    float depth;
  };
  std::vector<Item> opaque, transparent;
  WorldMatrices matrices;
  const Vector3& eye = v.eye;
  const Matrix4x4& view = v.view;
  const Matrix4x4& viewProjection = v.viewProjection;
  const float cosY = 1 / std::sqrt(1 + v.halfY * v.halfY), sinY = v.halfY * cosY;
  const float cosX = 1 / std::sqrt(1 + v.halfX * v.halfX), sinX = v.halfX * cosX;
  std::vector<std::unique_ptr<Matrix4x4>> models;
  const content::QualityLevel quality = content::QualitySettings(Application::QualityLevel());
  for (MeshRenderer* renderer : SceneObject::FindAll<MeshRenderer>()) {
    if (!renderer->enabled()) continue;
    const MeshFilter* filter = renderer->FindComponent<MeshFilter>();
    if (filter == nullptr || !filter->hasMesh()) continue;
    const Transform& transform = renderer->transform();
    const int layer = renderer->owner().layer();
    const float reach = v.camera != nullptr ? v.camera->CullDistance(layer) : 0;
    // The graphics quality shortens how far the player's view draws (maps draw everything).
    const float limit = v.camera != nullptr && quality.drawDistance > 0 ? std::fmin(reach, quality.drawDistance) : reach;
    if (v.camera != nullptr && (transform.position() - eye).length() > limit) {
      ++stats_.meshesCulled;
      continue;
    }
    GpuMesh* gpu = Upload(filter->sharedMesh());
    const Matrix4x4& model = matrices.Of(transform);
    const Vector3 center = Apply(model, gpu->center);
    const float radius = gpu->radius * MaxScale(model) + 0.01f;
    if (radius < v.smallest) {
      ++stats_.meshesCulled;
      continue;
    }
    const Vector3 c = Apply(view, center);
    const bool beyond = c.z < v.nearPlane - radius || c.z > v.farPlane + radius;
    const bool outside =
        beyond || (v.ortho ? std::fabs(c.x) > v.halfX + radius || std::fabs(c.y) > v.halfY + radius
                           : c.y * cosY - c.z * sinY > radius || -c.y * cosY - c.z * sinY > radius ||
                                 c.x * cosX - c.z * sinX > radius || -c.x * cosX - c.z * sinX > radius);
    if (outside) {
      ++stats_.meshesCulled;
      continue;
    }
    ++stats_.meshesDrawn;
    models.push_back(std::make_unique<Matrix4x4>(model));
    for (int r = 0; r < static_cast<int>(gpu->ranges.size()); ++r) {
      if (gpu->ranges[r].count == 0) continue;
      // A sub-mesh past the materials takes the last material.
      if (renderer->materials.empty()) continue;
      const Material& material = renderer->materials[std::min<size_t>(r, renderer->materials.size() - 1)];
      const unsigned texture = material.mainTexture.empty() ? white_.id : MaterialTexture(material.mainTexture).id;
      Item item{gpu, r, models.back().get(), material.color, texture, c.z};
      (material.color.a < 0.999f || gpu->translucent ? transparent : opaque).push_back(item);
    }
  }
  std::sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
    return a.texture != b.texture ? a.texture < b.texture : a.mesh < b.mesh;
  });
  std::sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // The world is left-handed and so is the view: a face wound counter-clockwise around its
  // normal (seen from the front) comes out clockwise on screen.
  glFrontFace(GL_CW);
  struct Program {
    unsigned id;
    GLint model, color, lit;
  };
  Program programs[2];
  for (int i = 0; i < 2; ++i) {
    const unsigned id = i == 0 ? meshProgram_ : cutoutProgram_;
    glUseProgram(id);
    glUniformMatrix4fv(Uniform(id, "uViewProjection"), 1, GL_FALSE, viewProjection.m.data());
    glUniform3f(Uniform(id, "uSunDirection"), sun.x, sun.y, sun.z);
    glUniform3f(Uniform(id, "uSunColor"), sunColor.r, sunColor.g, sunColor.b);
    glUniform3f(Uniform(id, "uAmbient"), ambient.r, ambient.g, ambient.b);
    glUniform3f(Uniform(id, "uEye"), eye.x, eye.y, eye.z);
    glUniform1i(Uniform(id, "uTexture"), 0);
    programs[i] = {id, Uniform(id, "uModel"), Uniform(id, "uColor"), Uniform(id, "uLit")};
  }
  glActiveTexture(GL_TEXTURE0);
  auto draw = [&](const std::vector<Item>& items) {
    unsigned boundTexture = 0;
    const Program* program = nullptr;
    const GpuMesh* boundMesh = nullptr;
    const Matrix4x4* boundModel = nullptr;
    for (const Item& item : items) {
      if (item.texture != boundTexture) {
        glBindTexture(GL_TEXTURE_2D, boundTexture = item.texture);
        const Program* wanted = &programs[item.texture != white_.id ? 1 : 0];
        if (wanted != program) {
          glUseProgram((program = wanted)->id);
          boundModel = nullptr;
        }
      }
      if (item.mesh != boundMesh) glBindVertexArray((boundMesh = item.mesh)->vao);
      if (item.model != boundModel) glUniformMatrix4fv(program->model, 1, GL_FALSE, (boundModel = item.model)->m.data());
      const GpuMesh::Range& range = item.mesh->ranges[static_cast<size_t>(item.range)];
      glUniform4f(program->color, item.color.r, item.color.g, item.color.b, item.color.a);
      glUniform1i(program->lit, range.mode == GL_TRIANGLES ? 1 : 0);
      glDrawElements(range.mode, range.count, GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(range.offset) * sizeof(uint32_t)));
      ++stats_.drawCalls;
      if (range.mode == GL_TRIANGLES) stats_.triangles += range.count / 3;
    }
  };
  glDisable(GL_BLEND);
  draw(opaque);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  // See-through surfaces often lie on others (marks on the road, decals): pulled a little
  // towards the eye in depth, they win over the surface beneath at any distance.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -2.0f);
  draw(transparent);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// ---- minimaps ----

void Renderer::FreeTarget(MapTarget& target) {
  glDeleteFramebuffers(1, &target.fbo);
  glDeleteTextures(1, &target.color);
  glDeleteRenderbuffers(1, &target.depth);
  target = {};
}

void Renderer::DrawMinimaps() {
  ui::CanvasSystem::Get().EnsureUpdated();
  GLint screen = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screen);
  constexpr int kLargest = 1024;  // pixels on a side: a full-screen map is drawn at most this fine
  for (minimap::MinimapRenderer* map : minimap::MinimapRenderer::Shown()) {
    const minimap::MinimapCamera* cam = map->camera.get();
    const RectTransform* rect = map->owner().rectTransform();
    if (!map->enabled() || cam == nullptr || rect == nullptr || ui::EffectiveAlpha(map->owner()) <= 0.001f) continue;
    const Rect area = ui::ScreenRect(*rect);
    if (area.width < 2 || area.height < 2) continue;
    const float fit = std::min(1.0f, static_cast<float>(kLargest) / std::max(area.width, area.height));
    const int w = std::max(2, static_cast<int>(std::ceil(area.width * fit)));
    const int h = std::max(2, static_cast<int>(std::ceil(area.height * fit)));
    MapTarget& target = mapTargets_[map];
    if (target.width != w || target.height != h) {
      FreeTarget(target);
      target.width = w;
      target.height = h;
      glGenTextures(1, &target.color);
      glBindTexture(GL_TEXTURE_2D, target.color);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glGenRenderbuffers(1, &target.depth);
      glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
      glGenFramebuffers(1, &target.fbo);
      glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Renderer: the minimap's picture cannot be drawn on this graphics driver");
        FreeTarget(target);
        target.width = w;  // not tried again at this size
        target.height = h;
        continue;
      }
    }
    if (target.fbo == 0) continue;
    target.usedFrame = frame_;
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    const Color& ground = map->background;
    glClearColor(ground.r, ground.g, ground.b, 1);
    glClearDepth(1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Straight down from the camera's height, the top of the picture the camera's heading.
    const float extent = cam->halfExtent();
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    MeshView view;
    view.ortho = true;
    view.halfX = aspect >= 1 ? extent * aspect : extent;
    view.halfY = aspect >= 1 ? extent : extent / aspect;
    view.nearPlane = 0.1f;
    view.farPlane = std::max(cam->height, 1.0f) + 60;
    const Vector3 at = cam->transform().position();
    view.eye = {at.x, at.y + std::max(cam->height, 1.0f), at.z};
    const Quaternion down = Quaternion::Euler(90, minimap::Heading(cam->transform()), 0);
    view.view = Matrix4x4::TRS(view.eye, down, Vector3::one()).inverse();
    view.viewProjection = OrthoView(view.halfX, view.halfY, view.nearPlane, view.farPlane) * view.view;
    view.smallest = view.halfY / static_cast<float>(h);  // half a pixel across
    DrawMeshes(view);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screen));
  // Pictures of maps no longer shown leave the graphics card.
  for (auto it = mapTargets_.begin(); it != mapTargets_.end();) {
    if (it->second.usedFrame < frame_ - 120 || (it->second.usedFrame < 0 && frame_ > 120)) {
      FreeTarget(it->second);
      it = mapTargets_.erase(it);
    } else {
      ++it;
    }
  }
}

void Renderer::DrawMap(minimap::MinimapRenderer& map, const RectTransform& rect, float alpha, const Rect& clip,
                       bool clipped) {
  ++stats_.widgets;
  Vector3 world[4];
  rect.GetWorldCorners(world);
  const Vector2 origin = ui::WorldToScreen(rect, world[0]);
  const Vector2 ex = ui::WorldToScreen(rect, world[3]) - origin;
  const Vector2 ey = ui::WorldToScreen(rect, world[1]) - origin;
  const Vector2 size = rect.size();
  if (size.x <= 0 || size.y <= 0) return;
  const Rect area = ui::ScreenRect(rect);
  SetClip(true, clipped ? Intersect(clip, area) : area);
  const Vector2 corners[4] = {origin, origin + ey, origin + ex + ey, origin + ex};
  const Vector2 whole[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  auto it = mapTargets_.find(&map);
  if (it != mapTargets_.end() && it->second.fbo != 0 && it->second.usedFrame == frame_) {
    Quad(it->second.color, corners, whole, Color(1, 1, 1, alpha));
  } else {
    Color ground = map.background;
    ground.a *= alpha;
    Quad(white_.id, corners, whole, ground);
  }
  // Canvas units of the rectangle, from its centre, to screen pixels.
  auto at = [&](const Vector2& p) { return origin + ex * (0.5f + p.x / size.x) + ey * (0.5f + p.y / size.y); };
  const float scale = ex.length() / size.x;
  const minimap::MapView view = map.Compose();
  for (const minimap::MapLine& line : view.routes) {
    Color color = line.color;
    color.a *= alpha;
    const float half = line.width * scale * 0.5f;
    for (size_t i = 0; i + 1 < line.points.size(); ++i) {
      const Vector2 a = at(line.points[i]), b = at(line.points[i + 1]);
      const Vector2 d = b - a;
      const float length = d.length();
      if (length < 1e-3f) continue;
      const Vector2 n = Vector2(-d.y, d.x) * (half / length);
      const Vector2 side[4] = {a - n, a + n, b + n, b - n};
      Quad(white_.id, side, whole, color);
      // A square at each bend closes the gap between two segments.
      const Vector2 joint[4] = {b + Vector2(-half, -half), b + Vector2(-half, half), b + Vector2(half, half),
                                b + Vector2(half, -half)};
      if (i + 2 < line.points.size()) Quad(white_.id, joint, whole, color);
    }
  }
  for (const minimap::MapIcon& icon : view.icons) {
    Color color = icon.color;
    color.a *= alpha;
    const ui::Sprite* sprite = icon.sprite.empty() ? nullptr : ui::Sprite::Find(icon.sprite);
    const unsigned texture = sprite != nullptr ? SpriteTexture(icon.sprite).id : white_.id;
    const Vector2 c = at(icon.position);
    const float half = icon.size * scale * 0.5f;
    const float angle = icon.angle * Scalar::Deg2Rad;
    const float cs = std::cos(angle), sn = std::sin(angle);
    // Turned clockwise on screen by the icon's angle.
    auto turn = [&](float x, float y) { return c + Vector2(x * cs + y * sn, -x * sn + y * cs); };
    const Vector2 quad[4] = {turn(-half, -half), turn(-half, half), turn(half, half), turn(half, -half)};
    const Vector2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    Quad(texture, quad, uv, color);
  }
  SetClip(clipped, clip);
}

void Renderer::DrawParticles(const Matrix4x4& viewProjection, const Camera& camera) {
  std::vector<Particle> particles;
  const Vector3 right = camera.transform().right();
  const Vector3 up = camera.transform().up();
  batchMatrix_ = viewProjection;
  batchRound_ = true;
  for (ParticleSystem* system : SceneObject::FindAll<ParticleSystem>()) {
    if (!system->enabled() || system->particleCount() == 0) continue;
    system->GetParticles(particles);
    for (const Particle& p : particles) {
      const float life = p.startLifetime > 0 ? std::clamp(p.remainingLifetime / p.startLifetime, 0.0f, 1.0f) : 1;
      const float half = p.startSize * 0.5f;
      const Vector3 corners3[4] = {p.position - right * half - up * half, p.position - right * half + up * half,
                                   p.position + right * half + up * half, p.position + right * half - up * half};
      Color color = p.color;
      color.a *= std::min(1.0f, life * 2);
      const Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      if (batchTexture_ != white_.id) Flush();
      batchTexture_ = white_.id;
      for (int k : {0, 1, 2, 0, 2, 3}) {
        const Vector3& q = corners3[k];
        batch_.push_back({q.x, q.y, q.z, uv[k].x, uv[k].y, color.r, color.g, color.b, color.a});
      }
    }
  }
  Flush();
  batchRound_ = false;
}

// ---- user interface ----

void Renderer::Flush() {
  if (batch_.empty()) return;
  glUseProgram(quadProgram_);
  glUniformMatrix4fv(Uniform(quadProgram_, "uMatrix"), 1, GL_FALSE, batchMatrix_.m.data());
  glUniform1i(Uniform(quadProgram_, "uTexture"), 0);
  glUniform1i(Uniform(quadProgram_, "uRound"), batchRound_ ? 1 : 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, batchTexture_);
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(UiVertex)), batch_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
  ++stats_.drawCalls;
  stats_.triangles += static_cast<int>(batch_.size() / 3);
  batch_.clear();
}

void Renderer::SetClip(bool clipped, const Rect& clip) {
  if (clipped == clipped_ && (!clipped || (clip.x == clip_.x && clip.y == clip_.y && clip.width == clip_.width &&
                                           clip.height == clip_.height))) {
    return;
  }
  Flush();
  clipped_ = clipped;
  clip_ = clip;
  if (clipped) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(std::floor(clip.x)), static_cast<GLint>(std::floor(clip.y)),
              static_cast<GLsizei>(std::ceil(clip.width)), static_cast<GLsizei>(std::ceil(clip.height)));
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
}

void Renderer::Quad(unsigned texture, const Vector2 corners[4], const Vector2 uv[4], const Color& color) {
  if (texture != batchTexture_) Flush();
  batchTexture_ = texture;
  for (int k : {0, 1, 2, 0, 2, 3}) {
    batch_.push_back({corners[k].x, corners[k].y, 0, uv[k].x, uv[k].y, color.r, color.g, color.b, color.a});
  }
}

void Renderer::DrawCanvases(int width, int height) {
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  batchMatrix_ = Ortho(static_cast<float>(width), static_cast<float>(height));
  ui::CanvasSystem& canvases = ui::CanvasSystem::Get();
  canvases.EnsureUpdated();
  for (ui::Canvas* canvas : canvases.DrawOrder()) {
    canvasScale_ = canvas->scaleFactor();
    DrawWidgets(canvas->owner(), 1, Rect(), false);
  }
  Flush();
  SetClip(false, Rect());
  glDepthMask(GL_TRUE);
}

namespace {
ui::ComponentKinds<ui::Image, ui::Text, ui::CanvasGroup, ui::RectMask2D, minimap::MinimapRenderer>& Kinds() {
  static ui::ComponentKinds<ui::Image, ui::Text, ui::CanvasGroup, ui::RectMask2D, minimap::MinimapRenderer> kinds;
  return kinds;
}
}  // namespace

void Renderer::DrawWidgets(SceneObject& object, float alpha, Rect clip, bool clipped) {
  if (!object.effectiveActive()) return;
  const RectTransform* rect = object.rectTransform();
  auto& kinds = Kinds();
  for (const auto& c : object.components()) {
    if (!c->alive() || !c->enabled()) continue;
    if (auto* group = kinds.As<ui::CanvasGroup>(*c)) {
      alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
    } else if (kinds.As<ui::RectMask2D>(*c) != nullptr && rect != nullptr) {
      const Rect mine = ui::ScreenRect(*rect);
      clip = clipped ? Intersect(clip, mine) : mine;
      clipped = true;
    }
  }
  if (alpha <= 0.001f) return;
  if (rect != nullptr) {
    for (const auto& c : object.components()) {
      if (!c->alive() || !c->enabled()) continue;
      const unsigned bits = kinds.Of(*c);
      if ((bits & (3u | 16u)) == 0) continue;
      SetClip(clipped, clip);
      if (const auto* image = kinds.As<ui::Image>(*c)) DrawImage(*image, *rect, alpha);
      if (const auto* text = kinds.As<ui::Text>(*c)) DrawText(*text, *rect, alpha);
      if (auto* map = kinds.As<minimap::MinimapRenderer>(*c)) DrawMap(*map, *rect, alpha, clip, clipped);
    }
  }
  for (const auto& child : object.children()) DrawWidgets(*child, alpha, clip, clipped);
}

void Renderer::DrawImage(const ui::Image& image, const RectTransform& rect, float alpha) {
  ++stats_.widgets;
  Color color = image.color;
  color.a *= alpha;
  if (color.a <= 0.001f) return;
  Vector3 world[4];
  rect.GetWorldCorners(world);
  const Vector2 origin = ui::WorldToScreen(rect, world[0]);
  const Vector2 ex = ui::WorldToScreen(rect, world[3]) - origin;
  const Vector2 ey = ui::WorldToScreen(rect, world[1]) - origin;
  auto at = [&](float u, float v) { return origin + ex * u + ey * v; };
  const Vector2 size = rect.size();
  if (size.x <= 0 || size.y <= 0) return;

  const ui::Sprite* sprite = image.sprite.empty() ? nullptr : ui::Sprite::Find(image.sprite);
  const Texture& texture = sprite != nullptr ? SpriteTexture(image.sprite) : white_;
  auto quad = [&](float u0, float v0, float u1, float v1, float s0, float t0, float s1, float t1) {
    const Vector2 corners[4] = {at(u0, v0), at(u0, v1), at(u1, v1), at(u1, v0)};
    const Vector2 uv[4] = {{s0, 1 - t0}, {s0, 1 - t1}, {s1, 1 - t1}, {s1, 1 - t0}};
    Quad(texture.id, corners, uv, color);
  };

  using Type = ui::Image::Type;
  if (image.type == Type::Sliced && sprite != nullptr && sprite->width > 0 && sprite->height > 0) {
    float l = sprite->border.x, b = sprite->border.y, r = sprite->border.z, t = sprite->border.w;
    const float sx = l + r > size.x ? size.x / (l + r) : 1;
    const float sy = b + t > size.y ? size.y / (b + t) : 1;
    const float u[4] = {0, l * sx / size.x, 1 - r * sx / size.x, 1};
    const float v[4] = {0, b * sy / size.y, 1 - t * sy / size.y, 1};
    const float s[4] = {0, l / sprite->width, 1 - r / sprite->width, 1};
    const float tt[4] = {0, b / sprite->height, 1 - t / sprite->height, 1};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        if (u[i + 1] > u[i] && v[j + 1] > v[j]) quad(u[i], v[j], u[i + 1], v[j + 1], s[i], tt[j], s[i + 1], tt[j + 1]);
      }
    }
    return;
  }
  if (image.type == Type::Tiled && sprite != nullptr && sprite->width > 0 && sprite->height > 0) {
    quad(0, 0, 1, 1, 0, 0, size.x / sprite->width, size.y / sprite->height);
    return;
  }
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (image.preserveAspect && sprite != nullptr && sprite->width > 0 && sprite->height > 0) {
    const float want = sprite->width / sprite->height;
    const float have = size.x / size.y;
    if (have > want) {
      const float w = want / have;
      u0 = (1 - w) * 0.5f;
      u1 = u0 + w;
    } else {
      const float h = have / want;
      v0 = (1 - h) * 0.5f;
      v1 = v0 + h;
    }
  }
  auto part = [&](float a0, float b0, float a1, float b1) {  // a sub-rectangle of the drawn area, 0..1
    quad(u0 + (u1 - u0) * a0, v0 + (v1 - v0) * b0, u0 + (u1 - u0) * a1, v0 + (v1 - v0) * b1, a0, b0, a1, b1);
  };
  if (image.type != Type::Filled) {
    part(0, 0, 1, 1);
    return;
  }
  const float amount = image.fillAmount();
  if (amount <= 0) return;
  using Method = ui::Image::FillMethod;
  if (image.fillMethod == Method::Horizontal) {
    image.fillOrigin == 1 ? part(1 - amount, 0, 1, 1) : part(0, 0, amount, 1);
    return;
  }
  if (image.fillMethod == Method::Vertical) {
    image.fillOrigin == 1 ? part(0, 1 - amount, 1, 1) : part(0, 0, 1, amount);
    return;
  }
  // Radial: a fan about the centre, from the origin edge's middle, as thin wedges.
  const float sweep = amount * 2 * Scalar::PI *
                      (image.fillMethod == Method::Radial90 ? 0.25f : image.fillMethod == Method::Radial180 ? 0.5f : 1);
  const float start = (-90.0f + 90.0f * static_cast<float>(((image.fillOrigin % 4) + 4) % 4)) * Scalar::Deg2Rad;
  const float direction = image.fillClockwise ? 1.0f : -1.0f;
  const int steps = std::max(2, static_cast<int>(std::ceil(sweep / (2 * Scalar::PI) * 48)));
  auto edge = [&](float angle) {  // the point of the unit square's edge in this direction
    const float x = std::cos(angle), y = std::sin(angle);
    const float k = 0.5f / std::max(std::fabs(x), std::fabs(y));
    return Vector2(0.5f + x * k, 0.5f + y * k);
  };
  for (int i = 0; i < steps; ++i) {
    const float a0 = start - direction * sweep * static_cast<float>(i) / static_cast<float>(steps);
    const float a1 = start - direction * sweep * static_cast<float>(i + 1) / static_cast<float>(steps);
    const Vector2 p0 = edge(a0), p1 = edge(a1);
    const Vector2 pts[4] = {{0.5f, 0.5f}, p0, p1, p1};
    Vector2 corners[4], uv[4];
    for (int k = 0; k < 4; ++k) {
      corners[k] = at(u0 + (u1 - u0) * pts[k].x, v0 + (v1 - v0) * pts[k].y);
      uv[k] = {pts[k].x, 1 - pts[k].y};
    }
    Quad(texture.id, corners, uv, color);
  }
}

bool Renderer::LabelBlock(const ui::Text& text, const RectTransform& rect, float fallbackScale, TextBlock& block) {
  block.text = text.shownText();
  block.richText = text.richText;
  // Screen pixels per unit of the label (its canvas's scale and any scale above it).
  Vector3 world[4];
  rect.GetWorldCorners(world);
  const float height = rect.size().y;
  const float pixels = (ui::WorldToScreen(rect, world[1]) - ui::WorldToScreen(rect, world[0])).length();
  block.scale = height > 0 ? pixels / height : fallbackScale;
  if (block.scale < 0.05f) return false;
  block.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * block.scale)));
  block.color = text.color;
  block.box = ui::ScreenRect(rect);
  block.alignment = text.alignment;
  return true;
}

void Renderer::DrawText(const ui::Text& text, const RectTransform& rect, float alpha) {
  ++stats_.widgets;
  if (text.text.empty() || !text_->ok()) return;
  TextBlock block;
  if (!LabelBlock(text, rect, canvasScale_, block)) return;
  block.color.a *= alpha;
  DrawTextBlock(block);
}

void Renderer::DrawTextBlock(const TextBlock& block) {
  for (const GlyphRun& run : text_->Layout(block)) {
    const Vector2 corners[4] = {{run.x, run.y}, {run.x, run.y + run.height}, {run.x + run.width, run.y + run.height},
                                {run.x + run.width, run.y}};
    const Vector2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    Quad(run.texture, corners, uv, run.color);
  }
}

void Renderer::DrawOverlay(int height) {
  const auto& labels = ui::Overlay::Labels();
  if (labels.empty() || !text_->ok()) return;
  glEnable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  batchMatrix_ = Ortho(static_cast<float>(width_), static_cast<float>(height));
  for (const ui::OverlayLabel& label : labels) {
    TextBlock block;
    block.text = label.text;
    block.pixelSize = std::max(1, label.fontSize);
    block.color = label.color;
    block.box = Rect(label.rect.x, static_cast<float>(height) - label.rect.y - label.rect.height, label.rect.width,
                     label.rect.height);
    DrawTextBlock(block);
  }
  Flush();
}

}  // namespace platform::window
