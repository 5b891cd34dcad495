#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace game {

class Connection;

// Every template path RegisterConstructionContent registers.
const std::vector<std::string>& ConstructionTemplatePaths();
// The glowing wire-end socket of a wireable part or bearing, as a child of `parent`.
Connection* AddWireEnd(engine::GameObject& parent, engine::GameObject* mainObject, const engine::Vector3& localPosition,
                       const engine::Color& glow);

// Layers, tags and the templates of the construction core: free Roots, parts, debris bricks.
void RegisterConstructionContent();
// The objects every game scene with building carries: the bricks pool and the ground.
void BuildConstructionSceneObjects();

}  // namespace game
