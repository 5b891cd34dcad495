#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

namespace detail {
template <class T>
using FutureValue = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

// Shared between the worker that fills it and the main thread that polls it.
template <class T>
struct FutureState {
  std::mutex mutex;
  bool done = false;
  std::optional<FutureValue<T>> value;
  std::exception_ptr error;
  std::string errorText;
};

std::string DescribeException(const std::exception_ptr& e);
}  // namespace detail

// The result of a background task: its value or its exception. Read on the main thread.
template <class T>
class Future {
 public:
  Future() = default;
  explicit Future(std::shared_ptr<detail::FutureState<T>> s) : state_(std::move(s)) {}

  bool valid() const { return state_ != nullptr; }
  bool IsDone() const {
    if (!state_) return false;
    std::lock_guard lock(state_->mutex);
    return state_->done;
  }
  // Done and ended with an exception.
  bool failed() const {
    if (!state_) return false;
    std::lock_guard lock(state_->mutex);
    return state_->done && state_->error != nullptr;
  }
  // The exception's message ("" when none).
  std::string error() const {
    if (!state_) return {};
    std::lock_guard lock(state_->mutex);
    return state_->errorText;
  }
  std::exception_ptr exception() const {
    if (!state_) return nullptr;
    std::lock_guard lock(state_->mutex);
    return state_->error;
  }
  // The value once done without an exception.
  template <class U = T>
    requires(!std::is_void_v<U>)
  std::optional<U> value() const {
    if (!state_) return std::nullopt;
    std::lock_guard lock(state_->mutex);
    if (!state_->done || state_->error) return std::nullopt;
    return state_->value;
  }
  // Rethrows the task's exception; call only when done, at a boundary that catches.
  template <class U = T>
  U Get() const {
    std::exception_ptr e = exception();
    if (e) std::rethrow_exception(e);
    if constexpr (!std::is_void_v<U>) return *value();
  }

  // Polled once a frame on the main thread; `fn` runs there once the task is done.
  void Then(std::function<void(const Future<T>&)> fn) const;

  // `co_await future.Wait();` inside a routine.
  detail::WaitAwaiter Wait() const {
    auto s = state_;
    return Until([s] {
      if (!s) return true;
      std::lock_guard lock(s->mutex);
      return s->done;
    });
  }

 private:
  std::shared_ptr<detail::FutureState<T>> state_;
};

// Worker threads for background tasks (file and network work, parsing). Tasks must share no
// plain field with the main thread: they take copies in and hand their result back in the future.
class ThreadPool {
 public:
  explicit ThreadPool(int threads = 0);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // The game's pool.
  static ThreadPool& Shared();

  template <class F>
  auto Run(F fn) -> Future<std::invoke_result_t<F>> {
    using T = std::invoke_result_t<F>;
    auto state = std::make_shared<detail::FutureState<T>>();
    Enqueue([state, fn = std::move(fn)]() mutable {
      std::optional<detail::FutureValue<T>> value;
      std::exception_ptr error;
      try {
        if constexpr (std::is_void_v<T>) {
          fn();
          value.emplace();
        } else {
          value.emplace(fn());
        }
      } catch (...) {
        error = std::current_exception();
      }
      std::string text = error ? detail::DescribeException(error) : std::string();
      std::lock_guard lock(state->mutex);
      state->value = std::move(value);
      state->error = error;
      state->errorText = std::move(text);
      state->done = true;
    });
    return Future<T>(state);
  }

  // Blocks until every queued task has run (tests, shutdown).
  void WaitIdle();
  int threadCount() const { return static_cast<int>(workers_.size()); }

 private:
  void Enqueue(std::function<void()> task);
  void WorkerLoop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::vector<std::function<void()>> queue_;
  std::vector<std::thread> workers_;
  int busy_ = 0;
  bool stopping_ = false;
};

namespace detail {
void AddMainThreadPoller(std::function<bool()> poll);
}

template <class T>
void Future<T>::Then(std::function<void(const Future<T>&)> fn) const {
  Future<T> self = *this;
  detail::AddMainThreadPoller([self, fn = std::move(fn)] {
    if (!self.IsDone()) return false;
    fn(self);
    return true;
  });
}

}  // namespace engine
