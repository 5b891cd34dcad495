/*
 * Holds the points and the look of a line, and reports itself as the Line kind to whatever draws
 * render components. The point count is set first and the points are then filled in by index, or
 * the whole list is replaced at once.
 */
#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

enum class LineTextureMode { Stretch, Tile };

// A strip of camera-facing quads through its positions (wires, ropes, laser beams).
class LineRenderer : public RenderComponent {
  TINKER_COMPONENT(LineRenderer)
 public:
  RenderKind renderKind() const override { return RenderKind::Line; }
  int positionCount() const { return int(positions_.size()); }
  // Negative counts become 0. Growing keeps the existing points, and shrinking drops those at the
  // end.
  void SetPositionCount(int n) { positions_.resize(size_t(std::max(0, n))); }
  // An index outside the current count is ignored; it does not lengthen the line.
  void SetPosition(int index, const Vector3& p) {
    if (index >= 0 && index < positionCount()) positions_[size_t(index)] = p;
  }
  Vector3 GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[size_t(index)] : Vector3();
  }
  void SetPositions(const std::vector<Vector3>& p) { positions_ = p; }
  const std::vector<Vector3>& positions() const { return positions_; }
  // The positions in world space (transformed when useWorldSpace is off).
  std::vector<Vector3> WorldPositions() const;

  float startWidth = 0.1f;
  float endWidth = 0.1f;
  float widthMultiplier = 1.f;
  Color startColor = Color::white;
  Color endColor = Color::white;
  bool useWorldSpace = true;
  bool loop = false;
  LineTextureMode textureMode = LineTextureMode::Stretch;

 private:
  std::vector<Vector3> positions_;
};

}  // namespace engine
