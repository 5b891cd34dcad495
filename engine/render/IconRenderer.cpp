/*
 * A small software rasteriser that works in two stages. The first collects the triangles of each
 * mesh under the root, lights them once per face in world space and stores them turned into view
 * space. The second measures their extent, scales them to fit the square and fills pixels against
 * a depth buffer. The whole list must exist before anything is drawn, because the scale and centre
 * come from all of it. Templates take the same path through a temporary object.
 */
#include "engine/render/IconRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/TemplateRegistry.h"

namespace engine {

namespace {

struct Triangle {
  Vector3 a, b, c;  // in view space: x right, y up, z away from the camera
  Color colour;
};

// Twice the signed area of the triangle a, b, (x, y), ignoring z: (0,0), (2,0) and (0,2) give 4.
// The sign tells on which side of the line a-b the point lies, and zero means on it.
float Edge(const Vector3& a, const Vector3& b, float x, float y) {
  return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

}  // namespace

std::shared_ptr<Texture2D> IconRenderer::Render(const GameObject& root, const View& view) {
  // Only the turn is undone, not a camera position: the picture is centred on the triangles'
  // bounds later, and depths are merely compared with each other.
  const Quaternion toView = Quaternion::Inverse(view.rotation);
  // The light is fixed relative to the camera and turned into world space, where the normals are,
  // so the shading keeps its direction in the picture whatever the view's rotation.
  const Vector3 light = (view.rotation * Vector3(-0.4f, 0.8f, -0.45f)).normalized();
  std::vector<Triangle> triangles;
  for (MeshFilter* filter : root.GetComponentsInChildren<MeshFilter>(true)) {
    const Mesh* mesh = filter->sharedMesh().get();
    auto* renderer = filter->GetComponent<MeshRenderer>();
    if (!mesh || !renderer || mesh->triangles.size() < 3) continue;
    // A colour callback replaces the material's "_Color"; with neither callback nor material the
    // faces are white. Emission is still read from the material in both cases.
    Color base = view.colourOf ? view.colourOf(*renderer) : Color::white;
    if (!view.colourOf)
      if (const Material* m = renderer->firstMaterial()) base = m->GetColor("_Color");
    Color glow(0.f, 0.f, 0.f, 0.f);
    if (const Material* m = renderer->firstMaterial(); m && m->HasProperty("_EmissionColor"))
      glow = m->GetColor("_EmissionColor");
    const Transform* t = filter->transform();
    for (size_t i = 0; i + 2 < mesh->triangles.size(); i += 3) {
      Vector3 w[3];
      for (int k = 0; k < 3; ++k) w[k] = t->TransformPoint(mesh->vertices[mesh->triangles[i + size_t(k)]]);
      Vector3 n = Vector3::Cross(w[1] - w[0], w[2] - w[0]);
      // A face with practically no area has no usable normal to normalise.
      if (n.magnitude() < 1e-9f) continue;
      n = n.normalized();
      // The absolute value lights both sides of a face alike, so winding does not matter.
      // Brightness runs from 0.55 edge-on to the light up to 1.
      const float lit = 0.55f + 0.45f * std::fabs(Vector3::Dot(n, light));
      // Half the glow is added after lighting and each channel is capped at 1: base 0.8, lit 0.55
      // and glow 0.4 give 0.44 + 0.2 = 0.64. Alpha is 1 whatever the material says, which sets
      // drawn pixels apart from the clear ground.
      Color c(std::min(base.r * lit + glow.r * 0.5f, 1.f), std::min(base.g * lit + glow.g * 0.5f, 1.f),
              std::min(base.b * lit + glow.b * 0.5f, 1.f), 1.f);
      triangles.push_back({toView * w[0], toView * w[1], toView * w[2], c});
    }
  }
  if (triangles.empty()) return nullptr;
  float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX;
  for (const Triangle& tr : triangles)
    for (const Vector3* p : {&tr.a, &tr.b, &tr.c}) {
      minX = std::min(minX, p->x), maxX = std::max(maxX, p->x);
      minY = std::min(minY, p->y), maxY = std::max(maxY, p->y);
    }
  const int size = std::max(view.size, 4);
  // The longer side fills 86% of the square: at size 64 that is about 55 pixels, with some 4.5
  // free at either end. The small floor keeps the division finite.
  const float scale = size * 0.86f / std::max({maxX - minX, maxY - minY, 1e-4f});
  const float cx = (minX + maxX) * 0.5f, cy = (minY + maxY) * 0.5f;
  std::vector<Color> pixels(size_t(size * size), Color(0.f, 0.f, 0.f, 0.f));
  std::vector<float> depth(pixels.size(), std::numeric_limits<float>::max());
  for (const Triangle& tr : triangles) {
    Vector3 p[3];
    const Vector3* src[3] = {&tr.a, &tr.b, &tr.c};
    for (int k = 0; k < 3; ++k)
      p[k] = Vector3(size * 0.5f + (src[k]->x - cx) * scale, size * 0.5f + (src[k]->y - cy) * scale, src[k]->z);
    const float area = Edge(p[0], p[1], p[2].x, p[2].y);
    // Seen edge-on the triangle covers no pixels, and the weights below divide by this area.
    if (std::fabs(area) < 1e-6f) continue;
    const int x0 = std::max(0, int(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
    const int x1 = std::min(size - 1, int(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
    const int y0 = std::max(0, int(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
    const int y1 = std::min(size - 1, int(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const float px = x + 0.5f, py = y + 0.5f;
        // Dividing by the signed area makes the weights positive inside for either winding, so
        // back faces are drawn too.
        const float w0 = Edge(p[1], p[2], px, py) / area, w1 = Edge(p[2], p[0], px, py) / area;
        const float w2 = 1.f - w0 - w1;
        if (w0 < 0.f || w1 < 0.f || w2 < 0.f) continue;
        const float z = w0 * p[0].z + w1 * p[1].z + w2 * p[2].z;
        const size_t at = size_t(y * size + x);
        // Smaller z is nearer. At equal depth the triangle drawn first keeps the pixel.
        if (z >= depth[at]) continue;
        depth[at] = z;
        pixels[at] = tr.colour;
      }
  }
  auto texture = std::make_shared<Texture2D>(size, size);
  texture->SetPixels(pixels);
  texture->Apply();
  return texture;
}

std::shared_ptr<Texture2D> IconRenderer::RenderTemplate(const std::string& path, const View& view) {
  if (!TemplateRegistry::Has(path)) return nullptr;
  // An inactive object is enough, since Render also asks for inactive mesh filters.
  GameObject* object = TemplateRegistry::BuildInactive(path);
  if (!object) return nullptr;
  auto texture = Render(*object, view);
  // Built only to be looked at: it never joins the scene's frames.
  Object::DestroyImmediate(object);
  return texture;
}

}  // namespace engine
