// Physics at scale, each figure against a baseline measured in the same run:
// - 1,000 awake boxes falling into stacks: the engine's fixed step over raw Bullet doing the same four
//   0.005 s sub-steps with plain box shapes;
// - one body of box colliders: what placing one more block costs (the block, and the physics brought up
//   to date before the step), for the 1,000th block over the first.
// - one body of 1,000 box colliders resting on the ground: the engine's fixed step over raw Bullet
//   stepping one compound of the same boxes with the same mass and sub-steps.
// Times are the thread's CPU time and medians of several runs: the machine is shared and noisy.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

#include "bench/BenchStats.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using engine::Vector3;

constexpr int kBoxes = 1000;
constexpr int kFrames = 25;

// Ten stacks of a hundred boxes each, dropped from a little above one another.
Vector3 StackedAt(int i) {
  return {static_cast<float>(i % 10) * 2.0f, 0.6f + static_cast<float>(i / 10) * 1.05f, 0.0f};
}

double CpuNow() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The timed loops, kept out of line so that an instruction count can be taken of each alone
// (valgrind --tool=callgrind --toggle-collect=*RunEngineSteps* ...).
[[gnu::noinline]] void RunEngineSteps(engine::Engine& world, const std::vector<engine::Rigidbody*>& bodies,
                                      bool frames) {
  auto& physics = engine::PhysicsWorld::Current();
  for (int f = 0; f < kFrames; ++f) {
    for (engine::Rigidbody* b : bodies) b->WakeUp();
    if (frames)
      world.Frame(0.02);
    else
      physics.FixedStep(0.02f);
  }
}

[[gnu::noinline]] void RunRawSteps(btDiscreteDynamicsWorld& world, std::vector<std::unique_ptr<btRigidBody>>& bodies,
                                   int sub) {
  const float h = 0.02f / static_cast<float>(sub);
  for (int f = 0; f < kFrames; ++f) {
    for (auto& b : bodies) b->activate(true);
    for (int k = 0; k < sub; ++k) world.stepSimulation(h, 0, h);
  }
}

// `frames` times the whole frame (behaviours' updates included), otherwise the physics system's fixed step
// alone (bring Bullet up to date, four sub-steps, write back, contact callbacks).
double EngineStacks(bool frames) {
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
  const double t0 = CpuNow();
  RunEngineSteps(world, bodies, frames);
  return CpuNow() - t0;
}

// The same scene in a bare Bullet world with the engine's solver settings and default material
// (friction 0.6, no bounce), so both simulate the same stacks.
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
  groundBody.setFriction(0.6f);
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
    info.m_friction = 0.6f;
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(bodies.back().get());
  }
  const int sub = engine::PhysicsWorld().subSteps();
  const float h = 0.02f / static_cast<float>(sub);
  for (int k = 0; k < sub; ++k) world.stepSimulation(h, 0, h);
  const double t0 = CpuNow();
  RunRawSteps(world, bodies, sub);
  const double s = CpuNow() - t0;
  for (auto& b : bodies) world.removeRigidBody(b.get());
  world.removeRigidBody(&groundBody);
  return s;
}

using bench::Median;

void BM_StacksOfAwakeBoxesOverRawBullet(benchmark::State& state) {
  std::vector<double> frame, step, raw;
  bool rawFirst = false;
  for (auto _ : state) {
    // Alternated, and in turn first, so all see the same state of the machine and of the heap.
    if (rawFirst) raw.push_back(RawStacks());
    step.push_back(EngineStacks(false));
    frame.push_back(EngineStacks(true));
    if (!rawFirst) raw.push_back(RawStacks());
    rawFirst = !rawFirst;
  }
  const double s = Median(step), f = Median(frame), r = Median(raw);
  state.counters["step_ms"] = s * 1e3 / kFrames;
  state.counters["frame_ms"] = f * 1e3 / kFrames;
  state.counters["raw_ms"] = r * 1e3 / kFrames;
  state.counters["step_over_raw"] = s / r;
  state.counters["frame_over_raw"] = f / r;
}
BENCHMARK(BM_StacksOfAwakeBoxesOverRawBullet)->Iterations(8)->Unit(benchmark::kMillisecond);

// Placing one block on a machine of `blocks - 1` blocks: the block itself and the physics brought up to
// date for the next step (compound and mass properties), the median of several placements, less the
// median of the same update with nothing placed.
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
    return part;
  };
  for (int i = 0; i < blocks - 1; ++i) place(i);
  world.Frame(0.02);
  world.Frame(0.02);
  auto& physics = engine::PhysicsWorld::Current();
  std::vector<double> costs, idle;
  for (int k = 0; k < 31; ++k) {
    // The check of every block's pose that each step makes anyway is not the placing's cost.
    double t0 = CpuNow();
    physics.Sync();
    idle.push_back(CpuNow() - t0);
    t0 = CpuNow();
    engine::GameObject* part = place(blocks - 1);
    physics.Sync();
    costs.push_back(CpuNow() - t0);
    // Taken away again (outside the timing), so every try places the same block.
    engine::Object::DestroyImmediate(part);
    physics.Sync();
  }
  return std::max(Median(costs) - Median(idle), 1e-9);
}

void BM_PlacingTheThousandthBlockOverTheFirst(benchmark::State& state) {
  double first = 1e9, thousandth = 1e9;
  for (auto _ : state) {
    first = std::min(first, PlacingCost(1));
    thousandth = std::min(thousandth, PlacingCost(1000));
  }
  state.counters["first_us"] = first * 1e6;
  state.counters["thousandth_us"] = thousandth * 1e6;
  state.counters["thousandth_over_first"] = thousandth / first;
}
BENCHMARK(BM_PlacingTheThousandthBlockOverTheFirst)->Iterations(3)->Unit(benchmark::kMillisecond);

// A 10 x 10 x 10 machine just above the ground, the boxes' centres at these offsets from its origin.
Vector3 MachineCell(int i) { return {float(i % 10), float(i / 100), float((i / 10) % 10)}; }
constexpr float kMachineMass = 1000.f;

double EngineMachine() {
  engine::Engine world;
  auto* ground = engine::GameObject::Create("ground");
  ground->transform()->SetPosition({0, -0.5f, 0});
  ground->AddComponent<engine::BoxCollider>()->SetSize({100, 1, 100});
  auto* root = engine::GameObject::Create("machine");
  root->transform()->SetPosition({0, 0.5f, 0});
  auto* rb = root->AddComponent<engine::Rigidbody>();
  rb->SetMass(kMachineMass);
  for (int i = 0; i < kBoxes; ++i) {
    auto* part = engine::GameObject::Create("block");
    part->transform()->SetParent(root->transform());
    part->transform()->SetLocalPosition(MachineCell(i));
    part->AddComponent<engine::BoxCollider>();
  }
  world.Frame(0.02);
  world.Frame(0.02);
  const std::vector<engine::Rigidbody*> bodies{rb};
  const double t0 = CpuNow();
  RunEngineSteps(world, bodies, false);
  return CpuNow() - t0;
}

double RawMachine() {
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
  groundBody.setFriction(0.6f);
  groundBody.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  world.addRigidBody(&groundBody);
  // Children about the centre of mass, as a body's compound must be.
  btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
  btCompoundShape compound(true, kBoxes);
  const btVector3 centre(4.5f, 4.5f, 4.5f);
  for (int i = 0; i < kBoxes; ++i) {
    const Vector3 p = MachineCell(i);
    compound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z) - centre), &box);
  }
  btVector3 inertia;
  compound.calculateLocalInertia(kMachineMass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(kMachineMass, nullptr, &compound, inertia);
  info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(0, 0.5f, 0) + centre);
  info.m_friction = 0.6f;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  bodies.push_back(std::make_unique<btRigidBody>(info));
  world.addRigidBody(bodies.back().get());
  const int sub = engine::PhysicsWorld().subSteps();
  const float h = 0.02f / static_cast<float>(sub);
  for (int k = 0; k < 2 * sub; ++k) world.stepSimulation(h, 0, h);
  const double t0 = CpuNow();
  RunRawSteps(world, bodies, sub);
  const double s = CpuNow() - t0;
  world.removeRigidBody(bodies.back().get());
  world.removeRigidBody(&groundBody);
  return s;
}

void BM_OneBodyOf1000BoxesOverRawCompound(benchmark::State& state) {
  std::vector<double> ours, raw;
  bool rawFirst = false;
  for (auto _ : state) {
    if (rawFirst) raw.push_back(RawMachine());
    ours.push_back(EngineMachine());
    if (!rawFirst) raw.push_back(RawMachine());
    rawFirst = !rawFirst;
  }
  const double o = Median(ours), r = Median(raw);
  state.counters["step_ms"] = o * 1e3 / kFrames;
  state.counters["raw_ms"] = r * 1e3 / kFrames;
  state.counters["step_over_raw"] = o / r;
}
BENCHMARK(BM_OneBodyOf1000BoxesOverRawCompound)->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace
