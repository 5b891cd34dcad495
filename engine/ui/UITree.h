#pragma once

#include <functional>

#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;
class Graphic;

// What the groups and masks above an element say about it.
struct UINodeState {
  float alpha = 1.f;
  bool blocksRaycasts = true;
  bool interactable = true;
  bool clipped = false;
  Rect clip;
  // False for a mask's own graphic when the mask hides it.
  bool drawGraphic = true;
};

// Visits the graphics under a canvas in drawing order (parents before children, siblings in order).
void WalkGraphics(Canvas* canvas, const std::function<void(Graphic&, const UINodeState&)>& visit);
// The state an object inherits from its groups and masks (its own included).
UINodeState StateOf(GameObject* go);

}  // namespace engine
