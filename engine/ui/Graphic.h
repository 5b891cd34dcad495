#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class UIShader { Default, Gradient, HueGradient };

// Named properties for the few UI shaders: a two-colour bar from "_DarkColor" (left) to
// "_Color" (right), and a bar of every hue; both fade with "_Alpha".
struct UIMaterial {
  UIShader shader = UIShader::Default;
  std::map<std::string, Color> colors;
  std::map<std::string, float> floats;

  void SetColor(const std::string& name, const Color& c) { colors[name] = c; }
  Color GetColor(const std::string& name) const;
  void SetFloat(const std::string& name, float v) { floats[name] = v; }
  float GetFloat(const std::string& name, float fallback = 0.f) const;
  bool HasProperty(const std::string& name) const { return colors.count(name) || floats.count(name); }
};

// Where a graphic writes its quads this frame.
struct UIDrawContext {
  UIDrawList* list = nullptr;
  float alpha = 1.f;
  bool clipped = false;
  Rect clip;
  int canvasOrder = 0;
  // Screen pixels per canvas unit, so text is baked at the size it appears.
  float pixelScale = 1.f;
  double time = 0.0;
  // World to screen for the canvas being drawn.
  CanvasProjection projection;
  // Screen corners of a local quad of `t`; false when a corner lies behind the camera.
  bool QuadToScreen(const Transform* t, const Vector2 local[4], Vector2 out[4]) const;
};

// Something drawn on a canvas: a colour, a material, whether it catches the pointer.
class Graphic : public Behaviour, public ILayoutElement {
  TINKER_ABSTRACT_COMPONENT(Graphic)
 public:
  Color color() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  bool raycastTarget = true;
  std::shared_ptr<UIMaterial> material;
  // Multiplied over `color` by selectables, so their tint never overwrites a colour set by code.
  Color tint{1.f, 1.f, 1.f, 1.f};

  RectTransform* rectTransform() const;
  void Awake() override;
  // Appends this graphic's quads.
  virtual void Populate(UIDrawContext& ctx) = 0;

 protected:
  // A quad from a local rectangle (relative to the pivot) with texture coordinates.
  void AddQuad(UIDrawContext& ctx, const Vector2 local[4], const Vector2 uv[4], const Color colors[4],
               const std::shared_ptr<Texture>& texture, UIQuadKind kind = UIQuadKind::Image,
               char32_t character = 0) const;
  void AddRect(UIDrawContext& ctx, const Rect& local, const Rect& uv, const Color& c,
               const std::shared_ptr<Texture>& texture, UIQuadKind kind = UIQuadKind::Image) const;
  // The final colour: colour × tint × the groups' alpha.
  Color FinalColor(const UIDrawContext& ctx, const Color& base) const;

  Color color_{1.f, 1.f, 1.f, 1.f};
};

}  // namespace engine
