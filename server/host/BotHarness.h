#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/net/Transport.h"

namespace server {

struct BotOptions {
  int bots = 4;
  double seconds = 3.0;  // on the harness clock
  std::string room = "soak";
  int objectsPerBot = 2;
  double callInterval = 0.05;   // each bot calls on each of its objects this often
  double sessionSeconds = 1.0;  // a bot leaves and rejoins after about this long in the room
  double settleSeconds = 3.0;   // quiet time at the end before the states are compared
  double timeLimit = 60.0;      // whole run, harness clock, failures included
  uint32_t seed = 1;
};

struct BotReport {
  int joins = 0;
  uint64_t bufferedSent = 0, unbufferedSent = 0;
  uint64_t bufferedReceived = 0, unbufferedReceived = 0, streamsReceived = 0;
  uint64_t orderErrors = 0;   // a reliable call missing, repeated or out of order
  uint64_t streamErrors = 0;  // an older state applied after a newer one
  bool sameState = false;     // every bot and a late observer hold the same objects and values
  std::vector<size_t> memorySamples;
  std::vector<std::string> problems;
  bool ok() const { return problems.empty() && orderErrors == 0 && streamErrors == 0 && sameState; }
  std::string Summary() const;
};

// Headless clients that join a room, instantiate objects, send buffered and unbuffered calls and
// streams, leave and rejoin, then check that every reliable call arrived in order and that all
// of them, and a late joiner, end with the same state. Runs on the engine given (for objects).
class BotHarness {
 public:
  using TransportFactory = std::function<std::unique_ptr<engine::Transport>()>;
  BotHarness(engine::Engine& engine, TransportFactory factory, std::string host, uint16_t port, BotOptions options);
  ~BotHarness();

  // Seconds; the steady clock when unset. The bots' clients use it too.
  void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }
  // Called between rounds, e.g. to service an in-process server or move a fake clock on.
  void SetPump(std::function<void()> pump) { pump_ = std::move(pump); }
  // Sampled at every rejoin and at the end, e.g. the server's memory.
  void SetMemoryProbe(std::function<size_t()> probe) { probe_ = std::move(probe); }
  // Asked every round; true ends the run early (a signal), reported as a problem.
  void SetStopRequest(std::function<bool()> stop) { stop_ = std::move(stop); }

  BotReport Run();

 private:
  struct Bot;
  double Now() const;
  void Round(double now, bool ending);
  void StepBot(Bot& bot, double now, bool ending);
  bool AllSettled() const;
  void Compare();

  engine::Engine& engine_;
  TransportFactory factory_;
  std::string host_;
  uint16_t port_;
  BotOptions options_;
  std::function<double()> clock_;
  std::function<void()> pump_;
  std::function<size_t()> probe_;
  std::function<bool()> stop_;
  std::vector<std::unique_ptr<Bot>> bots_;
  BotReport report_;
};

}  // namespace server
