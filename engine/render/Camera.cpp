/*
 * Registers each camera with the renderer and converts points between world, viewport (0 to 1
 * across the camera's rectangle) and screen pixels. The conversions share pixelRect, which
 * supplies size and aspect, and the view matrix taken from the transform. Along the way z holds
 * the distance in front of the camera, so a converted point can be converted back.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

Camera::Camera() {
  if (Engine::HasCurrent()) Renderer::Current().Register(this);
}

Camera::Camera(const Camera& other)
    : Behaviour(other),
      fieldOfView(other.fieldOfView),
      nearClipPlane(other.nearClipPlane),
      farClipPlane(other.farClipPlane),
      orthographic(other.orthographic),
      orthographicSize(other.orthographicSize),
      clearFlags(other.clearFlags),
      backgroundColor(other.backgroundColor),
      depth(other.depth),
      cullingMask(other.cullingMask),
      rect(other.rect),
      renderType(other.renderType),
      cameraStack(other.cameraStack),
      renderPostProcessing(other.renderPostProcessing),
      target_(other.target_) {
  // A copy is a separate camera and must register itself. It shares the original's render target.
  if (Engine::HasCurrent()) Renderer::Current().Register(this);
}

Camera::~Camera() {
  // Find may return null, so a camera can be destroyed when there is no renderer left to
  // unregister from.
  if (auto* r = Renderer::Find()) r->Unregister(this);
}

Camera* Camera::main() {
  auto* r = Renderer::Find();
  if (!r) return nullptr;
  for (auto* c : r->cameras())
    if (c->isActiveAndEnabled() && !c->IsPendingDestroy() && c->CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  if (auto* r = Renderer::Find())
    for (auto* c : r->cameras())
      if (c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

int Camera::pixelWidth() const { return std::max(1, int(pixelRect().width)); }
int Camera::pixelHeight() const { return std::max(1, int(pixelRect().height)); }

Rect Camera::pixelRect() const {
  float w, h;
  // The target's size wins over the screen's, and 1280 by 720 stands in when there is neither. The
  // rect is a fraction of that size: x 0.5 and width 0.5 give a left edge at 640 and a width of
  // 640.
  if (target_) {
    w = float(target_->width());
    h = float(target_->height());
  } else if (auto* r = Renderer::Find()) {
    w = float(r->screenWidth());
    h = float(r->screenHeight());
  } else {
    w = 1280.f;
    h = 720.f;
  }
  return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::aspect() const {
  const Rect p = pixelRect();
  return p.height > 0 ? p.width / p.height : 1.f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform* t = transform();
  if (!t) return Matrix4x4::identity;
  // The scale is fixed at one, so scaling the camera's object does not distort the view.
  return Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
  if (orthographic) {
    // orthographicSize is half the visible height: size 5 with aspect 2 shows 10 units to each
    // side and 5 up and down.
    const float h = orthographicSize, w = h * aspect();
    return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspectiveLH_NO(fieldOfView * Mathf::Deg2Rad, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Vector3 c = worldToCameraMatrix().MultiplyPoint3x4(world);
  const Vector4 clip = projectionMatrix() * glm::vec4(c, 1.f);
  // In perspective, w is 0 for a point in the camera's own plane; the tiny substitute avoids
  // dividing by zero.
  const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, c.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
  const Rect p = pixelRect();
  return {(s.x - p.x) / p.width, (s.y - p.y) / p.height, s.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
  const Rect p = pixelRect();
  return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
  const float nx = v.x * 2.f - 1.f, ny = v.y * 2.f - 1.f;
  float cx, cy;
  if (orthographic) {
    cx = nx * orthographicSize * aspect();
    cy = ny * orthographicSize;
  } else {
    const float t = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // The visible area grows with distance. With a field of view of 90, aspect 2 and v = (0.75,
    // 0.5, 10), nx is 0.5 and t is 1, so cx is 10 and cy is 0.
    cx = nx * t * aspect() * v.z;
    cy = ny * t * v.z;
  }
  return worldToCameraMatrix().inverse().MultiplyPoint3x4({cx, cy, v.z});
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(const Vector3& v) const {
  // Two points at the same viewport position, one unit of depth apart, give the direction. The ray
  // starts on the near plane, not at the camera.
  const Vector3 a = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
  const Vector3 b = ViewportToWorldPoint({v.x, v.y, nearClipPlane + 1.f});
  return Ray(a, b - a);
}

Ray Camera::ScreenPointToRay(const Vector3& s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

void Camera::Render() {
  if (!Engine::HasCurrent()) return;
  auto& r = Renderer::Current();
  // The target is made at screen size on the first call and kept, so later calls draw into the
  // same texture.
  if (!target_) target_ = std::make_shared<RenderTexture>(r.screenWidth(), r.screenHeight());
  r.RenderCameraInto(this, target_.get());
}

}  // namespace engine
