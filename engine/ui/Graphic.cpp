/*
 * Turns the local rectangles of graphics into screen quads. AddRect expands a rectangle to four
 * corners; AddQuad projects them with the context and appends a quad carrying its clip, canvas
 * order and source object to the draw list.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

Color UIMaterial::GetColor(const std::string& name) const {
  auto it = colors.find(name);
  return it == colors.end() ? Color::white : it->second;
}

float UIMaterial::GetFloat(const std::string& name, float fallback) const {
  auto it = floats.find(name);
  return it == floats.end() ? fallback : it->second;
}

bool UIDrawContext::QuadToScreen(const Transform* t, const Vector2 local[4], Vector2 out[4]) const {
  const Matrix4x4& m = t->localToWorldMatrix();
  for (int i = 0; i < 4; ++i)
    if (!projection.ToScreen(m.MultiplyPoint3x4(Vector3(local[i].x, local[i].y, 0.f)), out[i])) return false;
  return true;
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

void Graphic::Awake() { EnsureRect(gameObject()); }

Color Graphic::FinalColor(const UIDrawContext& ctx, const Color& base) const {
  Color c = base * tint;
  // Group alpha fades only the alpha: 0.8 with a tint of 0.5 and a group of 0.5 ends at 0.2.
  c.a *= ctx.alpha;
  return c;
}

void Graphic::AddQuad(UIDrawContext& ctx, const Vector2 local[4], const Vector2 uv[4], const Color colors[4],
                      const std::shared_ptr<Texture>& texture, UIQuadKind kind, char32_t character) const {
  UIQuad q;
  if (!ctx.QuadToScreen(transform(), local, q.pos)) return;
  for (int i = 0; i < 4; ++i) {
    q.uv[i] = uv[i];
    q.color[i] = colors[i];
  }
  q.texture = texture;
  q.clipped = ctx.clipped;
  q.clip = ctx.clip;
  q.kind = kind;
  q.canvasOrder = ctx.canvasOrder;
  q.sourceId = gameObject()->GetInstanceID();
  q.character = character;
  ctx.list->quads.push_back(std::move(q));
}

void Graphic::AddRect(UIDrawContext& ctx, const Rect& r, const Rect& uv, const Color& c,
                      const std::shared_ptr<Texture>& texture, UIQuadKind kind) const {
  if (r.width == 0.f || r.height == 0.f) return;
  // Corners run bottom left, bottom right, top right, top left; the texture coordinates must
  // follow the same order to match.
  const Vector2 p[4] = {{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
  const Vector2 t[4] = {{uv.xMin(), uv.yMin()}, {uv.xMax(), uv.yMin()}, {uv.xMax(), uv.yMax()}, {uv.xMin(), uv.yMax()}};
  const Color cs[4] = {c, c, c, c};
  AddQuad(ctx, p, t, cs, texture, kind);
}

}  // namespace engine
