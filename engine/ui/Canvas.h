#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Rect.h"

namespace engine {

class Camera;
class RectTransform;
class Transform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// How a tree's world space meets the screen. Inactive for overlays, whose world x and y are
// already screen pixels; a camera-space canvas projects through its camera.
struct CanvasProjection {
  bool active = false;
  Matrix4x4 viewProjection;
  Rect pixelRect;
  // Screen pixels of a world point; false when it lies behind the camera.
  bool ToScreen(const Vector3& world, Vector2& out) const;
  // The screen rectangle that bounds four world corners (a quad's, a mask's).
  Rect ScreenBounds(const Vector3 corners[4]) const;
};

// The root of a UI tree. A root canvas covers the screen; its scale follows the reference
// resolution like a canvas scaler would. Nested canvases only mark a subtree.
class Canvas final : public Behaviour {
  TINKER_COMPONENT(Canvas)
 public:
  Canvas();
  Canvas(const Canvas& other);
  Canvas& operator=(const Canvas&) = delete;
  ~Canvas() override;

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  // A camera-space canvas stands `planeDistance` in front of this camera, filling its view, and is
  // drawn and hit through it; without a camera it behaves as an overlay.
  Ref<Camera> worldCamera;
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
  // The root canvas of the tree that holds `t`, or null outside any canvas.
  static Canvas* RootOf(const Transform* t);
  // The camera this root canvas is seen through: set only in camera space with a live camera.
  Camera* renderCamera() const;
  CanvasProjection projection() const;

  void Awake() override;
  // Puts the root canvas over the screen (size, position, scale).
  void UpdateRootRect();

  // Lays out every canvas now (sizes, layout groups, fitters), as the frame would before drawing.
  static void ForceUpdateCanvases();
  // Root canvases of active objects in drawing order: camera-space ones first, since overlays lie
  // over every camera's picture, then lowest sorting order first (creation order among equals).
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
