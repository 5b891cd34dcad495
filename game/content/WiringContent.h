#pragma once

namespace game {

// The wire template ("miscs/wire") the scene's wire table draws its wires with.
void RegisterWiringContent();

}  // namespace game
