/*
 * Tests when coroutines resume, stop and fail, by letting routines on a component write to a log
 * that is compared after whole frames have been stepped. StartRoutine runs a routine up to its
 * first co_await at once; from then on Step() drives the engine, and the awaited object decides in
 * which phase the routine goes on. A RoutineHandle tests true while its routine is alive, so it
 * shows whether a stop, an exception or the loss of the host has ended it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class Host : public Behaviour {
  // The macro must name this very class, or AddComponent<Host>() does not compile.
  TINKER_COMPONENT(Host)
 public:
  std::vector<std::string> log;
  void Update() override { log.push_back("Update"); }
  void LateUpdate() override { log.push_back("LateUpdate"); }
  void FixedUpdate() override { log.push_back("FixedUpdate"); }

  // Waits once for each phase-bound kind and logs after each, so an entry's place among the Update
  // calls shows the phase of the resume.
  Routine Steps() {
    log.push_back("first");
    co_await NextFrame();
    log.push_back("next");
    co_await EndOfFrame();
    log.push_back("end");
    co_await FixedStep();
    log.push_back("fixed");
  }
  Routine WaitScaled(double s) {
    co_await Seconds(s);
    log.push_back("scaled");
  }
  Routine WaitReal(double s) {
    co_await RealSeconds(s);
    log.push_back("real");
  }
  Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("boom");
  }
  // The first tick comes inside StartRoutine and one more with each frame, so two steps give 3. It
  // has no end of its own: a false handle means it was stopped.
  Routine Forever() {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  }
  Routine StopsAll() {
    co_await NextFrame();
    StopAllRoutines();
    log.push_back("after stop");  // runs to the next suspension, then ends
    co_await NextFrame();
    log.push_back("never");
  }
  Routine Inner() {
    log.push_back("inner start");
    co_await NextFrame();
    log.push_back("inner end");
  }
  Routine Outer() {
    co_await Inner();
    log.push_back("outer after");
  }
  Routine DestroysOwnHost() {
    co_await NextFrame();
    Object::DestroyImmediate(gameObject());  // the engine's own path, as a scene teardown would
    // The host is already freed here while its routine still runs, so nothing from here on may use
    // a member.
    co_await NextFrame();
  }
  Routine DeactivatesOwnHost() {
    co_await NextFrame();
    gameObject()->SetActive(false);
    log.push_back("after deactivate");
    co_await NextFrame();
    log.push_back("never");
  }
  // A member, so that a test can stop the inner routine while AwaitsHandle waits on it.
  RoutineHandle awaited;
  Routine AwaitsHandle() {
    awaited = StartRoutine(Forever());
    co_await awaited;
    log.push_back("awaiter goes on");
  }
  int ticks = 0;
};

class Routines : public testing_support::TestWorld {
 protected:
  Host* MakeHost() {
    host = GameObject::Create("host")->AddComponent<Host>();
    return host;
  }
  Host* host = nullptr;
};

TEST_F(Routines, EachWaitResumesInItsPhase) {
  MakeHost();
  Step();  // Start runs; routines start from a clean frame
  host->log.clear();
  host->StartRoutine(host->Steps());
  EXPECT_EQ(host->log, (std::vector<std::string>{"first"})) << "the first part runs inside StartRoutine";
  host->log.clear();
  Step();
  // NextFrame resumes between Update and LateUpdate, EndOfFrame after LateUpdate of the same
  // frame. The wait for a fixed step begins after this frame's FixedUpdate, so "fixed" belongs to
  // the next frame.
  EXPECT_EQ(host->log, (std::vector<std::string>{"FixedUpdate", "Update", "next", "LateUpdate", "end"}));
  host->log.clear();
  Step();
  EXPECT_EQ(host->log, (std::vector<std::string>{"FixedUpdate", "fixed", "Update", "LateUpdate"}));
}

struct SecondsCase {
  double seconds;
  double timeScale;
  bool real;
  int framesUntilDone;  // at 0.02 s a frame; -1 = never within 200 frames
};

TEST_F(Routines, SecondsTable) {
  const SecondsCase cases[] = {
      {0.0, 1.0, false, 1},                                                // zero still waits one frame
      {0.1, 1.0, false, 5}, {0.1, 0.5, false, 10}, {0.1, 0.0, false, -1},  // scaled waits stop at scale 0
      {0.1, 0.0, true, 5},                                                 // real seconds ignore the scale
      {0.0, 0.0, true, 1},
  };
  for (const auto& c : cases) {
    // A fresh engine for each case keeps the host and routines of the case before out of it; the
    // host must be made anew, since the old one belonged to the replaced world.
    world = std::make_unique<Engine>();
    MakeHost();
    Time::SetTimeScale(static_cast<float>(c.timeScale));
    host->StartRoutine(c.real ? host->WaitReal(c.seconds) : host->WaitScaled(c.seconds));
    int frames = 0;
    const std::string done = c.real ? "real" : "scaled";
    auto finished = [&] { return std::find(host->log.begin(), host->log.end(), done) != host->log.end(); };
    // The limit ends the loop for a wait that never completes, such as 0.1 s at scale 0. At scale
    // 0.5 a frame of 0.02 s counts as 0.01 s, hence 10 frames for 0.1 s.
    while (!finished() && frames < 200) {
      Step();
      ++frames;
    }
    EXPECT_EQ(finished() ? frames : -1, c.framesUntilDone)
        << "seconds " << c.seconds << " scale " << c.timeScale << " real " << c.real;
  }
}

TEST_F(Routines, UntilAndWhileCheckEachFrame) {
  MakeHost();
  bool open = false;
  int whileCount = 3;
  // Host and flag come in as parameters because a coroutine copies those into its own frame;
  // captures would stay in the lambda object and dangle if it went away before the routine did.
  auto r = [](Host* h, bool* flag) -> Routine {
    co_await Until([flag] { return *flag; });
    h->log.push_back("until");
  };
  auto w = [](Host* h, int* n) -> Routine {
    // The predicate counts down as it is checked: 3 becomes 2, 1, then 0, so the third check ends
    // the wait, within the five frames stepped below.
    co_await While([n] { return --*n > 0; });
    h->log.push_back("while");
  };
  host->StartRoutine(r(host, &open));
  host->StartRoutine(w(host, &whileCount));
  Step(5);
  EXPECT_EQ(std::count(host->log.begin(), host->log.end(), "until"), 0);
  EXPECT_EQ(std::count(host->log.begin(), host->log.end(), "while"), 1);
  open = true;
  Step();
  EXPECT_EQ(std::count(host->log.begin(), host->log.end(), "until"), 1);
}

TEST_F(Routines, ExceptionEndsRoutineWithErrorLog) {
  MakeHost();
  RoutineHandle h = host->StartRoutine(host->Throws());
  // Throws() awaits before it throws, so the routine is still alive here and the error comes only
  // in the next step.
  EXPECT_TRUE(h);
  Step();
  EXPECT_FALSE(h);
  EXPECT_TRUE(Logged("boom"));
  EXPECT_EQ(CountLogs(LogType::Error), 1);
  Step(3);  // the engine goes on
}

TEST_F(Routines, StopFromInsideEndsAtNextSuspension) {
  MakeHost();
  RoutineHandle other = host->StartRoutine(host->Forever());
  RoutineHandle self = host->StartRoutine(host->StopsAll());
  Step(3);
  EXPECT_FALSE(self);
  EXPECT_FALSE(other);
  EXPECT_EQ(std::count(host->log.begin(), host->log.end(), "after stop"), 1);
  EXPECT_EQ(std::count(host->log.begin(), host->log.end(), "never"), 0);
}

TEST_F(Routines, DeactivatingOrDestroyingHostEndsRoutines) {
  MakeHost();
  RoutineHandle h = host->StartRoutine(host->Forever());
  Step(2);
  const int ticks = host->ticks;
  host->gameObject()->SetActive(false);
  // Checked with no step in between: SetActive(false) itself stops the routine.
  EXPECT_FALSE(h);
  host->gameObject()->SetActive(true);
  Step(2);
  EXPECT_EQ(host->ticks, ticks) << "reactivation does not resume a stopped routine";

  RoutineHandle h2 = host->StartRoutine(host->Forever());
  Object::Destroy(host->gameObject());
  // Unlike the deactivation above, Destroy is given a frame before its effect is checked.
  Step();
  EXPECT_FALSE(h2);
  EXPECT_EQ(world->RoutineCount(), 0u);
}

TEST_F(Routines, DisablingTheBehaviourKeepsRoutinesRunning) {
  MakeHost();
  RoutineHandle h = host->StartRoutine(host->Forever());
  host->SetEnabled(false);
  Step(2);
  EXPECT_TRUE(h);
  EXPECT_GE(host->ticks, 3);
}

TEST_F(Routines, AwaitingAnotherRoutineWaitsForItsEnd) {
  MakeHost();
  host->StartRoutine(host->Outer());
  // Awaiting a Routine starts it at once, so Inner's first part has run before StartRoutine
  // returns. Inner's end and the rest of Outer then fall in one frame.
  EXPECT_EQ(host->log, (std::vector<std::string>{"inner start"}));
  Step();
  EXPECT_EQ(std::count(host->log.begin(), host->log.end(), "inner end"), 1);
  EXPECT_EQ(std::count(host->log.begin(), host->log.end(), "outer after"), 1);
}

TEST_F(Routines, StopRoutineByHandleAndInvoke) {
  MakeHost();
  RoutineHandle h = host->StartRoutine(host->Forever());
  host->StopRoutine(h);
  EXPECT_FALSE(h);
  int calls = 0;
  host->Invoke([&] { ++calls; }, 0.05f, 0.1f);
  // First call after 0.05 s, then one every 0.1 s. Three frames reach 0.06 s, one call; five more
  // reach 0.16 s, past the second call at 0.15 s.
  Step(3);
  EXPECT_EQ(calls, 1);
  Step(5);
  EXPECT_EQ(calls, 2);
  host->CancelInvoke();
  Step(10);
  EXPECT_EQ(calls, 2);
}

TEST_F(Routines, InactiveHostCannotStart) {
  MakeHost();
  host->gameObject()->SetActive(false);
  RoutineHandle h = host->StartRoutine(host->Forever());
  EXPECT_FALSE(h);
  // Calling Forever() only builds the coroutine. Its body waits for StartRoutine, which refuses an
  // inactive host, so not even the first tick happens.
  EXPECT_EQ(host->ticks, 0);
}

TEST_F(Routines, HostGoneOrInactiveInsideItsOwnResume) {
  MakeHost();
  RoutineHandle h = host->StartRoutine(host->DeactivatesOwnHost());
  Step(3);
  EXPECT_FALSE(h);
  EXPECT_EQ(std::count(host->log.begin(), host->log.end(), "after deactivate"), 1);
  EXPECT_EQ(std::count(host->log.begin(), host->log.end(), "never"), 0);

  auto* doomed = GameObject::Create("doomed")->AddComponent<Host>();
  RoutineHandle d = doomed->StartRoutine(doomed->DestroysOwnHost());
  Step(3);  // under ASan: nothing touches the freed host after the resume
  EXPECT_FALSE(d);
  EXPECT_EQ(world->RoutineCount(), 0u);
}

TEST_F(Routines, StoppingAnAwaitedRoutineLetsTheAwaiterGoOn) {
  MakeHost();
  RoutineHandle outer = host->StartRoutine(host->AwaitsHandle());
  Step(2);
  EXPECT_TRUE(outer);
  host->StopRoutine(host->awaited);
  // To the awaiter a stop counts as an end: it resumes and finishes by the next frame instead of
  // waiting on a routine that is gone.
  Step();
  EXPECT_FALSE(outer);
  EXPECT_EQ(std::count(host->log.begin(), host->log.end(), "awaiter goes on"), 1);
}

}  // namespace
