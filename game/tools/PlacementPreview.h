#pragma once

#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// The placement ghost of an item, made from its template's visible meshes: a root named after the
// ghost, a first child that turns with the item ("Cube") carrying the see-through meshes, and
// inside it the trigger boxes of the part's cells with the `Preview` that reports overlaps.
struct PlacementPreview {
  // Null when the template is unknown; the ghost starts hidden.
  static engine::GameObject* Build(const std::string& name, const std::string& prefabPath, engine::Transform* parent);
};

}  // namespace game
