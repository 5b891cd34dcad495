/*
 * Gives physics tests short helpers for building scenes on top of the shared test world.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/TestWorld.h"

namespace physics_test {

class PhysicsTest : public testing_support::TestWorld {
 protected:
  engine::GameObject* Box(const engine::Vector3& pos, const engine::Vector3& size, float mass = 0.0f,
                          const char* name = "box") {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    // With a mass of zero or less the object gets a collider but no Rigidbody, so Body() has none
    // to find on it.
    if (mass > 0) go->AddComponent<engine::Rigidbody>()->SetMass(mass);
    return go;
  }
  // The slab is 1 thick, so a top at 0 needs its centre at -0.5.
  engine::GameObject* Ground(float top = 0.0f) { return Box({0, top - 0.5f, 0}, {100, 1, 100}, 0.0f, "ground"); }
  engine::Rigidbody* Body(engine::GameObject* go) { return go->GetComponent<engine::Rigidbody>(); }
};

}  // namespace physics_test
