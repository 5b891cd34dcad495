#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/GL.h"

namespace engine {
class Camera;
class Light;
class Material;
}  // namespace engine

// The same cubes as the engine's frame, drawn with plain GL the simplest fast way: one instanced
// call into the sun's shadow map and one into the screen, back faces culled, with the engine's own
// programs, sky, light and shadow settings, so the picture matches and only the engine's work differs.
class RawLitCubes {
 public:
  RawLitCubes(const std::vector<engine::Matrix4x4>& models, const engine::Camera& camera, const engine::Light& sun,
              const engine::Material& material);
  ~RawLitCubes();
  void Draw(int width, int height, std::vector<engine::Color32>& pixels);

 private:
  GLsizei count_ = 0, indices_ = 0;
  GLuint mesh_ = 0, depth_ = 0, sky_ = 0;
  GLuint vao_ = 0, skyVao_ = 0, buffers_[3] = {};
  GLuint shadowFbo_ = 0, shadowTex_ = 0;
  int shadowSize_ = 0;
  bool shadows_ = false, skyClear_ = false;
  engine::Matrix4x4 vp_, lightVP_;
  engine::Color background_, horizon_;
};
