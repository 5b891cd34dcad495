#pragma once

namespace game {

// Layers, tags and the templates of the construction core: free Roots, parts, debris bricks.
void RegisterConstructionContent();
// The objects every game scene with building carries: the bricks pool and the ground.
void BuildConstructionSceneObjects();

}  // namespace game
