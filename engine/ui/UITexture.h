#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Pixels the UI draws from: RGBA8 rows bottom-up (row 0 is the lowest), or a texture the
// renderer already owns (`glTexture`), such as a render texture.
struct UITexture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  // Bumped whenever `rgba` changes so the drawing side uploads again.
  uint32_t version = 1;
  unsigned glTexture = 0;
  bool linearFilter = true;

  Color32 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color32 c);

  static std::shared_ptr<UITexture> Create(int width, int height, Color32 fill = Color32(255, 255, 255, 255));
  // Null (and a log line) when the file cannot be read.
  static std::shared_ptr<UITexture> LoadPng(const std::string& path);
};

// A part of a texture, with a nine-slice border (left, bottom, right, top) in texture pixels.
struct Sprite {
  std::shared_ptr<UITexture> texture;
  Rect rect;
  Vector4 border{0.f, 0.f, 0.f, 0.f};
  float pixelsPerUnit = 100.f;
  std::string name;

  static std::shared_ptr<Sprite> Create(std::shared_ptr<UITexture> texture, const Vector4& border = Vector4::zero,
                                        std::string name = "");
  // Generated shapes for panels and buttons where there is no art: a plain white square and a
  // rounded white box whose corners are nine-slice borders.
  static std::shared_ptr<Sprite> White();
  static std::shared_ptr<Sprite> RoundedBox(int radius = 12);
  static std::shared_ptr<Sprite> Circle(int size = 64);
  bool hasBorder() const { return border.x > 0.f || border.y > 0.f || border.z > 0.f || border.w > 0.f; }
};

}  // namespace engine
