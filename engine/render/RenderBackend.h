#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Rect.h"
#include "engine/render/Renderer.h"

namespace engine {

struct CameraDraw;

// Where frames go: the null backend (headless, records only) or GL (window or offscreen).
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual bool hasGL() const { return false; }
  virtual void BeginFrame(int /*width*/, int /*height*/) {}
  // Presents the frame (swaps the window's buffers).
  virtual void EndFrame() {}
  // Draws one camera's list into `target` (null: the screen).
  virtual void DrawCamera(const CameraDraw& /*draw*/) {}
  virtual void DrawUI(const UIVertex* /*v*/, size_t /*count*/, Texture* /*texture*/, const Rect* /*clip*/,
                      int /*screenWidth*/, int /*screenHeight*/) {}
  // The last frame's pixels, bottom row first; empty when nothing real was drawn.
  virtual std::vector<Color32> ReadPixels(int /*width*/, int /*height*/) { return {}; }
};

}  // namespace engine
