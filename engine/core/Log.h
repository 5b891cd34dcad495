#pragma once

#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace engine {

enum class LogType { Log, Warning, Error, Assert, Exception };

const char* LogTypeName(LogType type);

struct Debug {
  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  static void LogAssertion(std::string_view message);
  static void LogException(const std::exception& e);
  static void LogException(std::string_view message);
  static void Write(LogType type, std::string_view message);
  // Logs an assertion failure when `condition` is false.
  static void Assert(bool condition, std::string_view message = "Assertion failed");

  // Text, stack trace text, level. Raised on the main thread; lines from other threads are
  // delivered at the start of the next frame.
  static Event<const std::string&, const std::string&, LogType>& logMessageReceived();
  // Messages at or above this level are echoed to stderr (tests raise it to keep output short).
  static void SetEchoLevel(LogType minimum);
  static void SetEchoEnabled(bool enabled);
  // Delivers lines logged by other threads; the engine calls it at step 1.
  static void FlushThreaded();
  // The thread whose lines are delivered at once; the engine's thread claims it when the engine is made.
  static void SetMainThread();
};

// Builds a message from pieces: Str("[Root]: ", count, " items").
template <class... Args>
std::string Str(const Args&... args) {
  std::ostringstream out;
  (out << ... << args);
  return out.str();
}

}  // namespace engine
