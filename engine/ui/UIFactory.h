#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

// Builds the usual controls in code, with the values an editor would give them, for scenes
// and tests. Every element is parented without keeping its world position.
struct UIFactory {
  static Canvas* CreateCanvas(const std::string& name, int sortingOrder = 0,
                              Vector2 referenceResolution = Vector2(1280.f, 720.f));
  // A child with a RectTransform of that size at the parent's centre.
  static RectTransform* CreateElement(const std::string& name, Transform* parent, Vector2 size = Vector2(100.f, 100.f));
  // Fills its parent.
  static void Stretch(RectTransform* rt, float inset = 0.f);
  static Image* CreateImage(const std::string& name, Transform* parent, const Color& color,
                            Vector2 size = Vector2(100.f, 100.f), std::shared_ptr<Sprite> sprite = nullptr);
  static Text* CreateText(const std::string& name, Transform* parent, const std::string& text, int fontSize = 24,
                          Vector2 size = Vector2(200.f, 40.f), TextAnchor alignment = TextAnchor::MiddleCenter,
                          const Color& color = Color(0.1f, 0.1f, 0.12f, 1.f));
  static Button* CreateButton(const std::string& name, Transform* parent, const std::string& label,
                              Vector2 size = Vector2(160.f, 48.f),
                              const Color& color = Color(0.93f, 0.93f, 0.95f, 1.f));
  static Toggle* CreateToggle(const std::string& name, Transform* parent, const std::string& label,
                              Vector2 size = Vector2(200.f, 32.f));
  static Slider* CreateSlider(const std::string& name, Transform* parent, Vector2 size = Vector2(240.f, 24.f));
  static InputField* CreateInputField(const std::string& name, Transform* parent, const std::string& placeholderText,
                                      Vector2 size = Vector2(240.f, 40.f));
  static ScrollRect* CreateScrollView(const std::string& name, Transform* parent, Vector2 size = Vector2(300.f, 200.f));
  // The label inside a button or toggle.
  static Text* LabelOf(Component* control);
};

}  // namespace engine
