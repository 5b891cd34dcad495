#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Rect.h"
#include "engine/render/Renderer.h"

namespace engine {

class Mesh;
class Material;

// Many copies of one mesh with one material: drawn instanced when there is more than one.
struct DrawBatch {
  Mesh* mesh = nullptr;
  Material* material = nullptr;
  std::vector<Matrix4x4> models;
  bool receiveShadows = true;
  FaceCull cull = FaceCull::None;
};

// Vertices built on the CPU each frame (lines, particles, labels), in world space.
struct ImmediateVertex {
  Vector3 position;
  Vector2 uv;
  Color color;
};
struct ImmediateDraw {
  Material* material = nullptr;           // null: unlit vertex colour
  std::vector<ImmediateVertex> vertices;  // triangles
  bool depthWrite = true;
};

struct PointLightData {
  Vector3 position;
  Color color;
  float range;
  Vector3 direction;
  float spotCos = -2.f;  // below -1: a point light
};

// Everything one camera draws this frame.
struct CameraDraw {
  RenderTexture* target = nullptr;  // null: the screen
  int targetWidth = 0, targetHeight = 0;
  Rect viewport;
  bool clearColor = true;
  bool clearDepth = true;
  bool sky = false;
  Color background;  // with `sky`: the colour overhead
  Color skyHorizon;
  Matrix4x4 view, projection;
  Vector3 cameraPosition;
  bool hasSun = false;
  Vector3 sunDirection;  // the way the light travels
  Color sunColor;
  std::vector<PointLightData> lamps;
  Color ambient;
  bool fog = false;
  Color fogColor;
  float fogDensity = 0.f;
  // Shadows of the sun from one map covering a sphere ahead of the camera.
  bool shadows = false;
  bool softShadows = true;
  float shadowStrength = 1.f;
  int shadowResolution = 2048;
  Vector3 shadowCenter;
  float shadowRadius = 25.f;
  std::vector<DrawBatch> shadowCasters;  // one batch per mesh (the material does not matter)
  bool colorCorrection = false;
  bool bloom = false;
  bool instancing = true;
  std::vector<DrawBatch> opaque;
  std::vector<DrawBatch> transparent;  // back to front, one model each
  std::vector<ImmediateDraw> immediate;
  std::vector<ImmediateVertex> debugLines;  // pairs
};

// The sun's view of a sphere around `center`: an orthographic box just holding it (the shadow camera).
Matrix4x4 LightViewProjection(const Vector3& sunDir, const Vector3& center, float radius);

// Where frames go: the null backend (headless, records only) or GL (window or offscreen).
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual bool hasGL() const { return false; }
  virtual void BeginFrame(int /*width*/, int /*height*/) {}
  // Presents the frame (swaps the window's buffers).
  virtual void EndFrame() {}
  // Draws one camera's list; returns the GL draw calls made.
  virtual int DrawCamera(CameraDraw& /*draw*/) { return 0; }
  virtual void DrawUI(const UIVertex* /*v*/, size_t /*count*/, Texture* /*texture*/, const Rect* /*clip*/,
                      int /*screenWidth*/, int /*screenHeight*/) {}
  // The last frame's pixels, bottom row first; empty when nothing real was drawn.
  virtual std::vector<Color32> ReadPixels(int /*width*/, int /*height*/) { return {}; }
};

}  // namespace engine
