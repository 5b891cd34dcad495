#pragma once

#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class Canvas;

// Every canvas of the engine in creation order, kept as canvases are made and destroyed, so the UI
// finds its trees without walking every object of the scene each frame.
class CanvasRegistry final : public EngineSystem {
 public:
  // Made on first use.
  static CanvasRegistry& Current();
  static CanvasRegistry* Find();

  void Add(Canvas* c);
  void Remove(Canvas* c);
  const std::vector<Canvas*>& canvases() const { return canvases_; }

 private:
  std::vector<Canvas*> canvases_;
};

}  // namespace engine
