#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// The root of a UI tree. A root canvas covers the screen; its scale follows the reference
// resolution like a canvas scaler would. Nested canvases only mark a subtree.
class Canvas final : public Behaviour {
  TINKER_COMPONENT(Canvas)
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  // Camera-space canvases lie on the screen plane like overlays; they are drawn after the cameras too.
  float planeDistance = 100.f;
  int sortingOrder = 0;

  ScaleMode scaleMode = ScaleMode::ConstantPixelSize;
  Vector2 referenceResolution{800.f, 600.f};
  // 0 matches the width, 1 the height, blended in log space between them.
  float matchWidthOrHeight = 0.f;
  float constantScaleFactor = 1.f;

  // Pixels per canvas unit at the current screen size.
  float scaleFactor() const;
  bool isRootCanvas() const;
  Canvas* rootCanvas();

  void Awake() override;
  // Puts the root canvas over the screen (size, position, scale).
  void UpdateRootRect();

  // Lays out every canvas now (sizes, layout groups, fitters), as the frame would before drawing.
  static void ForceUpdateCanvases();
  // Root canvases of active objects, lowest sorting order first (creation order among equals).
  static std::vector<Canvas*> RootCanvases();
};

// Fades and locks a subtree: alpha multiplies down the tree; either flag off in any ancestor
// group wins.
class CanvasGroup final : public Component {
  TINKER_COMPONENT(CanvasGroup)
 public:
  float alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = a < 0.f ? 0.f : (a > 1.f ? 1.f : a); }
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

 private:
  float alpha_ = 1.f;
};

}  // namespace engine
