#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/DrawList.h"

namespace engine {

class Canvas;

// Builds the frame's UI draw list after the cameras (step 7): lays the canvases out, then
// collects quads canvas by canvas in sorting order. A drawing backend turns the list into
// pixels; headless, the list is what tests look at.
class UIRenderer final : public EngineSystem {
 public:
  static UIRenderer* current();

  void Render() override;
  // Lays out and collects now; returns the new list.
  const UIDrawList& BuildDrawList();
  const UIDrawList& drawList() const { return list_; }
  int framesBuilt() const { return framesBuilt_; }

 private:
  void Collect(Canvas* canvas);
  UIDrawList list_;
  int framesBuilt_ = 0;
};

}  // namespace engine
