#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/DrawList.h"

namespace engine {

class Canvas;
class OverlayContext;

// Builds the frame's UI draw list after the cameras (in step 7): lays the canvases out, then
// collects quads canvas by canvas in sorting order. A drawing backend turns the list into
// pixels; headless, the list is what tests look at.
class UIRenderer final : public EngineSystem {
 public:
  // Made on first use; it draws in the renderer's overlay pass, after every camera.
  static UIRenderer* Current();

  // Lays out and collects now; returns the new list.
  const UIDrawList& BuildDrawList();
  const UIDrawList& drawList() const { return list_; }
  int framesBuilt() const { return framesBuilt_; }
  // Sends the list to the renderer, batched by texture and clip rectangle.
  static void Draw(const UIDrawList& list, OverlayContext& ctx);
  int lastDrawCalls() const { return lastDrawCalls_; }

 private:
  void Collect(Canvas* canvas);
  UIDrawList list_;
  int framesBuilt_ = 0;
  int lastDrawCalls_ = 0;
};

}  // namespace engine
