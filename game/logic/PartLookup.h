#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {
class Component;
class GameObject;
class NetworkView;
class TextMesh;
}  // namespace engine

namespace game {

class Sync;

// Lookups shared by switchable parts and input devices.
struct PartLookup {
  // The number label of a part: the first text label on or under the first wire end on or under
  // the part's object.
  static engine::TextMesh* IndexText(const engine::GameObject& part);
  // The label text of a part's number: empty for -1 (none).
  static std::string IndexLabel(int index) { return index == -1 ? std::string() : std::to_string(index); }
  // Whether this copy decides for the part: offline or no view, a view of its own, or else the
  // master of the structure (the Sync on the object or its parents, looked up once into `sync`).
  static bool IsMaster(const engine::Component& part, engine::NetworkView* view, engine::Ref<Sync>& sync, bool& looked);
  // Neither the component nor its object is destroyed or on its way out.
  static bool Alive(const engine::Component* c);
  // A debug line: the object's name, one blank, the message.
  static void DebugLine(const engine::Component& part, const std::string& message);
};

}  // namespace game
