/*
 * Queues callbacks and runs them at fixed points of the engine's frame. The MainThread functions
 * forward to the pump of the current engine, where ReadInput runs the posts that are due and then
 * the pollers, and FrameEnd runs the end-of-frame work. Each queue is detached before its
 * callbacks run, so they may queue more. There is no lock: everything here belongs to the main
 * thread.
 */
#include "engine/platform/MainThread.h"

#include <exception>
#include <thread>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Taken while the program's statics are initialised, so it names the thread that does that.
const std::thread::id kMainThreadId = std::this_thread::get_id();

// A callback's exception ends that callback only, like a routine's.
template <class F>
auto Guarded(F& fn) -> decltype(fn()) {
  try {
    return fn();
  } catch (const std::exception& e) {
    Debug::LogException(e);
  } catch (...) {
    Debug::LogException(std::string_view("unknown exception in a main-thread callback"));
  }
  // A poller that threw counts as finished; otherwise it would be called again, and might throw,
  // every frame.
  if constexpr (std::is_same_v<decltype(fn()), bool>) return true;
}
}  // namespace

MainThreadPump& MainThreadPump::Of(Engine& engine) {
  if (auto* p = engine.GetSystem<MainThreadPump>()) return *p;
  return *engine.AddSystem(std::make_unique<MainThreadPump>(), SystemOrder::MainThread);
}

void MainThreadPump::Post(std::function<void()> fn, int64_t frame, double time) {
  posted_.push_back({std::move(fn), frame, time});
}

void MainThreadPump::AddPoller(std::function<bool()> poll) { pollers_.push_back(std::move(poll)); }

void MainThreadPump::AtFrameEnd(std::function<void()> fn) { frameEnd_.push_back(std::move(fn)); }

int MainThreadPump::PendingCount() const {
  return static_cast<int>(posted_.size() + pollers_.size() + frameEnd_.size());
}

void MainThreadPump::ReadInput() {
  const Engine& engine = Engine::Current();
  const int64_t frame = engine.time().frameCount;
  const double now = engine.time().unscaledTime;
  // Callbacks may post more; those wait for a later frame.
  std::vector<Posted> due;
  std::vector<Posted> later;
  // Both limits must be met. A Post from frame 10 with `framesLater` 3 runs in frame 13, and its
  // time of 0 does not hold it back. The small margin absorbs rounding in the added seconds.
  for (auto& p : posted_) (p.frame <= frame && p.time <= now + 1e-9 ? due : later).push_back(std::move(p));
  posted_.swap(later);
  for (auto& p : due) Guarded(p.fn);

  std::vector<std::function<bool()>> polls;
  polls.swap(pollers_);
  std::vector<std::function<bool()>> keep;
  for (auto& p : polls)
    if (!Guarded(p)) keep.push_back(std::move(p));
  // Pollers added while polling go behind the kept ones and get their first call in the next
  // frame.
  for (auto& p : pollers_) keep.push_back(std::move(p));
  pollers_.swap(keep);
}

void MainThreadPump::FrameEnd() {
  // Work queued by a callback runs in the same frame end, for up to 16 rounds. The limit stops
  // callbacks that keep queueing themselves from hanging the frame; what remains waits for the
  // next one.
  for (int guard = 0; guard < 16 && !frameEnd_.empty(); ++guard) {
    std::vector<std::function<void()>> run;
    run.swap(frameEnd_);
    for (auto& fn : run) Guarded(fn);
  }
}

void MainThread::Post(std::function<void()> fn, int framesLater) {
  Engine& engine = Engine::Current();
  const int64_t frame = engine.time().frameCount + (framesLater < 1 ? 1 : framesLater);
  MainThreadPump::Of(engine).Post(std::move(fn), frame, 0.0);
}

void MainThread::PostAfter(double seconds, std::function<void()> fn) {
  Engine& engine = Engine::Current();
  MainThreadPump::Of(engine).Post(std::move(fn), engine.time().frameCount + 1, engine.time().unscaledTime + seconds);
}

void MainThread::AddPoller(std::function<bool()> poll) {
  MainThreadPump::Of(Engine::Current()).AddPoller(std::move(poll));
}

void MainThread::AtFrameEnd(std::function<void()> fn) {
  Engine& engine = Engine::Current();
  // With no frame running there is no frame end to wait for.
  if (engine.phase() == FramePhase::Idle) {
    Guarded(fn);
    return;
  }
  MainThreadPump::Of(engine).AtFrameEnd(std::move(fn));
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == kMainThreadId; }

int MainThread::PendingCount() {
  if (!Engine::HasCurrent()) return 0;
  // Looks the pump up without Of(), so that counting does not add one to the engine.
  auto* p = Engine::Current().GetSystem<MainThreadPump>();
  return p ? p->PendingCount() : 0;
}

}  // namespace engine
