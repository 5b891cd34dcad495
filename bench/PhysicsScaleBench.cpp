// Physics at scale, each figure against a baseline measured in the same run:
// - 1,000 awake boxes falling into stacks: the engine's fixed step over raw Bullet doing the same four
//   0.005 s sub-steps with plain box shapes;
// - one body of box colliders: what placing one more block adds to a step, for the 1,000th block over
//   the first.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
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

using Clock = std::chrono::steady_clock;
using engine::Vector3;

constexpr int kBoxes = 1000;
constexpr int kFrames = 25;

// Ten stacks of a hundred boxes each, dropped from a little above one another.
Vector3 StackedAt(int i) {
  return {static_cast<float>(i % 10) * 2.0f, 0.6f + static_cast<float>(i / 10) * 1.05f, 0.0f};
}

double SecondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

double EngineStacks() {
  engine::Engine world;
  auto* ground = engine::GameObject::Create("ground");
  ground->transform()->SetPosition({0, -0.5f, 0});
  ground->AddComponent<engine::BoxCollider>()->SetSize({100, 1, 100});
  for (int i = 0; i < kBoxes; ++i) {
    auto* go = engine::GameObject::Create("box");
    go->transform()->SetPosition(StackedAt(i));
    go->AddComponent<engine::BoxCollider>();
    go->AddComponent<engine::Rigidbody>();
  }
  world.Frame(0.02);
  auto& bodies = engine::PhysicsWorld::Current().bodies();
  const auto t0 = Clock::now();
  for (int f = 0; f < kFrames; ++f) {
    for (engine::Rigidbody* b : bodies) b->WakeUp();
    world.Frame(0.02);
  }
  return SecondsSince(t0);
}

// The same scene in a bare Bullet world with the engine's solver settings.
double RawStacks() {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  world.getSolverInfo().m_numIterations = 20;
  world.getSolverInfo().m_splitImpulse = 1;
  world.getSolverInfo().m_splitImpulsePenetrationThreshold = -0.001f;
  btBoxShape groundShape(btVector3(50, 0.5f, 50));
  btRigidBody groundBody(0.0f, nullptr, &groundShape);
  groundBody.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  world.addRigidBody(&groundBody);
  btBoxShape shape(btVector3(0.5f, 0.5f, 0.5f));
  btVector3 inertia;
  shape.calculateLocalInertia(1.0f, inertia);
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  for (int i = 0; i < kBoxes; ++i) {
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &shape, inertia);
    const Vector3 p = StackedAt(i);
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(bodies.back().get());
  }
  const int sub = engine::PhysicsWorld().subSteps();
  const float h = 0.02f / static_cast<float>(sub);
  for (int k = 0; k < sub; ++k) world.stepSimulation(h, 0, h);
  const auto t0 = Clock::now();
  for (int f = 0; f < kFrames; ++f) {
    for (auto& b : bodies) b->activate(true);
    for (int k = 0; k < sub; ++k) world.stepSimulation(h, 0, h);
  }
  const double s = SecondsSince(t0);
  for (auto& b : bodies) world.removeRigidBody(b.get());
  world.removeRigidBody(&groundBody);
  return s;
}

void BM_StacksOfAwakeBoxesOverRawBullet(benchmark::State& state) {
  double ours = 0, raw = 0;
  for (auto _ : state) {
    // Alternated, so both see the same state of the machine.
    ours += EngineStacks();
    raw += RawStacks();
  }
  state.counters["ours_ms_per_step"] = ours * 1e3 / (kFrames * static_cast<double>(state.iterations()));
  state.counters["raw_ms_per_step"] = raw * 1e3 / (kFrames * static_cast<double>(state.iterations()));
  state.counters["ours_over_raw"] = raw > 0 ? ours / raw : 0.0;
}
BENCHMARK(BM_StacksOfAwakeBoxesOverRawBullet)->Iterations(3)->Unit(benchmark::kMillisecond);

// What placing one block on a machine of `blocks` blocks adds to the step that follows: the step with
// the new block minus a step without one, each the median of several tries.
double PlacingCost(int blocks) {
  engine::Engine world;
  auto* ground = engine::GameObject::Create("ground");
  ground->transform()->SetPosition({0, -0.5f, 0});
  ground->AddComponent<engine::BoxCollider>()->SetSize({100, 1, 100});
  auto* root = engine::GameObject::Create("machine");
  root->transform()->SetPosition({0, 0.5f, 0});
  auto* rb = root->AddComponent<engine::Rigidbody>();
  rb->SetMass(static_cast<float>(blocks));
  auto place = [&](int i) {
    auto* part = engine::GameObject::Create("block");
    part->transform()->SetParent(root->transform());
    part->transform()->SetLocalPosition(
        {static_cast<float>(i % 10), static_cast<float>(i / 100), static_cast<float>((i / 10) % 10)});
    part->AddComponent<engine::BoxCollider>();
  };
  for (int i = 0; i < blocks - 1; ++i) place(i);
  world.Frame(0.02);
  world.Frame(0.02);
  std::vector<double> with, without;
  int next = blocks - 1;
  for (int k = 0; k < 15; ++k) {
    rb->WakeUp();
    auto t0 = Clock::now();
    world.Frame(0.02);
    without.push_back(SecondsSince(t0));
    rb->WakeUp();
    t0 = Clock::now();
    place(next++);
    world.Frame(0.02);
    with.push_back(SecondsSince(t0));
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  return std::max(median(with) - median(without), 1e-9);
}

void BM_PlacingTheThousandthBlockOverTheFirst(benchmark::State& state) {
  double first = 0, thousandth = 0;
  for (auto _ : state) {
    first += PlacingCost(1);
    thousandth += PlacingCost(1000);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["first_us"] = first * 1e6 / n;
  state.counters["thousandth_us"] = thousandth * 1e6 / n;
  state.counters["thousandth_over_first"] = thousandth / first;
}
BENCHMARK(BM_PlacingTheThousandthBlockOverTheFirst)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
