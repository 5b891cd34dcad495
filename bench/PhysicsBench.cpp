// Cost of one fixed step (0.02 s) for a 1,000-block machine and for 1,000 free boxes, and our step
// against raw Bullet stepping the same boxes with the same sub-steps.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using engine::Vector3;

// Lays out separate bodies in a 10 x 10 x 10 grid. It takes no world, so callers construct the
// Engine first.
void BuildBoxes(int n) {
  for (int i = 0; i < n; ++i) {
    auto* go = engine::GameObject::Create("box");
    // Cells are 1.5 apart, starting at height 1: i = 234 lands at (6, 4, 4.5).
    go->transform()->SetPosition({static_cast<float>(i % 10) * 1.5f, 1.0f + static_cast<float>(i / 100) * 1.5f,
                                  static_cast<float>((i / 10) % 10) * 1.5f});
    go->AddComponent<engine::BoxCollider>();
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->SetUseGravity(false);
    // Speeds cycle through 0, 0.1 and 0.2, so neighbours along x drift relative to one another.
    // The raw Bullet scene repeats this pattern and must change with it.
    rb->SetVelocity({0.1f * static_cast<float>(i % 3), 0, 0});
  }
}

// Bullet puts slow bodies to sleep and then skips most of their work. These boxes move slower than
// its default sleep threshold, so without waking them the loop would end up timing an idle world.
void KeepAwake() {
  for (engine::Rigidbody* b : engine::PhysicsWorld::Current().bodies()) b->WakeUp();
}

void BM_MachineOf1000Blocks(benchmark::State& state) {
  engine::Engine world;
  auto* ground = engine::GameObject::Create("ground");
  // One unit thick and centred at -0.5, so its top is at y = 0.
  ground->transform()->SetPosition({0, -0.5f, 0});
  ground->AddComponent<engine::BoxCollider>()->SetSize({100, 1, 100});
  // Resting on the ground on its bottom layer of blocks, so contacts are part of the cost.
  auto* root = engine::GameObject::Create("machine");
  root->transform()->SetPosition({0, 0.5f, 0});
  auto* rb = root->AddComponent<engine::Rigidbody>();
  rb->SetMass(1000);
  for (int i = 0; i < 1000; ++i) {
    auto* part = engine::GameObject::Create("block");
    part->transform()->SetParent(root->transform());
    part->transform()->SetLocalPosition(
        {static_cast<float>(i % 10), static_cast<float>(i / 100), static_cast<float>((i / 10) % 10)});
    part->AddComponent<engine::BoxCollider>();
  }
  // An untimed frame first, so that taking in the new objects isn't counted as stepping.
  world.Frame(0.02);
  for (auto _ : state) {
    KeepAwake();
    world.Frame(0.02);
  }
}
BENCHMARK(BM_MachineOf1000Blocks)->Unit(benchmark::kMillisecond);

void BM_1000FreeBoxes(benchmark::State& state) {
  engine::Engine world;
  BuildBoxes(1000);
  world.Frame(0.02);
  for (auto _ : state) {
    KeepAwake();
    world.Frame(0.02);
  }
}
BENCHMARK(BM_1000FreeBoxes)->Unit(benchmark::kMillisecond);

// The same boxes in a bare Bullet world, stepped with the same sub-steps.
void BM_1000FreeBoxesRawBullet(benchmark::State& state) {
  // The world keeps pointers to these four, so they are declared before it and destroyed after it.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, 0, 0));
  // Bullet's default is 10; more iterations cost more per step, so this has to match the engine's
  // setting for a fair comparison.
  world.getSolverInfo().m_numIterations = 20;
  // Bullet takes half extents, so this is a unit cube, and the 1.5 spacing leaves gaps of 0.5.
  btBoxShape shape(btVector3(0.5f, 0.5f, 0.5f));
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  btVector3 inertia;
  // Same shape and mass for every box, so one inertia serves them all.
  shape.calculateLocalInertia(1.0f, inertia);
  for (int i = 0; i < 1000; ++i) {
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &shape, inertia);
    info.m_startWorldTransform.setIdentity();
    info.m_startWorldTransform.setOrigin(btVector3(static_cast<float>(i % 10) * 1.5f,
                                                   1.0f + static_cast<float>(i / 100) * 1.5f,
                                                   static_cast<float>((i / 10) % 10) * 1.5f));
    bodies.push_back(std::make_unique<btRigidBody>(info));
    bodies.back()->setLinearVelocity(btVector3(0.1f * static_cast<float>(i % 3), 0, 0));
    world.addRigidBody(bodies.back().get());
  }
  // Read from a default-constructed PhysicsWorld, so the baseline follows the engine if its
  // sub-step count changes.
  const int sub = engine::PhysicsWorld().subSteps();
  for (auto _ : state) {
    for (auto& b : bodies) b->activate(true);
    // A maximum of 0 sub-steps makes Bullet advance by exactly the time passed, without its own
    // accumulator. With 4 sub-steps that is 0.005 s a call, 0.02 s in all.
    for (int i = 0; i < sub; ++i)
      world.stepSimulation(0.02f / static_cast<float>(sub), 0, 0.02f / static_cast<float>(sub));
  }
  // The vector is destroyed before the world, so the world has to let go of the bodies first.
  for (auto& b : bodies) world.removeRigidBody(b.get());
}
BENCHMARK(BM_1000FreeBoxesRawBullet)->Unit(benchmark::kMillisecond);

// Both in one run, so the ratio comes from the same machine state.
void BM_OurStepOverRawBullet(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  double ours = 0, raw = 0;
  for (auto _ : state) {
    // Building the worlds and both measurements run with the library's timer paused; the two sums
    // are taken by hand with steady_clock.
    state.PauseTiming();
    {
      // The inner scope destroys this world before the next is built, so only one engine lives at
      // a time.
      engine::Engine world;
      BuildBoxes(1000);
      world.Frame(0.02);
      const auto t0 = Clock::now();
      for (int i = 0; i < 20; ++i) world.Frame(0.02);
      ours += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    {
      // Built afresh instead of reused, so both sides step from the same starting state and not
      // from where the first twenty frames ended.
      engine::Engine world;
      BuildBoxes(1000);
      world.Frame(0.02);
      // Only Bullet's own stepping, on the very same Bullet world.
      auto& pw = engine::PhysicsWorld::Current();
      const int sub = pw.subSteps();
      const auto t0 = Clock::now();
      // The same 20 x 0.02 s of simulated time as above, but without the rest of the engine's
      // frame.
      for (int i = 0; i < 20; ++i)
        for (int k = 0; k < sub; ++k)
          pw.bt().stepSimulation(0.02f / static_cast<float>(sub), 0, 0.02f / static_cast<float>(sub));
      raw += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    state.ResumeTiming();
  }
  // A ratio of sums over all iterations: 3 s against 2 s gives 1.5, half as much again as Bullet
  // alone.
  state.counters["ours_over_raw"] = raw > 0 ? ours / raw : 0.0;
}
// The count is fixed because the library sees almost no elapsed time while paused and would
// otherwise keep raising the iterations.
BENCHMARK(BM_OurStepOverRawBullet)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
