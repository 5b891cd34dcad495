/*
 * Scales the yaw step by frame time; spinForce 3 gives 30 per second.
 */
#include "game/world/Spiner.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void Spiner::Update() { transform()->Rotate(engine::Vector3(0.f, spinForce * engine::Time::deltaTime() * 10.f, 0.f)); }

}  // namespace game
