/*
 * Registers the wire template, a shadowless line of two points on the ConnectMode layer.
 */
#include "game/content/WiringContent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/logic/LineRendererInit.h"

namespace game {

void RegisterWiringContent() {
  engine::TemplateRegistry::Register("miscs/wire", [](engine::GameObject& root) {
    root.SetLayer(engine::LayerMask::NameToLayer("ConnectMode"));
    auto* line = root.AddComponent<engine::LineRenderer>();
    line->SetPositionCount(2);
    line->startWidth = line->endWidth = 0.5f;
    // World space lets the two ends follow different parts, whatever the position of the wire
    // object itself.
    line->useWorldSpace = true;
    line->castShadows = false;
    line->receiveShadows = false;
    root.AddComponent<LineRendererInit>();
  });
}

}  // namespace game
