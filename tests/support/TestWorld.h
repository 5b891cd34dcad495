/*
 * Gives each test its own engine and records the log messages sent while it runs. SetUp subscribes
 * after creating the engine, so messages from its construction are not in `logs`. Time moves only
 * when a test steps frames.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace testing_support {

// A fresh headless engine per test, stepped with a fixed frame time (the fake clock).
class TestWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Debug::SetEchoLevel(engine::LogType::Warning);
    world = std::make_unique<engine::Engine>();
    world->headless = true;
    logSub = engine::Debug::logMessageReceived().Subscribe(
        [this](const std::string& text, const std::string&, engine::LogType type) {
          logs.push_back({text, type});
        });
  }
  void TearDown() override {
    // The handler captures `this`, so it must be gone before the fixture is; messages logged while
    // the engine is destroyed are not recorded.
    engine::Debug::logMessageReceived().Unsubscribe(logSub);
    world.reset();
  }

  void Step(int frames = 1, double dt = -1.0) {
    // A negative `dt` stands for `frameDelta`; zero is passed on as a real frame time.
    for (int i = 0; i < frames; ++i) world->Frame(dt < 0 ? frameDelta : dt);
  }
  // Steps until `seconds` of fake time have passed.
  void StepSeconds(double seconds) {
    // Rounds to the nearest frame: 0.5 seconds at 0.02 gives 25 frames.
    const int frames = static_cast<int>(seconds / frameDelta + 0.5);
    Step(frames);
  }

  int CountLogs(engine::LogType type) const {
    int n = 0;
    for (auto& l : logs)
      if (l.type == type) ++n;
    return n;
  }
  bool Logged(const std::string& fragment) const {
    for (auto& l : logs)
      if (l.text.find(fragment) != std::string::npos) return true;
    return false;
  }

  struct LogLine {
    std::string text;
    engine::LogType type;
  };
  std::unique_ptr<engine::Engine> world;
  std::vector<LogLine> logs;
  double frameDelta = 0.02;
  int logSub = 0;
};

}  // namespace testing_support
