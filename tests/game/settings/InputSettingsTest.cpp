/*
 * Tests the input settings against a small JSON store, with key events scripted by frame number. A
 * test queues keys with At, calls Step for each frame and then asks for states directly or runs
 * the Update functions that call bound handlers. Axis states depend on the previous frame's state,
 * so the frames at which they are asked for matter. The store is a global instance, installed in
 * SetUp and cleared in TearDown; the last test clears it to load the shipped one.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "game/settings/InputSettings.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace game;

namespace {
// "Jump" appears twice on purpose, to show which entry wins. Throttle, Forward and Both read the
// same Lever, yet each action has its own actionAxes entry and so its own state. Lever is
// normalised and Sum is not.
const char* kStore = R"({
  "actionDatabase": [
    {"name": "Jump", "type": "KeyCode", "keys": ["space"]},
    {"name": "Jump", "type": "KeyCode", "keys": ["j"]},
    {"name": "Throttle", "type": "Axis",
     "actionAxes": [{"axisName": "Lever", "threshold": 0.5}]},
    {"name": "Forward", "type": "Axis",
     "actionAxes": [{"axisName": "Lever", "threshold": 0.5, "axisStateClamp": "OnlyPositive"}]},
    {"name": "Both", "type": "Mixed", "keys": ["b"],
     "actionAxes": [{"axisName": "Lever", "threshold": 0.5}]}
  ],
  "axesDatabase": [
    {"name": "Lever", "type": "Custom", "customKeys": [{"negativeKey": "s", "positiveKey": "w"}], "normalize": true},
    {"name": "Pair", "type": "Custom", "customKeys": [{"negativeKey": "a", "positiveKey": "d"}]},
    {"name": "Sum", "type": "Mixed", "engineAxes": ["Horizontal"], "customKeys": [{"negativeKey": "a", "positiveKey": "d"}]}
  ]
})";
}  // namespace

class InputSettingsTest : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    std::string error;
    auto store = InputSettings::FromJson(kStore, &error);
    ASSERT_TRUE(store) << error;
    InputSettings::SetInstance(std::move(store));
    script = std::make_shared<InputScript>();
    InputSystem::Current().SetScript(script);
  }
  void TearDown() override {
    InputSettings::SetInstance(nullptr);
    TestWorld::TearDown();
  }
  // Returns a reference, so getAxisState advances the state kept in the store and not that of a
  // copy. The action must exist and have at least one axis.
  ActionAxis& LeverOf(const char* action) { return InputSettings::m_Instance().FindAction(action)->actionAxes[0]; }
  std::shared_ptr<InputScript> script;
};

TEST_F(InputSettingsTest, AxisButtonStatesFrameByFrame) {
  // Held for three frames, then a one-frame press, then a negative press.
  script->At(0).KeyDown(KeyCode::W).At(3).KeyUp(KeyCode::W);
  // Down and up in the same frame still read as PositiveDown in frame 5 and PositiveUp in frame 6,
  // so a short tap is not lost.
  script->At(5).KeyDown(KeyCode::W).KeyUp(KeyCode::W);  // held exactly one frame (released next)
  script->At(9).KeyDown(KeyCode::S).At(11).KeyUp(KeyCode::S);
  using S = AxisState;
  // The index is the frame number: W gives frames 0 to 3, the tap 5 and 6, and S 9 to 11.
  const std::vector<S> expected = {S::PositiveDown,  S::PositivePress, S::PositivePress, S::PositiveUp, S::NONE,
                                   S::PositiveDown,  S::PositiveUp,    S::NONE,          S::NONE,       S::NegativeDown,
                                   S::NegativePress, S::NegativeUp,    S::NONE};
  for (size_t f = 0; f < expected.size(); ++f) {
    Step();
    EXPECT_EQ(LeverOf("Throttle").getAxisState(), expected[f]) << "frame " << f;
    // A second question in the same frame must not advance the state, or PositiveDown would
    // already read as PositivePress.
    EXPECT_EQ(LeverOf("Throttle").getAxisState(), expected[f]) << "asked twice, frame " << f;
    // The positive-only clamp never reports the negative press.
    const S fwd = LeverOf("Forward").getAxisState();
    EXPECT_FALSE(fwd == S::NegativeDown || fwd == S::NegativePress || fwd == S::NegativeUp) << f;
  }
}

// A lever pushed straight from one side to the other stays held: no new Down on the other side.
TEST_F(InputSettingsTest, AxisSwitchingSidesWhileHeldReadsPress) {
  // S joins the held W at frame 2 and the negative key wins, so the lever flips to negative.
  // Releasing S at frame 4 flips it back, and letting go of W at frame 6 gives the one PositiveUp.
  script->At(0).KeyDown(KeyCode::W).At(2).KeyDown(KeyCode::S).At(4).KeyUp(KeyCode::S).At(6).KeyUp(KeyCode::W);
  using S = AxisState;
  const std::vector<S> expected = {S::PositiveDown,  S::PositivePress, S::NegativePress, S::NegativePress,
                                   S::PositivePress, S::PositivePress, S::PositiveUp,    S::NONE};
  for (size_t f = 0; f < expected.size(); ++f) {
    Step();
    EXPECT_EQ(LeverOf("Throttle").getAxisState(), expected[f]) << "frame " << f;
  }
  // From a Down of a single frame, too.
  script->At(20).KeyDown(KeyCode::W).At(21).KeyDown(KeyCode::S);
  // The loop ran frames 0 to 7, so 13 more steps end on frame 20. The state last read was NONE,
  // hence a fresh Down.
  Step(13);  // up to frame 20
  EXPECT_EQ(LeverOf("Throttle").getAxisState(), S::PositiveDown);
  Step();
  EXPECT_EQ(LeverOf("Throttle").getAxisState(), S::NegativePress);
}

TEST_F(InputSettingsTest, AxisValues) {
  // With A and D both held the pair gives -1; once A is released at frame 1, D alone gives +1.
  script->At(0).KeyDown(KeyCode::A).KeyDown(KeyCode::D).At(1).KeyUp(KeyCode::A);
  Step();
  EXPECT_FLOAT_EQ(InputSettings::GetAxis("Pair"), -1.f);  // both keys of a pair: the negative wins
  // Twenty frames give the smoothed engine axis time to reach 1, and adding the key pair's 1 makes
  // 2.
  Step(20);
  // Engine axis (smoothed up to 1) plus the key pair, not normalised.
  EXPECT_FLOAT_EQ(InputSettings::GetAxis("Sum"), 2.f);
  // An unknown axis reads as 0 and leaves a message in the log.
  EXPECT_FLOAT_EQ(InputSettings::GetAxis("Nope"), 0.f);
  EXPECT_TRUE(Logged("Axis Nope Not Found."));
}

TEST_F(InputSettingsTest, ActionsByKeyAndAxisAndDuplicateNames) {
  script->At(0).KeyDown(KeyCode::Space).KeyDown(KeyCode::J).KeyDown(KeyCode::B).KeyDown(KeyCode::W);
  Step();
  EXPECT_TRUE(InputSettings::GetAction("Jump", ActionState::Down));
  // The frame of the Down counts as Press as well.
  EXPECT_TRUE(InputSettings::GetAction("Jump", ActionState::Press));
  EXPECT_FALSE(InputSettings::GetAction("Jump", ActionState::Up));
  // A key match answers before the action's axes are advanced.
  EXPECT_TRUE(InputSettings::GetAction("Both", ActionState::Down));
  // W is held too, so the state would have left NONE if the axis had been asked; key B answered
  // first.
  EXPECT_EQ(InputSettings::m_Instance().FindAction("Both")->actionAxes[0].axisState, AxisState::NONE);
  EXPECT_TRUE(InputSettings::GetAction("Throttle", ActionState::Down));
  EXPECT_TRUE(InputSettings::GetActionByAxis("Throttle", AxisState::PositiveDown));
  // "Jump" has keys but no axes, so asking for it by axis is simply false.
  EXPECT_FALSE(InputSettings::GetActionByAxis("Jump", AxisState::PositiveDown));
  script->At(1).KeyUp(KeyCode::Space);
  Step();
  // The second "Jump" (key j, still held) is never used.
  EXPECT_TRUE(InputSettings::GetAction("Jump", ActionState::Up));
  EXPECT_FALSE(InputSettings::GetAction("Jump", ActionState::Press));
  // Unknown actions answer false, and the two lookups log different messages.
  EXPECT_FALSE(InputSettings::GetAction("Fly", ActionState::Down));
  EXPECT_TRUE(Logged("Action Fly Not Found!"));
  EXPECT_FALSE(InputSettings::GetActionByAxis("Fly", AxisState::PositiveDown));
  EXPECT_TRUE(Logged("ActionAxis Fly Not Found!"));
}

TEST_F(InputSettingsTest, BindingAndUnbindingHandlers) {
  int a = 0, b = 0;
  // The first argument is the handler's name; the same ha object is used to bind, bind again and
  // unbind.
  InputActionCallback ha("A", [&] { ++a; }), hb("B", [&] { ++b; });
  InputSettings::BindAction("Jump", ActionState::Down, ha);
  InputSettings::BindAction("Jump", ActionState::Down, ha);  // ignored: already bound
  InputSettings::BindAction("Jump", ActionState::Down, hb);
  // One unbind has to be enough after two binds. Had the second been stored, a would be called
  // once below.
  InputSettings::UnbindAction("Jump", ActionState::Down, ha);  // b stays bound
  script->At(0).Tap(KeyCode::Space).At(3).Tap(KeyCode::Space);
  Step();
  InputSettings::UpdateActionEvents();
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  // The flag tells whether a Down handler is left: true while hb is bound, false once it is
  // removed too.
  EXPECT_TRUE(InputSettings::m_Instance().FindAction("Jump")->actionEvents.hasDown);
  InputSettings::UnbindAction("Jump", ActionState::Down, hb);
  EXPECT_FALSE(InputSettings::m_Instance().FindAction("Jump")->actionEvents.hasDown);

  InputSettings::BindAction("Fly", ActionState::Down, ha);
  EXPECT_TRUE(Logged("Action Fly Not Found."));
  InputSettings::BindAxis("Nope", InputAxisCallback("x", [](float) {}));
  EXPECT_TRUE(Logged("Axis Nope Not Found."));
}

TEST_F(InputSettingsTest, HandlersOfDestroyedObjectsAreNeverCalled) {
  auto* owner = GameObject::Create("player");
  int calls = 0;
  float last = 0.f;
  // Passing the owner ties the handler to that object's life, so nobody has to unbind it by hand.
  InputSettings::BindAction("Jump", ActionState::Press, InputActionCallback(owner, "Jump", [&] { ++calls; }));
  InputSettings::BindAxis("Lever", InputAxisCallback(owner, "Lever", [&](float v) { last = v; }));
  script->At(0).KeyDown(KeyCode::Space).KeyDown(KeyCode::W);
  Step();
  InputSettings::UpdateActionEvents();
  InputSettings::UpdateAxisHandlers();
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(last, 1.f);
  // Both keys are still held in the next frame, so Press and the axis would call the handlers
  // again if they were still bound.
  Object::DestroyImmediate(owner);
  Step();
  InputSettings::UpdateActionEvents();
  InputSettings::UpdateAxisHandlers();
  EXPECT_EQ(calls, 1);
  // Handlers of the dead owner are also removed during the update, which clears the flags that
  // mark the action and the axis as in use.
  EXPECT_FALSE(InputSettings::m_Instance().FindAction("Jump")->actionEvents.hasPress);
  EXPECT_FALSE(InputSettings::m_Instance().FindAxis("Lever")->useIt);
}

TEST_F(InputSettingsTest, AxisEventsCallTheFirstBoundStateOncePerAction) {
  std::vector<std::string> calls;
  InputSettings::BindActionByAxis("Throttle", AxisState::PositiveDown,
                                  InputActionCallback("pd", [&] { calls.push_back("pd"); }));
  InputSettings::BindActionByAxis("Throttle", AxisState::PositiveUp,
                                  InputActionCallback("pu", [&] { calls.push_back("pu"); }));
  InputSettings::BindActionByAxis("Throttle", AxisState::NONE,
                                  InputActionCallback("none", [&] { calls.push_back("none"); }));
  // The four frames read PositiveDown, PositivePress, PositiveUp and NONE. Nothing is bound to the
  // press, and the handler bound to NONE is not called in the last frame, which leaves "pd" and
  // "pu".
  script->At(0).KeyDown(KeyCode::W).At(2).KeyUp(KeyCode::W);
  for (int i = 0; i < 4; ++i) {
    Step();
    InputSettings::UpdateActionAxisEvents();
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"pd", "pu"}));
}

TEST(InputSettingsResource, ShippedStoreHasTheInputManagersNames) {
  // Without an instance, m_Instance loads the shipped store, so a renamed action or axis there
  // fails here.
  InputSettings::SetInstance(nullptr);
  auto& s = InputSettings::m_Instance();
  for (const char* action : {"Pause", "Run", "Jump", "Crouch", "Place", "Delete", "Block Cursor", "Unblock Cursor",
                             "Change", "ChangeReverse"})
    EXPECT_NE(s.FindAction(action), nullptr) << action;
  for (const char* axis : {"Move Horizontal", "Move Vertical", "Look Horizontal", "Look Vertical"})
    EXPECT_NE(s.FindAxis(axis), nullptr) << axis;
  InputSettings::SetInstance(nullptr);

  std::string error;
  // One unknown key name rejects the whole store, and the error has to quote it so that the faulty
  // entry can be found.
  EXPECT_EQ(InputSettings::FromJson("{\"actionDatabase\": [{\"name\": \"X\", \"keys\": [\"nokey\"]}]}", &error),
            nullptr);
  EXPECT_NE(error.find("nokey"), std::string::npos);
  EXPECT_EQ(InputSettings::FromJson("not json", &error), nullptr);
}
