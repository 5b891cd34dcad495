/*
 * Runs queued tasks on a fixed set of threads, started oldest first. One mutex guards the queue,
 * the busy count and the stop flag; wake_ signals work or shutdown, idle_ signals that everything
 * has finished.
 */
#include "engine/platform/ThreadPool.h"

#include <algorithm>

#include "engine/platform/MainThread.h"

namespace engine {

namespace detail {
std::string DescribeException(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    return ex.what();
  } catch (...) {
    return "unknown exception";
  }
}

void AddMainThreadPoller(std::function<bool()> poll) { MainThread::AddPoller(std::move(poll)); }
}  // namespace detail

ThreadPool::ThreadPool(int threads) {
  // One core is left for the main thread, within 2 to 8 workers: 16 cores give 8, and an unknown
  // count (0) gives 2.
  if (threads <= 0) threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 2, 8);
  for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

ThreadPool::~ThreadPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& w : workers_) w.join();
}

ThreadPool& ThreadPool::Shared() {
  static ThreadPool pool;
  return pool;
}

void ThreadPool::Enqueue(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void ThreadPool::WorkerLoop() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // Queued work still runs at shutdown so that no future is left waiting.
      if (queue_.empty()) return;
      task = std::move(queue_.front());
      queue_.erase(queue_.begin());
      ++busy_;
    }
    // Runs without the lock, so tasks can run in parallel and may queue more work. Run's wrapper
    // catches the task's exceptions; one escaping here would end the process.
    task();
    {
      std::lock_guard lock(mutex_);
      --busy_;
      if (queue_.empty() && busy_ == 0) idle_.notify_all();
    }
  }
}

void ThreadPool::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
}

}  // namespace engine
