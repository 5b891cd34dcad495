#pragma once

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sprite (or a plain colour) filling the element's rectangle; sliced sprites keep their
// borders, filled ones show `fillAmount` of themselves.
class Image final : public Graphic {
  TINKER_COMPONENT(Image)
 public:
  std::shared_ptr<Sprite> sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Horizontal: 0 fills from the left, 1 from the right; vertical: 0 from the bottom, 1 from the top;
  // radial: 0 starts at the bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float v) { fillAmount_ = v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }
  bool preserveAspect = false;

  void Populate(UIDrawContext& ctx) override;
  float preferredWidth() const override;
  float preferredHeight() const override;

 private:
  void PopulateSliced(UIDrawContext& ctx, const Rect& r, const Color& c);
  void PopulateGradient(UIDrawContext& ctx, const Rect& r);
  void PopulateRadial(UIDrawContext& ctx, const Rect& r, const Rect& uv, const Color& c);
  float fillAmount_ = 1.f;
};

// Any texture, render textures included, with a chosen part of it.
class RawImage final : public Graphic {
  TINKER_COMPONENT(RawImage)
 public:
  std::shared_ptr<Texture> texture;
  Rect uvRect{0.f, 0.f, 1.f, 1.f};
  void Populate(UIDrawContext& ctx) override;
};

}  // namespace engine
