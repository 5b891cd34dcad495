/*
 * Holds plain pointers to the canvases of one engine, which it does not own; each canvas adds
 * itself when constructed and must remove itself when destroyed.
 */
#include "engine/ui/CanvasRegistry.h"

#include <algorithm>
#include <memory>

namespace engine {

CanvasRegistry& CanvasRegistry::Current() {
  Engine& e = Engine::Current();
  if (auto* r = e.GetSystem<CanvasRegistry>()) return *r;
  return *e.AddSystem(std::make_unique<CanvasRegistry>());
}

CanvasRegistry* CanvasRegistry::Find() {
  // Null without an engine or before the first Add.
  return Engine::HasCurrent() ? Engine::Current().GetSystem<CanvasRegistry>() : nullptr;
}

void CanvasRegistry::Add(Canvas* c) {
  if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}

void CanvasRegistry::Remove(Canvas* c) { std::erase(canvases_, c); }

}  // namespace engine
