#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

// A part of a texture, with a nine-slice border (left, bottom, right, top) in texture pixels.
struct Sprite {
  std::shared_ptr<Texture2D> texture;
  Rect rect;
  Vector4 border{0.f, 0.f, 0.f, 0.f};
  float pixelsPerUnit = 100.f;
  std::string name;

  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Vector4& border = Vector4::zero,
                                        std::string name = "");
  // Generated shapes for panels and buttons where there is no art: a plain white square and a
  // rounded white box whose corners are nine-slice borders.
  static std::shared_ptr<Sprite> White();
  static std::shared_ptr<Sprite> RoundedBox(int radius = 12);
  static std::shared_ptr<Sprite> Circle(int size = 64);
  // Null (and a log line) when the file cannot be read.
  static std::shared_ptr<Sprite> Load(const std::string& path, const Vector4& border = Vector4::zero);
  bool hasBorder() const { return border.x > 0.f || border.y > 0.f || border.z > 0.f || border.w > 0.f; }
};

}  // namespace engine
