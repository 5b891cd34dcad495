#pragma once

#include <functional>

#include "engine/core/Engine.h"

namespace engine {

// Work handed back to the main thread of the current engine. Every call here is made on the main
// thread; background threads report through futures (ThreadPool.h), which are polled from here.
class MainThread {
 public:
  // Runs `fn` at step 1 of a later frame: `framesLater` frames after the current one (at least 1).
  static void Post(std::function<void()> fn, int framesLater = 1);
  // Runs `fn` at step 1 of the first frame when `seconds` of unscaled time have passed (and at
  // least one frame later).
  static void PostAfter(double seconds, std::function<void()> fn);
  // Calls `poll` at step 1 of every frame until it returns true.
  static void AddPoller(std::function<bool()> poll);
  // Runs `fn` after the frame's destruction step (or at once when no frame is running): the
  // place for work that tears objects down, such as scene loads.
  static void AtFrameEnd(std::function<void()> fn);
  static bool IsMainThread();
  // Queued callbacks and pollers of the current engine (for tests and diagnostics).
  static int PendingCount();
};

// The engine system behind MainThread; added to the current engine on first use.
class MainThreadPump final : public EngineSystem {
 public:
  void ReadInput() override;
  void FrameEnd() override;

  void Post(std::function<void()> fn, int64_t frame, double time);
  void AddPoller(std::function<bool()> poll);
  void AtFrameEnd(std::function<void()> fn);
  int PendingCount() const;

  static MainThreadPump& Of(Engine& engine);

 private:
  struct Posted {
    std::function<void()> fn;
    int64_t frame;
    double time;
  };
  std::vector<Posted> posted_;
  std::vector<std::function<bool()>> pollers_;
  std::vector<std::function<void()>> frameEnd_;
};

}  // namespace engine
