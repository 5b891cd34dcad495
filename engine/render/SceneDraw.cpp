#include <stb/stb_easy_font.h>

#include <algorithm>
#include <map>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

std::shared_ptr<Material> DefaultMaterial() {
  static auto m = [] {
    auto mat = std::make_shared<Material>();
    mat->SetName("Default-Material");
    return mat;
  }();
  return m;
}

void AddQuad(std::vector<ImmediateVertex>& out, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
             const Color& ca, const Color& cb, const Color& cc, const Color& cd, Vector2 uva = {0, 0},
             Vector2 uvb = {0, 1}, Vector2 uvc = {1, 1}, Vector2 uvd = {1, 0}) {
  out.push_back({a, uva, ca});
  out.push_back({b, uvb, cb});
  out.push_back({c, uvc, cc});
  out.push_back({a, uva, ca});
  out.push_back({c, uvc, cc});
  out.push_back({d, uvd, cd});
}

void BuildLine(const LineRenderer& line, const Vector3& camPos, ImmediateDraw& out) {
  auto pts = line.WorldPositions();
  if (line.loop && pts.size() > 2) pts.push_back(pts.front());
  if (pts.size() < 2) return;
  float total = 0.f;
  for (size_t i = 1; i < pts.size(); ++i) total += Vector3::Distance(pts[i - 1], pts[i]);
  float run = 0.f;
  for (size_t i = 1; i < pts.size(); ++i) {
    const Vector3 a = pts[i - 1], b = pts[i];
    const float seg = Vector3::Distance(a, b);
    const float t0 = total > 0 ? run / total : 0.f, t1 = total > 0 ? (run + seg) / total : 1.f;
    const float w0 = Mathf::LerpUnclamped(line.startWidth, line.endWidth, t0) * line.widthMultiplier * 0.5f;
    const float w1 = Mathf::LerpUnclamped(line.startWidth, line.endWidth, t1) * line.widthMultiplier * 0.5f;
    Vector3 side = Vector3::Cross(b - a, camPos - a).normalized();
    if (side.sqrMagnitude() < 1e-8f) side = Vector3::right;
    const Color c0 = Color::LerpUnclamped(line.startColor, line.endColor, t0);
    const Color c1 = Color::LerpUnclamped(line.startColor, line.endColor, t1);
    // Tiled lines repeat the texture once per world unit; stretched ones once over the whole line.
    const bool tile = line.textureMode == LineTextureMode::Tile;
    const float u0 = tile ? run : t0, u1 = tile ? run + seg : t1;
    AddQuad(out.vertices, a - side * w0, a + side * w0, b + side * w1, b - side * w1, c0, c0, c1, c1, {u0, 0}, {u0, 1},
            {u1, 1}, {u1, 0});
    run += seg;
  }
}

void BuildParticles(const ParticleSystem& ps, const Vector3& right, const Vector3& up, ImmediateDraw& out) {
  const Transform* t = ps.transform();
  for (auto& p : ps.particles()) {
    const Vector3 c = ps.main.worldSpace || !t ? p.position : t->TransformPoint(p.position);
    const Vector3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
    AddQuad(out.vertices, c - r - u, c - r + u, c + r + u, c + r - u, p.color, p.color, p.color, p.color);
  }
}

void BuildText(const TextMesh& tm, ImmediateDraw& out) {
  if (tm.text.empty() || !tm.transform()) return;
  std::string text = tm.text;
  static char buffer[99999];
  unsigned char rgba[4] = {255, 255, 255, 255};
  const int quads = stb_easy_font_print(0, 0, text.data(), rgba, buffer, sizeof(buffer));
  const float w = float(stb_easy_font_width(text.data())), h = float(stb_easy_font_height(text.data()));
  const int col = int(tm.anchor) % 3, row = int(tm.anchor) / 3;
  const float ox = col == 0 ? 0.f : col == 1 ? -w * 0.5f : -w;
  const float oy = row == 0 ? 0.f : row == 1 ? -h * 0.5f : -h;
  const float scale = tm.characterSize * 0.1f * (tm.fontSize > 0 ? float(tm.fontSize) / 13.f : 1.f);
  const Matrix4x4& m = tm.transform()->localToWorldMatrix();
  auto at = [&](int v) {
    const float* f = reinterpret_cast<const float*>(buffer + v * 16);
    // The font's y runs down the page; ours runs up.
    return m.MultiplyPoint3x4({(f[0] + ox) * scale, -(f[1] + oy) * scale, 0.f});
  };
  for (int q = 0; q < quads; ++q) {
    const int v = q * 4;
    AddQuad(out.vertices, at(v), at(v + 1), at(v + 2), at(v + 3), tm.color, tm.color, tm.color, tm.color);
  }
}

}  // namespace

std::vector<Vector3> LineRenderer::WorldPositions() const {
  if (useWorldSpace || !transform()) return positions_;
  std::vector<Vector3> out;
  out.reserve(positions_.size());
  for (auto& p : positions_) out.push_back(transform()->TransformPoint(p));
  return out;
}

void DebugDraw::DrawLine(const Vector3& start, const Vector3& end, const Color& color, float duration) {
  if (Engine::HasCurrent()) Renderer::Current().AddDebugLine(start, end, color, duration);
}

void DebugDraw::DrawRay(const Vector3& start, const Vector3& dir, const Color& color, float duration) {
  DrawLine(start, start + dir, color, duration);
}

void Renderer::AddDebugLine(const Vector3& a, const Vector3& b, const Color& color, float duration) {
  debugLines_.push_back({a, b, color, Time::timeAsDouble() + std::max(0.f, duration)});
}

void Renderer::RenderScene(FrameRecord& rec) {
  const float dt = Time::deltaTime();
  for (auto* r : renderers_)
    if (auto* ps = dynamic_cast<ParticleSystem*>(r); ps && ps->ShouldDraw()) ps->Simulate(dt);

  std::vector<Camera*> cams;
  for (auto* c : cameras_)
    if (c->isActiveAndEnabled() && !c->IsPendingDestroy() && c->renderType == CameraRenderType::Base) cams.push_back(c);
  // Cameras drawing into textures go first, so screens showing them are current; then by depth.
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) {
    const bool ta = a->targetTexture() != nullptr, tb = b->targetTexture() != nullptr;
    if (ta != tb) return ta;
    return a->depth < b->depth;
  });
  for (auto* c : cams) {
    RenderTexture* target = c->targetTexture().get();
    DrawCamera(c, target, false, rec);
    for (auto& o : c->cameraStack)
      if (o && o->isActiveAndEnabled()) DrawCamera(o.get(), target, true, rec);
  }
  const double now = Time::timeAsDouble();
  // Lines of duration 0 were drawn once; longer ones stay until their time is up.
  std::erase_if(debugLines_, [now](const DebugLine& l) { return l.until <= now; });
}

void Renderer::RenderCameraInto(Camera* camera, RenderTexture* target) {
  if (!camera) return;
  FrameRecord rec;
  DrawCamera(camera, target, false, rec);
  for (auto& o : camera->cameraStack)
    if (o && o->isActiveAndEnabled()) DrawCamera(o.get(), target, true, rec);
}

std::shared_ptr<RenderTexture> Renderer::RenderCameraToTexture(Camera* camera, int width, int height) {
  auto rt = std::make_shared<RenderTexture>(width, height);
  RenderCameraInto(camera, rt.get());
  return rt;
}

void Renderer::DrawCamera(Camera* cam, RenderTexture* target, bool overlay, FrameRecord& rec) {
  ++rec.cameras;
  CameraDraw d;
  d.target = target;
  d.targetWidth = target ? target->width() : width_;
  d.targetHeight = target ? target->height() : height_;
  const Rect vr = cam->rect;
  d.viewport = Rect(vr.x * d.targetWidth, vr.y * d.targetHeight, vr.width * d.targetWidth, vr.height * d.targetHeight);
  const auto flags = overlay ? CameraClearFlags::Depth : cam->clearFlags;
  d.clearColor = flags == CameraClearFlags::SolidColor || flags == CameraClearFlags::Skybox;
  d.clearDepth = flags != CameraClearFlags::Nothing;
  d.sky = flags == CameraClearFlags::Skybox;
  d.background = cam->backgroundColor;
  if (d.sky) {
    const auto& sky = RenderSettings::skybox;
    d.background = sky ? sky->color() : RenderSettings::skyColor;
    d.skyHorizon = sky ? sky->GetColor("_DarkColor") : RenderSettings::horizonColor;
  }
  d.view = cam->worldToCameraMatrix();
  d.projection = cam->projectionMatrix();
  d.cameraPosition = cam->transform()->position();
  d.instancing = instancing;

  Light* sun = RenderSettings::sun;
  if (sun && !sun->isActiveAndEnabled()) sun = nullptr;
  for (auto* l : lights_) {
    if (!l->isActiveAndEnabled() || l->IsPendingDestroy()) continue;
    if (l->type == LightType::Directional) {
      if (!sun) sun = l;
    } else if (d.lamps.size() < 8) {
      PointLightData p;
      p.position = l->transform()->position();
      p.color = l->color * l->intensity;
      p.range = l->range;
      p.direction = l->transform()->forward();
      if (l->type == LightType::Spot) p.spotCos = std::cos(l->spotAngle * 0.5f * Mathf::Deg2Rad);
      d.lamps.push_back(p);
    }
  }
  if (sun) {
    d.hasSun = true;
    d.sunDirection = sun->transform()->forward();
    d.sunColor = sun->color * sun->intensity;
    d.shadows = QualitySettings::shadows && sun->shadows != LightShadows::None && QualitySettings::shadowDistance > 0.f;
    d.softShadows = sun->shadows == LightShadows::Soft;
    d.shadowStrength = Mathf::Clamp01(sun->shadowStrength);
    d.shadowResolution = std::clamp(QualitySettings::mainLightShadowmapResolution, 64, 8192);
    const float reach = std::min(QualitySettings::shadowDistance, cam->farClipPlane);
    d.shadowRadius = reach * 0.5f;
    d.shadowCenter = d.cameraPosition + cam->transform()->forward() * d.shadowRadius;
  }
  d.ambient = RenderSettings::ambientSkyColor;
  d.fog = RenderSettings::fog;
  d.fogColor = RenderSettings::fogColor;
  d.fogDensity = RenderSettings::fogDensity;
  d.colorCorrection = QualitySettings::colorCorrection && cam->renderPostProcessing;
  d.bloom = QualitySettings::bloom && cam->renderPostProcessing;

  const Vector3 camRight = cam->transform()->right(), camUp = cam->transform()->up();
  std::map<std::tuple<Mesh*, Material*, bool>, size_t> batchIndex;
  std::map<Mesh*, size_t> casterIndex;
  struct Sorted {
    float dist;
    DrawBatch batch;
  };
  std::vector<Sorted> transparent;
  for (auto* r : renderers_) {
    if (!r->ShouldDraw() || !cam->cullingMask.Contains(r->gameObject()->layer())) continue;
    GameObject* go = r->gameObject();
    if (auto* line = dynamic_cast<LineRenderer*>(r)) {
      ImmediateDraw im;
      im.material = line->sharedMaterial().get();
      BuildLine(*line, d.cameraPosition, im);
      ++rec.lineRenderers;
      rec.linePoints += line->positionCount();
      if (!im.vertices.empty()) d.immediate.push_back(std::move(im));
      continue;
    }
    if (auto* ps = dynamic_cast<ParticleSystem*>(r)) {
      ImmediateDraw im;
      im.material = ps->sharedMaterial().get();
      im.depthWrite = false;
      BuildParticles(*ps, camRight, camUp, im);
      ++rec.particleSystems;
      rec.particles += ps->particleCount();
      if (!im.vertices.empty()) d.immediate.push_back(std::move(im));
      continue;
    }
    if (auto* tm = dynamic_cast<TextMesh*>(r)) {
      ImmediateDraw im;
      BuildText(*tm, im);
      rec.texts.push_back(tm->text);
      if (!im.vertices.empty()) d.immediate.push_back(std::move(im));
      continue;
    }
    auto* mf = go->GetComponent<MeshFilter>();
    if (!mf || !mf->sharedMesh()) continue;
    Mesh* mesh = mf->sharedMesh().get();
    Material* mat = r->sharedMaterial() ? r->sharedMaterial().get() : DefaultMaterial().get();
    DrawRecord dr;
    dr.object = go->name();
    dr.mesh = mesh->name();
    dr.material = mat->name();
    dr.shader = ShaderName(mat->shader());
    dr.cameraId = cam->GetInstanceID();
    dr.color = mat->color();
    rec.draws.push_back(std::move(dr));
    const Matrix4x4& model = go->transform()->localToWorldMatrix();
    if (d.shadows && r->castShadows && mat->shader() != ShaderKind::Transparent) {
      auto [ci, freshCaster] = casterIndex.try_emplace(mesh, d.shadowCasters.size());
      if (freshCaster) d.shadowCasters.push_back({mesh, mat, {}});
      d.shadowCasters[ci->second].models.push_back(model);
    }
    if (mat->shader() == ShaderKind::Transparent) {
      transparent.push_back(
          {Vector3::Distance(model.GetPosition(), d.cameraPosition), {mesh, mat, {model}, r->receiveShadows}});
      continue;
    }
    auto [it, fresh] = batchIndex.try_emplace({mesh, mat, r->receiveShadows}, d.opaque.size());
    if (fresh) d.opaque.push_back({mesh, mat, {}, r->receiveShadows});
    d.opaque[it->second].models.push_back(model);
  }
  std::stable_sort(transparent.begin(), transparent.end(),
                   [](const Sorted& a, const Sorted& b) { return a.dist > b.dist; });
  for (auto& t : transparent) d.transparent.push_back(std::move(t.batch));
  for (auto& l : debugLines_) {
    d.debugLines.push_back({l.a, {}, l.color});
    d.debugLines.push_back({l.b, {}, l.color});
  }
  rec.debugLines = int(debugLines_.size());
  if (d.shadows) {
    ++rec.shadowMaps;
    for (auto& b : d.shadowCasters) rec.shadowCasters += int(b.models.size());
  }

  int calls = 0;
  for (auto& b : d.opaque) calls += (instancing && b.material->enableInstancing) ? 1 : int(b.models.size());
  calls += int(d.transparent.size() + d.immediate.size()) + (d.debugLines.empty() ? 0 : 1);
  rec.drawCalls += calls;

  if (backend_->hasGL()) {
    backend_->DrawCamera(d);
    if (target) target->drawnOnGPU_ = true;
  } else if (d.clearColor) {
    // Headless: the target shows the clear colour, so read-back and previews still work.
    if (target)
      std::fill(target->cpuPixels().begin(), target->cpuPixels().end(), Color32(d.background));
    else
      lastScreenClear_ = d.background;
  }
}

}  // namespace engine
