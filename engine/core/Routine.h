#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

class Behaviour;
struct RoutineState;

// The calls the engine makes on every behaviour that takes them, each fixed step or frame.
enum FrameCall : uint8_t { kFixedUpdateCall, kUpdateCall, kLateUpdateCall, kFrameCalls };

enum class WaitKind : uint8_t { None, NextFrame, EndOfFrame, FixedStep, Seconds, RealSeconds, Until, While, Routine };

// What a suspended routine waits for; filled by the awaitables below.
struct WaitInfo {
  WaitKind kind = WaitKind::None;
  double until = 0.0;
  std::function<bool()> condition;
  std::shared_ptr<RoutineState> child;
  int64_t frame = 0;
  int phase = 0;
  int64_t fixedStep = 0;
};

// The return type of a routine: `Routine Blink() { co_await NextFrame(); }`.
class Routine {
 public:
  struct promise_type {
    WaitInfo wait;
    std::exception_ptr error;
    RoutineState* state = nullptr;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }
  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine starts it on the awaiting routine's host and waits until it ends.
  bool await_ready() const noexcept { return !handle_; }
  bool await_suspend(Handle awaiting);
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

// Empty once its routine ended, was stopped or its host was destroyed.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool running() const;
  explicit operator bool() const { return running(); }
  std::shared_ptr<RoutineState> lock() const { return state_.lock(); }
  bool operator==(const RoutineHandle& o) const {
    return !state_.owner_before(o.state_) && !o.state_.owner_before(state_);
  }

  bool await_ready() const noexcept { return !running(); }
  void await_suspend(Routine::Handle awaiting);
  void await_resume() const noexcept {}

 private:
  std::weak_ptr<RoutineState> state_;
};

namespace detail {
struct WaitAwaiter {
  WaitInfo info;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
}  // namespace detail

// Resume in the next frame, after Update.
detail::WaitAwaiter NextFrame();
// Resume after this frame is rendered.
detail::WaitAwaiter EndOfFrame();
// Resume after the next physics step.
detail::WaitAwaiter FixedStep();
// Scaled seconds; zero still waits one frame. Does not elapse at time scale 0.
detail::WaitAwaiter Seconds(double seconds);
detail::WaitAwaiter RealSeconds(double seconds);
detail::WaitAwaiter Until(std::function<bool()> condition);
detail::WaitAwaiter While(std::function<bool()> condition);

struct RoutineState {
  Routine::Handle handle;
  Behaviour* host = nullptr;
  std::weak_ptr<RoutineState> parent;  // a routine waiting for this one
  std::weak_ptr<RoutineState> weakSelf;
  bool finished = false;
  bool stopped = false;
  bool running = false;
  ~RoutineState();
};

}  // namespace engine
