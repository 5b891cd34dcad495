/*
 * Turns the scene into one draw list per camera and submits it. RenderScene steps the particles
 * once, orders the cameras and calls DrawCamera for each, followed by the overlay cameras stacked
 * on it. DrawCamera culls meshes against the view and the shadow box, gathers the rest into
 * batches, builds lines, particles and labels as triangles, counts everything in the FrameRecord
 * and calls the backend. Batch slots and cull records outlive the frame, so a scene that stands
 * still needs few lookups and no new bounding spheres. Without GL the same collecting and counting
 * runs, and only the clear colour is kept.
 */
#include <stb/stb_easy_font.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MergeGroup.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

std::shared_ptr<Material> DefaultMaterial() {
  // Made on first use and kept until the program ends, so the raw pointers DrawCamera takes from
  // it stay valid.
  static auto m = [] {
    auto mat = std::make_shared<Material>();
    mat->SetName("Default-Material");
    return mat;
  }();
  return m;
}

struct Sphere {
  Vector3 center;
  float radius;
};

// The mesh's box in the world, as the sphere around it (scaled by the largest axis).
Sphere WorldSphere(const Bounds& b, const Matrix4x4& m) {
  const glm::mat4& g = m;
  // The lengths of the first three columns are the scales of the axes. With extents (1, 1, 1) and
  // scale (1, 2, 3) the radius is 1.73 * 3, about 5.2: larger than needed, but never too small
  // under rotation and uneven scale.
  const float sx = glm::length(glm::vec3(g[0])), sy = glm::length(glm::vec3(g[1])), sz = glm::length(glm::vec3(g[2]));
  return {m.MultiplyPoint3x4(b.center), b.extents.magnitude() * std::max(sx, std::max(sy, sz))};
}

bool SameBounds(const Bounds& a, const Bounds& b) {
  // Compared exactly, without a tolerance: a small change of the box still has to refresh the
  // cached sphere.
  return a.center.x == b.center.x && a.center.y == b.center.y && a.center.z == b.center.z &&
         a.extents.x == b.extents.x && a.extents.y == b.extents.y && a.extents.z == b.extents.z;
}

// Whether the model turns the mesh inside out (a negative scale), so its front faces wind the other way.
bool Mirrors(const Matrix4x4& model) { return glm::determinant(glm::mat3(glm::mat4(model))) < 0.f; }

// The six planes of a view-projection (clip space -w..w), each pointing inwards.
class Frustum {
 public:
  explicit Frustum(const Matrix4x4& vp) {
    // glm stores columns, so after transposing, t[i] is row i. A point is inside the left plane
    // when x >= -w, which is row 3 plus row 0 times the point >= 0; the other five follow the same
    // pattern.
    const glm::mat4 t = glm::transpose(glm::mat4(vp));
    const glm::vec4 rows[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (int i = 0; i < 6; ++i) {
      const float len = glm::length(glm::vec3(rows[i]));
      // Unit normals make the plane test a distance in world units, comparable with a radius. A
      // plane without a direction becomes (0, 0, 0, 1), which gives every centre the distance 1
      // and so rejects nothing.
      planes_[i] = len > 0.f ? rows[i] / len : glm::vec4(0, 0, 0, 1);
    }
  }
  bool Sees(const Sphere& s) const {
    // Rejected only when wholly behind one plane: a centre 3 behind is out with radius 2 and kept
    // with radius 4. A sphere near a corner of the view may pass without being visible, which
    // costs a draw but loses nothing.
    for (const glm::vec4& p : planes_)
      if (p.x * s.center.x + p.y * s.center.y + p.z * s.center.z + p.w < -s.radius) return false;
    return true;
  }
  // Whether the sphere swept on without end along `dir` reaches the view: a shadow caster whose
  // swept sphere misses it darkens nothing that can be seen.
  bool SeesSwept(const Sphere& s, const Vector3& dir) const {
    // A sphere behind a plane is ruled out only if moving along `dir` brings it no closer to the
    // inside. A caster above the view with the sun shining down is therefore kept, while one below
    // it is dropped.
    for (const glm::vec4& p : planes_)
      if (p.x * s.center.x + p.y * s.center.y + p.z * s.center.z + p.w < -s.radius &&
          p.x * dir.x + p.y * dir.y + p.z * dir.z <= 0.f)
        return false;
    return true;
  }

 private:
  glm::vec4 planes_[6];
};

// The shadow camera is orthographic: its clip box is -1..1 on every axis, `radius` metres wide each side.
bool InShadowBox(const Matrix4x4& lightVP, const Sphere& s, float radius) {
  const glm::vec4 c = glm::mat4(lightVP) * glm::vec4(s.center.x, s.center.y, s.center.z, 1.f);
  // The sphere's radius is converted to clip units. With a box radius of 25 and a sphere of 5 the
  // reach is 1.2, so a centre up to 30 metres off the middle still counts.
  const float reach = 1.f + s.radius / std::max(radius, 1e-6f);
  return std::fabs(c.x) <= reach && std::fabs(c.y) <= reach && std::fabs(c.z) <= reach;
}

}  // namespace

std::vector<uint32_t> OrderFrontToBack(std::vector<DrawBatch>& batches, const Vector3& eye, const Vector3& forward,
                                       std::vector<std::pair<float, uint32_t>>& keys, std::vector<Matrix4x4>& scratch) {
  std::vector<std::pair<float, uint32_t>> nearest;
  nearest.reserve(batches.size());
  for (uint32_t i = 0; i < uint32_t(batches.size()); ++i) {
    DrawBatch& b = batches[i];
    const Vector3 centre = b.mesh->CullingBounds().center;
    keys.clear();
    for (uint32_t k = 0; k < uint32_t(b.models.size()); ++k)
      keys.push_back({Vector3::Dot(b.models[k].MultiplyPoint3x4(centre) - eye, forward), k});
    std::sort(keys.begin(), keys.end());  // equal depths keep their order: the index breaks the tie
    if (keys.size() > 1) {
      scratch.clear();
      for (const auto& k : keys) scratch.push_back(b.models[k.second]);
      // The swap hands the old list to `scratch`, so its storage serves the next batch.
      b.models.swap(scratch);
    }
    // A batch without models gets depth 0, so it still has a place in the returned order.
    nearest.push_back({keys.empty() ? 0.f : keys.front().first, i});
  }
  std::sort(nearest.begin(), nearest.end());
  std::vector<uint32_t> order;
  std::vector<DrawBatch> sortedBatches;
  order.reserve(batches.size());
  sortedBatches.reserve(batches.size());
  // Nearest depths 7, 2 and 5 give the order 1, 2, 0. The caller needs these indices to put the
  // batches back.
  for (const auto& n : nearest) {
    order.push_back(n.second);
    sortedBatches.push_back(std::move(batches[n.second]));
  }
  batches.swap(sortedBatches);
  return order;
}

namespace {

void AddQuad(std::vector<ImmediateVertex>& out, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
             const Color& ca, const Color& cb, const Color& cc, const Color& cd, Vector2 uva = {0, 0},
             Vector2 uvb = {0, 1}, Vector2 uvc = {1, 1}, Vector2 uvd = {1, 0}) {
  // The corners have to go round the edge of the quad; it is split along a to c into the triangles
  // abc and acd.
  out.push_back({a, uva, ca});
  out.push_back({b, uvb, cb});
  out.push_back({c, uvc, cc});
  out.push_back({a, uva, ca});
  out.push_back({c, uvc, cc});
  out.push_back({d, uvd, cd});
}

void BuildLine(const LineRenderer& line, const Vector3& camPos, ImmediateDraw& out) {
  auto pts = line.WorldPositions();
  // Closing the loop takes at least three points; with two, the closing segment would run back
  // over the first.
  if (line.loop && pts.size() > 2) pts.push_back(pts.front());
  if (pts.size() < 2) return;
  // The whole length is needed first, since width, colour and stretched texture follow the
  // distance along the line, not the point's index.
  float total = 0.f;
  for (size_t i = 1; i < pts.size(); ++i) total += Vector3::Distance(pts[i - 1], pts[i]);
  float run = 0.f;
  for (size_t i = 1; i < pts.size(); ++i) {
    const Vector3 a = pts[i - 1], b = pts[i];
    const float seg = Vector3::Distance(a, b);
    // Points at 0, 1 and 4 give a total of 4, so the first segment runs from 0 to 0.25 and the
    // second from 0.25 to 1. If all points coincide, 0 and 1 are used instead of dividing by zero.
    const float t0 = total > 0 ? run / total : 0.f, t1 = total > 0 ? (run + seg) / total : 1.f;
    // Half the width goes to each side: widths 1 to 3 at 0.25 give 1.5, so 0.75 each way.
    const float w0 = Mathf::LerpUnclamped(line.startWidth, line.endWidth, t0) * line.widthMultiplier * 0.5f;
    const float w1 = Mathf::LerpUnclamped(line.startWidth, line.endWidth, t1) * line.widthMultiplier * 0.5f;
    // At right angles to both the segment and the direction to the camera, so the ribbon turns its
    // flat side to the viewer. A segment of no length, or one pointing straight at the camera, has
    // no such direction and falls back to the right axis.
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
    // The corners are built from the camera's own axes, so the quads face it whatever the
    // emitter's rotation; `size` is the full edge length.
    const Vector3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
    AddQuad(out.vertices, c - r - u, c - r + u, c + r + u, c + r - u, p.color, p.color, p.color, p.color);
  }
}

void BuildText(const TextMesh& tm, ImmediateDraw& out) {
  if (tm.text.empty() || !tm.transform()) return;
  std::string text = tm.text;
  // Shared by all calls and overwritten by the next, so the vertices are turned into quads before
  // returning. Text needing more room than this is cut short by the font printer.
  static char buffer[99999];
  unsigned char rgba[4] = {255, 255, 255, 255};
  const int quads = stb_easy_font_print(0, 0, text.data(), rgba, buffer, sizeof(buffer));
  const float w = float(stb_easy_font_width(text.data())), h = float(stb_easy_font_height(text.data()));
  // The anchor counts row by row, three to a row. Value 5 is column 2 and row 1, which shifts the
  // text left by its full width and up by half its height.
  const int col = int(tm.anchor) % 3, row = int(tm.anchor) / 3;
  const float ox = col == 0 ? 0.f : col == 1 ? -w * 0.5f : -w;
  const float oy = row == 0 ? 0.f : row == 1 ? -h * 0.5f : -h;
  // With characterSize 1, a fontSize of 13 gives 0.1 world units per font unit and 26 gives 0.2; a
  // fontSize of 0 or less counts as 13.
  const float scale = tm.characterSize * 0.1f * (tm.fontSize > 0 ? float(tm.fontSize) / 13.f : 1.f);
  const Matrix4x4& m = tm.transform()->localToWorldMatrix();
  auto at = [&](int v) {
    // The font printer writes 16 bytes per vertex: three floats and four colour bytes. Only x and
    // y are read, and the colour comes from the label.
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
  // Without a current engine the line is dropped; with one, a renderer is added if it has none.
  if (Engine::HasCurrent()) Renderer::Current().AddDebugLine(start, end, color, duration);
}

void DebugDraw::DrawRay(const Vector3& start, const Vector3& dir, const Color& color, float duration) {
  DrawLine(start, start + dir, color, duration);
}

void Renderer::AddDebugLine(const Vector3& a, const Vector3& b, const Color& color, float duration) {
  // A negative duration counts as 0. A line added at time 10 with duration 0.5 is drawn until the
  // first frame whose time reaches 10.5, and that frame still draws it.
  debugLines_.push_back({a, b, color, Time::timeAsDouble() + std::max(0.f, duration)});
}

void Renderer::RenderScene(FrameRecord& rec) {
  const float dt = Time::deltaTime();
  CompactRenderers();
  // Simulating may add or remove systems (a finished one destroys itself later, not now), so walk a copy.
  particleScratch_ = particleSystems_;
  for (ParticleSystem* ps : particleScratch_)
    if (ps && ps->ShouldDraw()) ps->Simulate(dt);

  std::vector<Camera*> cams;
  // Overlay cameras are left out, since they are drawn through the stack of a base camera.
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
    // Stacked cameras draw in list order into the base camera's target, right after it and before
    // the next base camera.
    for (auto& o : c->cameraStack)
      if (o && o->isActiveAndEnabled()) DrawCamera(o.get(), target, true, rec);
  }
  // Expired only after all cameras have drawn, so a one-frame line shows in each of them.
  const double now = Time::timeAsDouble();
  // Lines of duration 0 were drawn once; longer ones stay until their time is up.
  std::erase_if(debugLines_, [now](const DebugLine& l) { return l.until <= now; });
}

void Renderer::RenderCameraInto(Camera* camera, RenderTexture* target) {
  if (!camera) return;
  // The counts go to a local record and are discarded, so lastFrame() keeps describing the regular
  // frame. Particles are not stepped and debug lines do not expire here either.
  FrameRecord rec;
  DrawCamera(camera, target, false, rec);
  for (auto& o : camera->cameraStack)
    if (o && o->isActiveAndEnabled()) DrawCamera(o.get(), target, true, rec);
}

std::shared_ptr<RenderTexture> Renderer::RenderCameraToTexture(Camera* camera, int width, int height) {
  // The texture is returned even for a null camera; nothing is drawn into it then.
  auto rt = std::make_shared<RenderTexture>(width, height);
  RenderCameraInto(camera, rt.get());
  return rt;
}

// Fills one CameraDraw and submits it. The order matters: the sun decides the shadow box, the box
// and the view decide what is collected, and the model lists are lent to the draw until the
// backend is done, then handed back to their slots.
void Renderer::DrawCamera(Camera* cam, RenderTexture* target, bool overlay, FrameRecord& rec) {
  ++rec.cameras;
  CameraDraw d;
  d.target = target;
  d.targetWidth = target ? target->width() : width_;
  d.targetHeight = target ? target->height() : height_;
  const Rect vr = cam->rect;
  // The camera's rect is a fraction of the target: (0.5, 0, 0.5, 1) on 1280 by 720 becomes (640,
  // 0, 640, 720).
  d.viewport = Rect(vr.x * d.targetWidth, vr.y * d.targetHeight, vr.width * d.targetWidth, vr.height * d.targetHeight);
  // An overlay camera's own flags are ignored; clearing colour would wipe the image it is drawn
  // over.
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
  // A sun that is switched off falls back to the first enabled directional light in registration
  // order. Further directional lights add nothing to the draw.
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
      // The cosine of half the cone: an angle of 60 gives cos 30, about 0.87. Other lamps keep the
      // default below -1, which marks them as point lights.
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
    // The sphere runs from the camera to the end of the shadow distance: a reach of 50 gives
    // radius 25, centred 25 ahead. A nearer far plane shrinks it, so the same map covers less
    // ground more finely.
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
  const Frustum view(Matrix4x4(glm::mat4(d.projection) * glm::mat4(d.view)));
  Matrix4x4 lightVP;
  if (d.shadows) lightVP = LightViewProjection(d.sunDirection, d.shadowCenter, d.shadowRadius);
  // Cleared, not released, so each list keeps its storage while the batches stay at their slots.
  for (auto& b : batches_) b.models.clear();
  for (auto& b : casters_) b.models.clear();
  struct Sorted {
    float dist;
    DrawBatch batch;
  };
  std::vector<Sorted> transparent;
  Material* fallback = nullptr;
  static const Matrix4x4 kIdentity;
  const Vector3 camForward = cam->transform()->forward();
  const float nearPlane = cam->nearClipPlane;
  // Seen pixels sample the map a little off themselves (the normal offset, the soft filter's texels).
  const float shadowMargin = d.shadows ? 8.f * d.shadowRadius / float(d.shadowResolution) : 0.f;
  // One mesh into this camera's lists, culled against the camera and the shadow camera.
  // Whether a caster's shadow may fall on something the camera sees.
  auto mayShade = [&](const Sphere& bound) {
    // Both tests have to pass: the caster is in the map's box, and its shadow can reach the view.
    // The margin is four texels of the map; radius 25 at 2048 gives about 0.1, so casters just
    // outside are not lost where the filter samples.
    return InShadowBox(lightVP, bound, d.shadowRadius) &&
           view.SeesSwept({bound.center, bound.radius + shadowMargin}, d.sunDirection);
  };
  // `known`, when given, holds the two tests of `bound` done already: seen, and may shade.
  auto collect = [&](Mesh* mesh, Material* mat, const Matrix4x4& model, const Sphere& bound, bool mirrored,
                     bool castShadows, bool receiveShadows, RenderComponent* r, GameObject* go,
                     const std::pair<bool, bool>* known = nullptr) {
    const bool transparentMat = mat->shader() == ShaderKind::Transparent;
    // Done before the view test, since a mesh off screen can still throw a shadow into the
    // picture. Transparent materials cast none.
    if (d.shadows && castShadows && !transparentMat) {
      if (known ? known->second : mayShade(bound)) {
        // The shadow camera clamps depth rather than clipping, so no caster is ever cut open.
        const CasterKey key{mesh, FacesToCull(*mesh, mirrored, false)};
        // Merged parts come without a component that could remember a slot, so they are looked up
        // each time.
        const uint32_t slot = r ? CasterSlot(r, key) : PartCasterSlot(key);
        casters_[slot].models.push_back(model);
      } else {
        ++rec.shadowCulled;
      }
    }
    if (!(known ? known->first : view.Sees(bound))) {
      ++rec.culled;
      return;
    }
    ++rec.meshesDrawn;
    // Through glass the far side of a solid shows: only opaque solids leave faces out.
    const bool nearPlaneCuts = Vector3::Dot(bound.center - d.cameraPosition, camForward) - nearPlane < bound.radius;
    // With the near plane at 0.3, a sphere of radius 2 whose centre is 2 ahead gives 1.7 < 2, so
    // the mesh may be cut open and both sides are drawn.
    const FaceCull cull = transparentMat ? FaceCull::None : FacesToCull(*mesh, mirrored, nearPlaneCuts);
    if (recordDraws) {
      DrawRecord dr;
      dr.object = go ? go->name() : std::string("Merged");
      dr.mesh = mesh->name();
      dr.material = mat->name();
      dr.shader = ShaderName(mat->shader());
      dr.cameraId = cam->GetInstanceID();
      dr.color = mat->color();
      dr.cull = cull;
      rec.draws.push_back(std::move(dr));
    }
    if (transparentMat) {
      // One batch per copy, since blending needs strict back-to-front order across meshes. The
      // distance is taken from the model's origin, not from its bounds.
      transparent.push_back({Vector3::Distance(model.GetPosition(), d.cameraPosition),
                             {mesh, mat, {model}, receiveShadows, FaceCull::None}});
      return;
    }
    // The culled side is part of the key, so a solid that reaches the near plane moves to another
    // batch while its siblings stay.
    const BatchKey key{mesh, mat, receiveShadows, cull};
    batches_[r ? BatchSlot(r, key) : PartSlot(key)].models.push_back(model);
  };
  // Needed again because RenderCameraInto gets here without RenderScene, and components may have
  // unregistered since the last walk.
  CompactRenderers();
  for (size_t slot = 0; slot < renderers_.size(); ++slot) {
    RenderComponent* r = renderers_[slot];
    if (!r) continue;
    // A mesh that stood still since it was last looked at is culled on what was worked out then.
    CullRecord& known = cullRecords_[slot];
    std::pair<bool, bool> tested;
    bool knownHeld = false;
    // The record holds only if no mesh filter has changed since, the pose version is the same and
    // the mesh's box is equal. known.mesh is read last, after the tests before it have passed.
    if (known.transform && known.meshChanges == MeshFilter::meshChanges() &&
        known.pose == known.transform->poseVersion() && SameBounds(known.bounds, known.mesh->CullingBounds())) {
      const Sphere bound{known.center, known.radius};
      tested = {view.Sees(bound), d.shadows && mayShade(bound)};
      knownHeld = true;
      // Skipped only when neither visible nor able to shade. An unseen mesh whose shadow may show
      // goes the full way round.
      if (!tested.first && !tested.second) {
        ++rec.culled;
        if (d.shadows && known.castsShadows) ++rec.shadowCulled;
        continue;
      }
    }
    if (!r->ShouldDraw()) continue;
    GameObject* go = r->gameObject();
    if (!cam->cullingMask.Contains(go->layer())) continue;
    // `continue` here moves on to the next renderer; only the mesh case breaks out to the code
    // below the switch.
    switch (r->renderKind()) {
      case RenderKind::Line: {
        auto* line = static_cast<LineRenderer*>(r);
        ImmediateDraw im;
        im.material = line->firstMaterial();
        BuildLine(*line, d.cameraPosition, im);
        ++rec.lineRenderers;
        rec.linePoints += line->positionCount();
        if (!im.vertices.empty()) d.immediate.push_back(std::move(im));
        continue;
      }
      case RenderKind::Particles: {
        auto* ps = static_cast<ParticleSystem*>(r);
        ImmediateDraw im;
        im.material = ps->firstMaterial();
        // Particles still test depth in the lists of others but write none, so one quad does not
        // cut out those drawn later behind it.
        im.depthWrite = false;
        BuildParticles(*ps, camRight, camUp, im);
        ++rec.particleSystems;
        rec.particles += ps->particleCount();
        if (!im.vertices.empty()) d.immediate.push_back(std::move(im));
        continue;
      }
      case RenderKind::Text: {
        auto* tm = static_cast<TextMesh*>(r);
        ImmediateDraw im;
        BuildText(*tm, im);
        rec.texts.push_back(tm->text);
        if (!im.vertices.empty()) d.immediate.push_back(std::move(im));
        continue;
      }
      case RenderKind::Mesh:
        break;
    }
    if (r->mergeGroup_ >= 0) continue;  // drawn with its group
    MeshFilter* mf = r->filter();
    Mesh* mesh = mf ? mf->meshPtr() : nullptr;
    if (!mesh) continue;
    Material* mat = r->firstMaterial();
    if (!mat) mat = fallback ? fallback : (fallback = DefaultMaterial().get());
    const Transform* t = go->transform();
    const Matrix4x4& model = t->localToWorldMatrix();
    const Bounds& local = mesh->CullingBounds();
    // The tests above used the old sphere, so clearing knownHeld makes collect test the new one.
    // The sphere is kept in world space, which is why a new pose means working it out again.
    if (!knownHeld || known.mesh != mesh) {
      const Sphere s = WorldSphere(local, model);
      known = {t, mesh, t->poseVersion(), 0, local, s.center, s.radius, Mirrors(model), false};
      knownHeld = false;
    }
    // The counter is shared by all mesh filters: one change anywhere sends each record through the
    // full path once, where it is stamped anew.
    known.meshChanges = MeshFilter::meshChanges();
    // The shadow is left out (not tested) on a quick cull only while the renderer casts it.
    known.castsShadows = r->castShadows && mat->shader() != ShaderKind::Transparent;
    collect(mesh, mat, model, {known.center, known.radius}, known.mirrored, r->castShadows, r->receiveShadows, r, go,
            knownHeld ? &tested : nullptr);
  }
  // Merged vertices are already in world space, hence the identity model. Null for the component
  // and object sends the parts through PartSlot and PartCasterSlot and records them as "Merged".
  for (auto& group : mergeGroups_)
    for (const auto& part : group->Refresh()) {
      Material* mat = part.material ? part.material.get() : (fallback ? fallback : DefaultMaterial().get());
      if (!part.mesh->vertices.empty())
        collect(part.mesh.get(), mat, kIdentity, WorldSphere(part.mesh->CullingBounds(), kIdentity), false,
                part.castShadows, part.receiveShadows, nullptr, nullptr);
    }
  // Slots stay from frame to frame; the camera's list takes only this frame's non-empty ones.
  for (auto& b : batches_)
    if (!b.models.empty()) d.opaque.push_back({b.mesh, b.material, {}, b.receiveShadows, b.cull});
  // The loop above left the model lists alone, so the same slots are non-empty in the same order
  // here, and the nth one belongs to the nth opaque entry. Swapping avoids copying the matrices.
  size_t next = 0;
  for (auto& b : batches_)
    if (!b.models.empty()) d.opaque[next++].models.swap(b.models);
  for (auto& b : casters_)
    if (!b.models.empty()) d.shadowCasters.push_back({b.mesh, b.material, {}, true, b.cull});
  next = 0;
  for (auto& b : casters_)
    if (!b.models.empty()) d.shadowCasters[next++].models.swap(b.models);
  // Farthest first, so nearer glass blends over what lies behind it; equal distances keep the
  // order they were collected in.
  std::stable_sort(transparent.begin(), transparent.end(),
                   [](const Sorted& a, const Sorted& b) { return a.dist > b.dist; });
  for (auto& t : transparent) d.transparent.push_back(std::move(t.batch));
  for (auto& l : debugLines_) {
    // Two vertices per line; the uv is unused and left at its default.
    d.debugLines.push_back({l.a, {}, l.color});
    d.debugLines.push_back({l.b, {}, l.color});
  }
  rec.debugLines = int(debugLines_.size());
  if (d.shadows) {
    ++rec.shadowMaps;
    for (auto& b : d.shadowCasters) rec.shadowCasters += int(b.models.size());
  }

  // Worked out from the lists, not taken from the backend, so headless and GL frames agree. A
  // batch of 40 copies counts 1 when instanced and 40 otherwise; shadow map draws are not
  // included.
  int calls = 0;
  for (auto& b : d.opaque) calls += (instancing && b.material->enableInstancing) ? 1 : int(b.models.size());
  calls += int(d.transparent.size() + d.immediate.size()) + (d.debugLines.empty() ? 0 : 1);
  rec.drawCalls += calls;

  if (backend_->hasGL()) {
    // Opaque nearest first, so pixels behind nearer ones fail the depth test before they are
    // shaded; the batches go back to slot order afterwards, keeping their storage.
    const std::vector<uint32_t> order = OrderFrontToBack(d.opaque, d.cameraPosition, camForward, sortKeys_, sorted_);
    backend_->DrawCamera(d);
    // Undoes the sorting: with the order 2, 0, 1 the first sorted batch returns to place 2. The
    // hand-back below walks the slots in their own order and would miss its matches otherwise.
    std::vector<DrawBatch> slotOrder(d.opaque.size());
    for (size_t i = 0; i < order.size(); ++i) slotOrder[order[i]] = std::move(d.opaque[i]);
    d.opaque.swap(slotOrder);
    if (target) target->drawnOnGPU_ = true;
  } else if (d.clearColor) {
    // Headless: the target shows the clear colour, so read-back and previews still work.
    if (target)
      std::fill(target->cpuPixels().begin(), target->cpuPixels().end(), Color32(d.background));
    else
      lastScreenClear_ = d.background;
  }
  // The model lists go back to their slots, keeping their storage for the next frame.
  next = 0;
  // Both lists are walked in step. A slot that was not drawn is empty too, but its key differs
  // from that of the next entry, so it is passed over; keys are unique, so a match is the very
  // slot the list came from.
  for (auto& b : batches_)
    if (b.models.empty() && next < d.opaque.size() && d.opaque[next].mesh == b.mesh &&
        d.opaque[next].material == b.material && d.opaque[next].receiveShadows == b.receiveShadows &&
        d.opaque[next].cull == b.cull)
      b.models.swap(d.opaque[next++].models);
  next = 0;
  for (auto& b : casters_)
    if (b.models.empty() && next < d.shadowCasters.size() && d.shadowCasters[next].mesh == b.mesh &&
        d.shadowCasters[next].cull == b.cull)
      b.models.swap(d.shadowCasters[next++].models);
  // Dropped when slots far outnumber what is drawn: 1200 slots with 100 opaque batches exceed 8 *
  // 101 = 808 and go, with 200 batches the limit is 1608 and they stay. This comes last, once the
  // lists are no longer in use.
  if (batches_.size() + casters_.size() > 1024 && batches_.size() + casters_.size() > 8 * (d.opaque.size() + 1))
    ForgetBatches();
}

size_t Renderer::BatchKeyHash::operator()(const BatchKey& k) const noexcept {
  const size_t a = std::hash<const void*>()(k.mesh), b = std::hash<const void*>()(k.material);
  // The multiplier spreads the material's bits, so that mesh and material addresses close to each
  // other do not cancel out in the xor.
  return a ^ (b * 0x9e3779b97f4a7c15ull) ^ size_t(k.receiveShadows) ^ (size_t(k.cull) << 1);
}

size_t Renderer::CasterKeyHash::operator()(const CasterKey& k) const noexcept {
  return std::hash<const void*>()(k.mesh) ^ size_t(k.cull);
}

FaceCull FacesToCull(const Mesh& mesh, const Matrix4x4& model, bool nearPlaneCuts) {
  // For callers without a cached flag; DrawCamera uses the other overload and saves the
  // determinant.
  return FacesToCull(mesh, Mirrors(model), nearPlaneCuts);
}

FaceCull FacesToCull(const Mesh& mesh, bool mirrored, bool nearPlaneCuts) {
  // An open mesh shows its back faces, and a solid cut by the near plane shows its inside, so
  // neither may leave any out.
  if (!mesh.closed() || nearPlaneCuts) return FaceCull::None;
  return mirrored ? FaceCull::Front : FaceCull::Back;
}

uint32_t Renderer::BatchSlot(RenderComponent* r, const BatchKey& key) {
  // The remembered slot is only a hint. After ForgetBatches the index may be out of range or
  // belong to another batch, so the whole key is compared before it is used.
  if (r->batchSlot_ < batches_.size()) {
    const DrawBatch& b = batches_[r->batchSlot_];
    if (b.mesh == key.mesh && b.material == key.material && b.receiveShadows == key.receiveShadows &&
        b.cull == key.cull)
      return r->batchSlot_;
  }
  // The new index is the current size, so a fresh key has to be followed by exactly one push_back,
  // or the map and the list drift apart.
  auto [it, fresh] = batchSlots_.try_emplace(key, uint32_t(batches_.size()));
  if (fresh) batches_.push_back({key.mesh, key.material, {}, key.receiveShadows, key.cull});
  return r->batchSlot_ = it->second;
}

uint32_t Renderer::CasterSlot(RenderComponent* r, const CasterKey& key) {
  if (r->casterSlot_ < casters_.size() && casters_[r->casterSlot_].mesh == key.mesh &&
      casters_[r->casterSlot_].cull == key.cull)
    return r->casterSlot_;
  auto [it, fresh] = casterSlots_.try_emplace(key, uint32_t(casters_.size()));
  // The material stays null, so all copies of a mesh with the same culled side share one caster
  // batch, whatever they are made of.
  if (fresh) casters_.push_back({key.mesh, nullptr, {}, true, key.cull});
  return r->casterSlot_ = it->second;
}

uint32_t Renderer::PartSlot(const BatchKey& key) {
  // Uses the same map as BatchSlot, so a part and a renderer with equal keys share a batch.
  auto [it, fresh] = batchSlots_.try_emplace(key, uint32_t(batches_.size()));
  if (fresh) batches_.push_back({key.mesh, key.material, {}, key.receiveShadows, key.cull});
  return it->second;
}

uint32_t Renderer::PartCasterSlot(const CasterKey& key) {
  auto [it, fresh] = casterSlots_.try_emplace(key, uint32_t(casters_.size()));
  if (fresh) casters_.push_back({key.mesh, nullptr, {}, true, key.cull});
  return it->second;
}

void Renderer::ForgetBatches() {
  // Meshes and materials come and go; slots of ones no longer drawn are dropped now and then.
  batches_.clear();
  // The maps hold indices into the lists, so they are cleared together. The slots remembered by
  // components are not reset; BatchSlot and CasterSlot notice the mismatch.
  batchSlots_.clear();
  casters_.clear();
  casterSlots_.clear();
}

}  // namespace engine
