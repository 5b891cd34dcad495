/*
 * Writes log lines to stderr and passes them to subscribers of one shared event. Write echoes at
 * once on the calling thread, then either raises the event, when that is the main thread, or
 * queues the line. FlushThreaded later raises the event for the queued lines on the thread that
 * calls it. The mutex guards the queue and the settings, and is not held while handlers run.
 */
#include "engine/core/Log.h"

#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

namespace engine {

namespace {
struct LogState {
  std::mutex mutex;
  std::thread::id mainThread = std::this_thread::get_id();
  std::vector<std::tuple<std::string, std::string, LogType>> threaded;
  LogType echoLevel = LogType::Log;
  bool echo = true;
  Event<const std::string&, const std::string&, LogType> received;
};

LogState& State() {
  // Made on first use, so the first thread to get here counts as the main one until SetMainThread
  // is called.
  static LogState state;
  return state;
}

// Error, Assert and Exception share the top rank, so an echo level of Exception still lets errors
// through.
int Rank(LogType t) {
  switch (t) {
    case LogType::Log:
      return 0;
    case LogType::Warning:
      return 1;
    default:
      return 2;
  }
}

std::string StackText() {
  void* frames[32];
  const int n = backtrace(frames, 32);
  char** symbols = backtrace_symbols(frames, n);
  std::string out;
  // Starting at 2 leaves out the innermost frames, which belong to the logging itself. symbols is
  // null when its allocation fails, and the text is then empty.
  for (int i = 2; symbols && i < n; ++i) {
    out += symbols[i];
    out += '\n';
  }
  free(symbols);
  return out;
}
}  // namespace

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Log:
      return "Log";
    case LogType::Warning:
      return "Warning";
    case LogType::Error:
      return "Error";
    case LogType::Assert:
      return "Assert";
    case LogType::Exception:
      return "Exception";
  }
  return "Log";
}

void Debug::Write(LogType type, std::string_view message) {
  LogState& s = State();
  // A string_view need not end in a null character, which the %s below relies on.
  std::string text(message);
  std::string stack = Rank(type) >= 2 ? StackText() : std::string();
  {
    std::lock_guard lock(s.mutex);
    if (s.echo && Rank(type) >= Rank(s.echoLevel)) std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), text.c_str());
    if (std::this_thread::get_id() != s.mainThread) {
      // The strings are moved away here, so this branch has to return before the Invoke below.
      s.threaded.emplace_back(std::move(text), std::move(stack), type);
      return;
    }
  }
  // Raised after the lock is released: a handler that logs takes the same non-recursive mutex
  // again.
  s.received.Invoke(text, stack, type);
}

void Debug::Log(std::string_view message) { Write(LogType::Log, message); }
void Debug::LogWarning(std::string_view message) { Write(LogType::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogType::Error, message); }
void Debug::LogAssertion(std::string_view message) { Write(LogType::Assert, message); }
void Debug::LogException(const std::exception& e) { Write(LogType::Exception, e.what()); }
void Debug::LogException(std::string_view message) { Write(LogType::Exception, message); }
void Debug::Assert(bool condition, std::string_view message) {
  if (!condition) Write(LogType::Assert, message);
}

Event<const std::string&, const std::string&, LogType>& Debug::logMessageReceived() { return State().received; }

void Debug::SetEchoLevel(LogType minimum) {
  std::lock_guard lock(State().mutex);
  State().echoLevel = minimum;
}

void Debug::SetEchoEnabled(bool enabled) {
  std::lock_guard lock(State().mutex);
  State().echo = enabled;
}

void Debug::SetMainThread() {
  std::lock_guard lock(State().mutex);
  State().mainThread = std::this_thread::get_id();
}

void Debug::FlushThreaded() {
  LogState& s = State();
  std::vector<std::tuple<std::string, std::string, LogType>> lines;
  {
    std::lock_guard lock(s.mutex);
    // Taking the whole queue keeps the lock short. Lines queued while handlers run wait for the
    // next flush.
    lines.swap(s.threaded);
  }
  for (auto& [text, stack, type] : lines) s.received.Invoke(text, stack, type);
}

}  // namespace engine
