/*
 * Runs coroutines as routines that suspend with a record of what they wait for and are resumed
 * once that is met. Each awaitable here writes a WaitInfo into the coroutine's promise;
 * RunRoutines, called with a frame phase, tests the records with RoutineReady and passes ready
 * routines to ResumeRoutine. Completion and stopping both end in FinishRoutine, which frees the
 * coroutine frame and lowers the host's count. The finished, stopped and running flags guard these
 * steps, since resumed code may start or stop routines, itself included.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool Routine::await_suspend(Handle awaiting) {
  RoutineState* parent = awaiting.promise().state;
  // Returning false resumes the awaiting coroutine at once; here the child has not been started.
  if (!parent || !parent->host) return false;
  RoutineHandle child = parent->host->StartRoutine(std::move(*this));
  auto childState = child.lock();
  if (!childState || childState->finished) return false;
  WaitInfo& w = awaiting.promise().wait;
  w = WaitInfo{};
  w.kind = WaitKind::Routine;
  // The parent owns the child's state through this pointer, so the child links back only weakly;
  // two shared pointers would keep both alive.
  w.child = childState;
  w.frame = Engine::Current().time().frameCount;
  // The engine owns every state; find the parent's to link the child back.
  childState->parent = parent->weakSelf;
  return true;
}

bool RoutineHandle::running() const {
  auto s = state_.lock();
  return s && !s->finished && !s->stopped;
}

// Unlike awaiting a Routine, this sets no parent link. The waiter goes on when RoutineReady sees
// the child finished in a Routines phase, not straight from ResumeRoutine, so several routines can
// wait on one handle.
void RoutineHandle::await_suspend(Routine::Handle awaiting) {
  WaitInfo& w = awaiting.promise().wait;
  w = WaitInfo{};
  w.kind = WaitKind::Routine;
  w.child = state_.lock();
  w.frame = Engine::Current().time().frameCount;
}

namespace detail {
void WaitAwaiter::await_suspend(Routine::Handle h) {
  const Engine& e = Engine::Current();
  WaitInfo& w = h.promise().wait;
  w = std::move(info);
  w.frame = e.time().frameCount;
  w.phase = static_cast<int>(e.phase());
  w.fixedStep = e.time().fixedStepCount;
  // until arrives as a duration and becomes a deadline here: Seconds(2) awaited at time 10 gives
  // 12. The clock is read at suspension, not when the awaiter is made.
  if (w.kind == WaitKind::Seconds) w.until += e.time().time;
  if (w.kind == WaitKind::RealSeconds) w.until += e.time().realtime;
}
}  // namespace detail

namespace {
detail::WaitAwaiter Make(WaitKind kind, double seconds = 0.0, std::function<bool()> condition = {}) {
  detail::WaitAwaiter a;
  a.info.kind = kind;
  a.info.until = seconds;
  a.info.condition = std::move(condition);
  return a;
}
}  // namespace

detail::WaitAwaiter NextFrame() { return Make(WaitKind::NextFrame); }
detail::WaitAwaiter EndOfFrame() { return Make(WaitKind::EndOfFrame); }
detail::WaitAwaiter FixedStep() { return Make(WaitKind::FixedStep); }
detail::WaitAwaiter Seconds(double seconds) { return Make(WaitKind::Seconds, seconds); }
detail::WaitAwaiter RealSeconds(double seconds) { return Make(WaitKind::RealSeconds, seconds); }
detail::WaitAwaiter Until(std::function<bool()> condition) { return Make(WaitKind::Until, 0.0, std::move(condition)); }
detail::WaitAwaiter While(std::function<bool()> condition) { return Make(WaitKind::While, 0.0, std::move(condition)); }

RoutineState::~RoutineState() {
  if (handle) handle.destroy();
}

void Engine::AddRoutine(std::shared_ptr<RoutineState> state) {
  state->weakSelf = state;
  routines_.push_back(std::move(state));
}

size_t Engine::RoutineCount() const {
  size_t n = 0;
  for (auto& r : routines_)
    if (!r->finished) ++n;
  return n;
}

// Ends a routine that is not running: frees its frame and releases its host's count.
void FinishRoutine(RoutineState& s) {
  if (s.finished) return;
  // Set before the frame is destroyed, because destructors of the routine's locals run then and
  // may stop this same routine again; the host's count must drop only once.
  s.finished = true;
  if (s.handle) {
    s.handle.destroy();
    s.handle = {};
  }
  if (s.host) --s.host->routineCount_;
}

void Engine::StopRoutine(const std::shared_ptr<RoutineState>& state) {
  if (!state || state->finished) return;
  state->stopped = true;
  if (!state->running) FinishRoutine(*state);  // a running routine ends when it next suspends
}

void Engine::StopRoutinesOf(Behaviour* host) {
  for (size_t i = 0; i < routines_.size() && host->routineCount_ > 0; ++i) {
    // The copy keeps the state alive while destroying its frame runs destructors, which may change
    // the list.
    auto state = routines_[i];
    if (state->host == host) StopRoutine(state);
  }
}

void Engine::ResumeRoutine(const std::shared_ptr<RoutineState>& state) {
  if (state->finished || state->stopped || state->running || !state->handle) return;
  state->running = true;
  // With the record cleared first, a suspension that writes none leaves kind None, which
  // RoutineReady treats as a wait for the next frame.
  state->handle.promise().wait = WaitInfo{};
  state->handle.resume();
  state->running = false;
  if (state->handle.done()) {
    if (auto error = state->handle.promise().error) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        Debug::LogError(
            Str("Exception in a routine of \"", state->host ? state->host->name() : std::string(), "\": ", e.what()));
      } catch (...) {
        Debug::LogError("Exception in a routine: unknown error");
      }
    }
    FinishRoutine(*state);
    // A routine waiting on this one goes on at once, as if the call had returned.
    if (auto parent = state->parent.lock()) {
      const WaitInfo& pw = parent->handle ? parent->handle.promise().wait : WaitInfo{};
      if (parent->handle && pw.kind == WaitKind::Routine && pw.child == state) ResumeRoutine(parent);
    }
  } else if (state->stopped) {
    FinishRoutine(*state);
  }
}

bool Engine::RoutineReady(const WaitInfo& w, FramePhase phase) const {
  const int64_t frame = time_.frameCount;
  switch (w.kind) {
    case WaitKind::None:
      return phase == FramePhase::Routines && frame > w.frame;
    case WaitKind::NextFrame:
      return phase == FramePhase::Routines && frame > w.frame;
    case WaitKind::EndOfFrame:
      // Phases compare by enum value: a wait begun in a lower phase of frame 10 can end in frame
      // 10, one begun during EndOfFrame ends in frame 11 at the earliest.
      return phase == FramePhase::EndOfFrame && (frame > w.frame || w.phase < static_cast<int>(FramePhase::EndOfFrame));
    case WaitKind::FixedStep:
      return phase == FramePhase::Fixed && time_.fixedStepCount > w.fixedStep;
    case WaitKind::Seconds:
      // The 1e-5 slack lets a deadline of 12 pass at 11.999995, so a tiny rounding error does not
      // cost another frame.
      return phase == FramePhase::Routines && frame > w.frame && time_.time + 1e-5 >= w.until;
    case WaitKind::RealSeconds:
      return phase == FramePhase::Routines && frame > w.frame && time_.realtime + 1e-5 >= w.until;
    case WaitKind::Until:
      // The condition comes last, so it is not called in other phases or in the starting frame.
      // With an empty function Until never becomes ready, whereas While is ready in the next
      // frame.
      return phase == FramePhase::Routines && frame > w.frame && w.condition && w.condition();
    case WaitKind::While:
      return phase == FramePhase::Routines && frame > w.frame && !(w.condition && w.condition());
    case WaitKind::Routine:
      return phase == FramePhase::Routines && (!w.child || w.child->finished);
  }
  return false;
}

void Engine::RunRoutines(FramePhase phase) {
  // The count is fixed up front, so routines added during this pass are not visited by this loop.
  const size_t n = routines_.size();
  bool anyFinished = false;
  for (size_t i = 0; i < n; ++i) {
    // Read through the list's own pointer; a copy (two atomic counts) only for one that resumes,
    // since resuming may start routines and move the list.
    RoutineState* peek = routines_[i].get();
    if (peek->finished || peek->stopped || peek->running || !peek->handle) {
      anyFinished = anyFinished || peek->finished;
      continue;
    }
    bool ready = false;
    try {
      ready = RoutineReady(peek->handle.promise().wait, phase);
    } catch (const std::exception& e) {
      Debug::LogError(Str("Exception in a routine's wait condition: ", e.what()));
      StopRoutine(std::shared_ptr<RoutineState>(routines_[i]));
      anyFinished = true;
      continue;
    }
    if (!ready) continue;
    std::shared_ptr<RoutineState> state = routines_[i];
    ResumeRoutine(state);
    anyFinished = anyFinished || state->finished;
  }
  // Finished entries go only after the loop, as erasing inside it would shift the indexes. A
  // changed size also triggers the sweep, because a routine started in this pass may already be
  // over.
  if (anyFinished || routines_.size() != n)
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->finished; });
}

}  // namespace engine
