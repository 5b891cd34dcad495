#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class UIQuadKind { Image, Glyph, Caret, Selection };

// One textured quad in screen pixels (origin lower-left), corners counter-clockwise from the
// lower-left; a triangle is a quad whose last two corners coincide.
struct UIQuad {
  Vector2 pos[4];
  Vector2 uv[4];
  Color color[4];
  std::shared_ptr<Texture> texture;  // null: plain colour
  bool clipped = false;
  Rect clip;
  UIQuadKind kind = UIQuadKind::Image;
  int canvasOrder = 0;
  // The object that made it, for tests and debugging.
  int sourceId = 0;
  // Glyph quads keep their character.
  char32_t character = 0;
};

// What the UI draws in a frame, in drawing order (first is at the back).
struct UIDrawList {
  std::vector<UIQuad> quads;
  void Clear() { quads.clear(); }
  // Quads from the object with that instance id.
  std::vector<const UIQuad*> From(int sourceId) const;
  // The characters of the glyph quads of one object, in order.
  std::u32string GlyphsOf(int sourceId) const;
};

}  // namespace engine
