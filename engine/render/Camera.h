#pragma once

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/render/Ray.h"
#include "engine/render/Rect.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
enum class CameraRenderType { Base, Overlay };

// Looks along its transform's forward (+Z). Screen points are pixels from the bottom left with z the
// distance in front of the camera; viewport points run 0..1.
class Camera : public Behaviour {
  TINKER_COMPONENT(Camera)
 public:
  Camera();
  Camera(const Camera& other);
  ~Camera() override;

  // The first enabled camera tagged "MainCamera"; null when there is none.
  static Camera* main();
  static std::vector<Camera*> allCameras();

  float fieldOfView = 60.f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.f;
  bool orthographic = false;
  float orthographicSize = 5.f;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor = Color(0.19f, 0.30f, 0.47f, 1.f);
  float depth = 0.f;
  LayerMask cullingMask;
  Rect rect = Rect(0, 0, 1, 1);  // normalised viewport
  CameraRenderType renderType = CameraRenderType::Base;
  // Overlay cameras drawn after this one, into the same target, over its depth-cleared image.
  std::vector<Ref<Camera>> cameraStack;
  // Post-processing switch of the per-camera render data; the graphics settings decide what it does.
  bool renderPostProcessing = true;

  std::shared_ptr<RenderTexture> targetTexture() const { return target_; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> t) { target_ = std::move(t); }

  int pixelWidth() const;
  int pixelHeight() const;
  Rect pixelRect() const;
  float aspect() const;

  Matrix4x4 worldToCameraMatrix() const;
  // Left-handed clip space, depth -1 (near) .. 1 (far), as GL draws it.
  Matrix4x4 projectionMatrix() const;

  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  // Works on a disabled camera too: only the transform and lens are used.
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  Ray ScreenPointToRay(const Vector3& screen) const;
  Ray ViewportPointToRay(const Vector3& viewport) const;

  // Draws this camera now into its target texture (or a fresh one of the screen's size).
  void Render();

 private:
  std::shared_ptr<RenderTexture> target_;
};

}  // namespace engine
