#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

// Draws frames with OpenGL 3.3 core into the current context (a window or an offscreen surface).
// The sources of the engine's programs, for a benchmark's plain GL side that must shade exactly as
// the engine does.
struct EngineShaderSources {
  const char* meshVertex;
  const char* meshFragment;
  const char* depthFragment;
  const char* skyVertex;
  const char* skyFragment;
};
EngineShaderSources GetEngineShaderSources();

class GLBackend : public RenderBackend {
 public:
  // `swap` presents the frame; the context must be current for the backend's whole life.
  explicit GLBackend(std::function<void()> swap);
  ~GLBackend() override;

  bool ok() const { return ok_; }
  bool hasGL() const override { return ok_; }
  void BeginFrame(int width, int height) override;
  void EndFrame() override;
  int DrawCamera(CameraDraw& draw) override;
  void DrawUI(const UIVertex* v, size_t count, Texture* texture, const Rect* clip, int screenWidth,
              int screenHeight) override;
  std::vector<Color32> ReadPixels(int width, int height) override;

  // Keep a copy of each finished frame before it is presented (for screenshots; costs a read-back).
  bool captureFrames = false;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::function<void()> swap_;
  bool ok_ = false;
  int width_ = 0, height_ = 0;
  std::vector<Color32> captured_;
};

}  // namespace engine
