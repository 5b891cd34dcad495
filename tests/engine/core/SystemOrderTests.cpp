/*
 * Tests that an engine runs its systems by their SystemOrder place and not by the order in which
 * they were added. One test makes the engine's own systems forwards and backwards and compares the
 * resulting lists. The others add tracing systems, which append "name.phase" to the vector behind
 * g_steps, and compare that trace after a single Frame call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/net/Network.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/MainThread.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneViews.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIRenderer.h"

using namespace engine;

namespace {

// Points at a vector on the running test's stack, so each test sets it back to null before that
// vector goes out of scope.
std::vector<std::string>* g_steps = nullptr;

// Records each frame step it takes part in under its own name.
class TracingSystem : public EngineSystem {
 public:
  explicit TracingSystem(std::string name) : name_(std::move(name)) {}
  void ReadInput() override { Note("input"); }
  void FixedStep(float) override { Note("fixed"); }
  void Render() override { Note("render"); }
  void FrameEnd() override { Note("end"); }

 private:
  void Note(const char* phase) {
    if (g_steps) g_steps->push_back(name_ + "." + phase);
  }
  std::string name_;
};

std::vector<std::string> SystemTypes(const Engine& e) {
  std::vector<std::string> out;
  // Dereferencing gives the dynamic type. The text of name() differs between compilers, so these
  // strings are compared only with each other, never with literals.
  for (auto& s : e.Systems()) out.push_back(typeid(*s).name());
  return out;
}

// Every engine system, each made on first use the way game code touches them.
std::vector<std::function<void(Engine&)>> Creators() {
  // Several entries ignore their argument and go through Current() or Find(), so an Engine must be
  // alive when they run. The test expects one system per entry.
  return {
      [](Engine&) { InputSystem::Current(); }, [](Engine&) { EventSystem::Current(); },
      [](Engine&) { UIRenderer::Current(); },  [](Engine& e) { MainThreadPump::Of(e); },
      [](Engine& e) { SceneState::Of(e); },    [](Engine&) { SceneViews::Find(1); },
      [](Engine& e) { Network::Install(e); },  [](Engine&) { PhysicsWorld::Current(); },
      [](Engine&) { AudioSystem::Current(); }, [](Engine&) { Renderer::Current(); },
  };
}

TEST(SystemOrder, EngineSystemsTakeOnePlaceWhateverOrderTheyAreMadeIn) {
  Debug::SetEchoLevel(LogType::Error);
  auto creators = Creators();
  std::vector<std::string> forwards, backwards;
  {
    Engine e;
    for (auto& make : creators) make(e);
    forwards = SystemTypes(e);
  }
  {
    Engine e;
    for (auto it = creators.rbegin(); it != creators.rend(); ++it) (*it)(e);
    backwards = SystemTypes(e);
  }
  // Without the size check, two lists that lack the same system would still compare equal.
  EXPECT_EQ(forwards.size(), creators.size());
  EXPECT_EQ(forwards, backwards);
}

TEST(SystemOrder, FrameStepsRunByPlaceThenInTheOrderAdded) {
  auto run = [](bool reversed) {
    std::vector<std::string> steps;
    g_steps = &steps;
    {
      Engine e;
      std::vector<std::function<void()>> adds = {
          [&] { e.AddSystem(std::make_unique<TracingSystem>("input"), SystemOrder::Input); },
          [&] { e.AddSystem(std::make_unique<TracingSystem>("render"), SystemOrder::Renderer); },
          [&] { e.AddSystem(std::make_unique<TracingSystem>("thread"), SystemOrder::MainThread); },
          [&] { e.AddSystem(std::make_unique<TracingSystem>("net"), SystemOrder::Network); },
      };
      if (reversed) std::reverse(adds.begin(), adds.end());
      for (auto& add : adds) add();
      // One frame of 0.02 s owes exactly one fixed step, so each system notes "fixed" once.
      e.Frame(0.02);
    }
    g_steps = nullptr;
    return steps;
  };
  // Each row is a phase and each column a system: a phase goes through all the systems before the
  // next phase begins.
  const std::vector<std::string> expected = {
      "thread.input",  "input.input",  "net.input",  "render.input",   //
      "thread.fixed",  "input.fixed",  "net.fixed",  "render.fixed",   //
      "thread.render", "input.render", "net.render", "render.render",  //
      "thread.end",    "input.end",    "net.end",    "render.end",
  };
  EXPECT_EQ(run(false), expected);
  EXPECT_EQ(run(true), expected);
}

// A system made inside another's step runs in this frame only when its place is still ahead.
TEST(SystemOrder, SystemAddedDuringAStepNeitherRunsTwiceNorSkipsAnother) {
  std::vector<std::string> steps;
  g_steps = &steps;
  {
    Engine e;
    struct Maker : TracingSystem {
      Engine* engine = nullptr;
      bool made = false;
      Maker() : TracingSystem("maker") {}
      void ReadInput() override {
        TracingSystem::ReadInput();
        if (made) return;
        made = true;
        // The list grows from maker, last to early, maker, late, last while it is being walked. A
        // walk by plain index would go from 0 to 1 and meet maker again. "early" lies behind the
        // maker and misses this input phase; "late" lies ahead and takes part.
        engine->AddSystem(std::make_unique<TracingSystem>("early"), SystemOrder::MainThread);
        engine->AddSystem(std::make_unique<TracingSystem>("late"), SystemOrder::Renderer);
      }
    };
    auto* maker = e.AddSystem(std::make_unique<Maker>(), SystemOrder::Network);
    // Must be set before Frame, since ReadInput adds systems through this pointer.
    maker->engine = &e;
    e.AddSystem(std::make_unique<TracingSystem>("last"), SystemOrder::Unplaced);
    e.Frame(0.0);
    std::vector<std::string> input;
    // Only the input phase is compared, because that is the one during which the list changes.
    for (auto& s : steps)
      if (s.ends_with(".input")) input.push_back(s);
    EXPECT_EQ(input, (std::vector<std::string>{"maker.input", "late.input", "last.input"}));
  }
  g_steps = nullptr;
}

}  // namespace
