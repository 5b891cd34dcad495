/*
 * Tests the input queries by playing scripted events instead of using real devices. A test fills
 * an InputScript, through At(frame) calls or by parsing text, installs it in the InputSystem and
 * then steps frames. Frame 0 of a script is the first Step after its installation, so Step(n)
 * leaves the queries showing script frame n - 1. The same scripts also drive the on-screen
 * controls of ControlsKit.
 */
#include <gtest/gtest.h>

#include "engine/input/ControlsKit.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "tests/support/TestWorld.h"

using namespace engine;

class InputTest : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    script = std::make_shared<InputScript>();
  }
  // Called apart from SetUp so that a test can fill the script first; it must come before the
  // first Step.
  void Run() { InputSystem::Current().SetScript(script); }
  struct KeyState {
    bool down, held, up;
    bool operator==(const KeyState&) const = default;
  };
  // The values follow the field order of KeyState: went down, is held, went up.
  static KeyState Key(KeyCode k) { return {Input::GetKeyDown(k), Input::GetKey(k), Input::GetKeyUp(k)}; }
  std::shared_ptr<InputScript> script;
};

TEST_F(InputTest, KeyWentDownHeldWentUpAcrossFrames) {
  script->At(0).KeyDown(KeyCode::Space).At(3).KeyUp(KeyCode::Space);
  Run();
  const std::vector<KeyState> expected = {
      {true, true, false}, {false, true, false}, {false, true, false}, {false, false, true}, {false, false, false}};
  for (size_t f = 0; f < expected.size(); ++f) {
    Step();
    EXPECT_EQ(Key(KeyCode::Space), expected[f]) << "frame " << f;
  }
  EXPECT_FALSE(Input::anyKey());
}

// A release in the same frame as its press is put off to the next frame, so even the shortest tap
// is seen as held for one frame and then as released.
TEST_F(InputTest, PressAndReleaseInOneFrameReportsBoth) {
  script->At(0).KeyDown(KeyCode::E).KeyUp(KeyCode::E).MouseDown(0).MouseUp(0);
  Run();
  Step();
  EXPECT_EQ(Key(KeyCode::E), (KeyState{true, true, false}));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  Step();
  EXPECT_EQ(Key(KeyCode::E), (KeyState{false, false, true}));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(Input::GetKeyUp("mouse 0"));
  Step();
  EXPECT_EQ(Key(KeyCode::E), (KeyState{false, false, false}));
}

TEST_F(InputTest, MousePositionDeltaScrollAndNamedKeys) {
  script->At(0).MouseMove({100, 50}).At(1).MouseMove({110, 45}).Scroll(2).At(2).KeyDown(KeyCode::LeftShift);
  Run();
  Step(2);
  EXPECT_EQ(Input::mousePosition(), Vector3(110, 45, 0));
  // The pointer moved by (10, -5) and the wheel by 2; the axes report a tenth of each: 1, -0.5 and
  // 0.2.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -0.5f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
  Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.f);
  EXPECT_TRUE(Input::GetKey("left shift"));
  EXPECT_FALSE(Input::GetKey("no such key"));
}

TEST_F(InputTest, KeyAxesSmoothWhileRawSnaps) {
  script->At(0).KeyDown(KeyCode::D).At(20).KeyUp(KeyCode::D).KeyDown(KeyCode::LeftArrow);
  Run();
  Step();  // 0.02 s at 3 units a second
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.06f, 1e-5);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.f);
  // Twenty frames of 0.06 would make 1.2, so this also shows the clamp at 1.
  Step(19);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.f);
  Step();  // reversing snaps through zero
  // Without the snap to zero, one frame in the other direction would give 1 - 0.06 = 0.94.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.06f, 1e-5);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1.f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.f);
}

TEST_F(InputTest, TouchPhasesAndMouseAsTouch) {
  script->At(0).TouchDown(3, {10, 10}).At(1).TouchMove(3, {20, 10}).At(3).TouchUp(3, {20, 10});
  Run();
  std::vector<TouchPhase> phases;
  for (int i = 0; i < 5; ++i) {
    Step();
    // Canceled merely marks a frame without a touch here. Frame 2 has no event, which makes the
    // resting finger Stationary, and the touch is still listed in the frame where it ended.
    phases.push_back(Input::touchCount() ? Input::GetTouch(0).phase : TouchPhase::Canceled);
  }
  EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary,
                                             TouchPhase::Ended, TouchPhase::Canceled}));

  InputSystem::Current().simulateTouchWithMouse = true;
  auto s2 = std::make_shared<InputScript>();
  s2->At(0).MouseMove({5, 6}).MouseDown(0);
  // A new script starts again at its own frame 0, whatever the old one had reached.
  InputSystem::Current().SetScript(s2);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(5, 6));
}

TEST_F(InputTest, KitButtonTable) {
  auto& kit = ControlsKit::Current();
  kit.Add("Jump", KitControlType::Button);
  auto& stick = kit.Add("Move Joystick", KitControlType::Joystick);
  // Only the horizontal axis is given a name, which is why "Vertical" finds no stick below.
  stick.horizontalAxisName = "Horizontal";
  script->At(0).KitDown("Jump").KitAxes("Move Joystick", {0.5f, -1.f}).At(2).KitUp("Jump");
  script->At(4).KitDown("Jump").KitUp("Jump");
  Run();
  struct Row {
    bool down, held, up;
  };
  // A tap in one frame, as at frame 4, reports its release in frame 5, just as for keys.
  const std::vector<Row> rows = {{true, true, false},   {false, true, false}, {false, false, true},
                                 {false, false, false}, {true, true, false},  {false, false, true}};
  for (size_t f = 0; f < rows.size(); ++f) {
    Step();
    EXPECT_EQ(kit.GetButtonDown("Jump"), rows[f].down) << f;
    EXPECT_EQ(kit.GetButton("Jump"), rows[f].held) << f;
    EXPECT_EQ(kit.GetButtonUp("Jump"), rows[f].up) << f;
  }
  EXPECT_TRUE(kit.Exists("Move Joystick"));
  EXPECT_FALSE(kit.Exists("Fly"));
  EXPECT_FALSE(kit.GetButtonDown("Fly"));
  // Set once at frame 0 and still there after frame 5: stick axes hold until something changes
  // them.
  EXPECT_EQ(kit.GetAxes("Move Joystick"), Vector2(0.5f, -1.f));
  EXPECT_FLOAT_EQ(kit.GetAxis("Horizontal"), 0.5f);
  EXPECT_FLOAT_EQ(kit.GetAxis("Vertical"), 0.f);  // falls back to the engine axis
  kit.SetEnabled("Move Joystick", false);
  EXPECT_EQ(kit.GetAxes("Move Joystick"), Vector2(0, 0));
  kit.ShowAll(false);
  EXPECT_FALSE(kit.visible());
}

// On the desktop the stick is there but nobody touches it: the keys must still move the player.
TEST_F(InputTest, AStickAtRestGivesWayToTheKeys) {
  auto& kit = ControlsKit::Current();
  auto& stick = kit.Add("Move Joystick", KitControlType::Joystick);
  stick.horizontalAxisName = "Horizontal";
  stick.verticalAxisName = "Vertical";
  script->At(0).KeyDown(KeyCode::W).At(60).KitAxes("Move Joystick", {-0.25f, 0.f});
  Run();
  Step(30);
  EXPECT_FLOAT_EQ(kit.GetAxis("Vertical"), 1.f) << "the key, through a stick at rest";
  EXPECT_FLOAT_EQ(kit.GetAxis("Horizontal"), 0.f);
  // Runs frames 30 to 60, so the stick event of frame 60 has just been applied.
  Step(31);
  EXPECT_FLOAT_EQ(kit.GetAxis("Horizontal"), -0.25f) << "a touched stick wins";
}

TEST_F(InputTest, ScriptFromTextDrivesFrames) {
  std::string error;
  ASSERT_TRUE(
      script->Parse("# walk then jump\n0 keydown w\n2 tap space 2\n3 mouse 4 5\n4 text hi there\n5 keyup W\n", &error))
      << error;
  Run();
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
  // Frames 1 and 2. "tap space 2" presses in frame 2 and releases two frames later, in frame 4, so
  // the key is still held in frame 3.
  Step(2);
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  Step();
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  EXPECT_EQ(Input::mousePosition(), Vector3(4, 5, 0));
  Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_EQ(Input::inputString(), "hi there");
  Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
  EXPECT_TRUE(script->finished());

  // Numbers out of range are a bad line like any other, never an exception out of the parser.
  for (const char* bad : {"x keydown w", "1 keydown nokey", "1 fly", "2 mouse 1", "-1 quit", "0 tap a 99999999999",
                          "99999999999 quit", "2000000000 quit", "1000000000 tap a 5", "0 tap a 1000000001"}) {
    InputScript s;
    EXPECT_FALSE(s.Parse(bad, &error)) << bad;
    EXPECT_NE(error.find("line 1"), std::string::npos);
  }
}

// Named steps, frames counted from the line before, a click and a spread turn: what a long
// play-through script is written with.
TEST_F(InputTest, ScriptStepsRelativeFramesClickAndTurn) {
  std::string error;
  // A step takes the frame of the line before it, or 0 at the start: "aim" is 10. The turn is at
  // 10 + 5 = 15, the tap at 25, the wait and "end" at 45. The turn's own three frames do not push
  // later lines back.
  ASSERT_TRUE(
      script->Parse("step start\n10 click 4 5\nstep aim\n+5 turn 30 -9 3\n+10 tap w\n+20 wait\nstep end\n", &error))
      << error;
  EXPECT_EQ(script->StepFrame("start"), 0);
  EXPECT_EQ(script->StepFrame("aim"), 10);
  EXPECT_EQ(script->StepFrame("end"), 45);
  EXPECT_EQ(script->StepFrame("nowhere"), -1);
  EXPECT_EQ(script->StepNames(), (std::vector<std::string>{"start", "aim", "end"}));
  Run();
  Step(11);
  EXPECT_EQ(Input::mousePosition(), Vector3(4, 5, 0));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  Step(2);
  EXPECT_TRUE(Input::GetMouseButtonUp(0)) << "released two frames later";
  Step(3);  // frame 15: the turn begins
  const InputSystem& in = InputSystem::Current();
  // The turn of (30, -9) is spread evenly over 3 frames, 10 and -3 in each, here frames 15 to 17.
  EXPECT_FLOAT_EQ(in.mouseDelta().x, 10.f);
  EXPECT_FLOAT_EQ(in.mouseDelta().y, -3.f);
  Step(2);
  EXPECT_FLOAT_EQ(in.mouseDelta().x, 10.f) << "the last third";
  Step();
  EXPECT_FLOAT_EQ(in.mouseDelta().x, 0.f);
  Step(7);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::W)) << "ten frames after the turn's line";

  InputScript here;
  ASSERT_TRUE(here.Parse("0 mouse 7 8\n1 click\n", &error)) << error;
  InputSystem::Current().SetScript(std::make_shared<InputScript>(here));
  Step(2);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(7, 8, 0)) << "a click without a place does not move the pointer";

  // Refused here are a step without a name or with one already used, a turn over zero frames or
  // without a length, and a click with half a place. Some of these scripts have several lines, so
  // the line number is not checked.
  for (const char* bad : {"step\n", "step a\n1 quit\nstep a\n", "+x quit", "5 turn 1 1 0", "5 turn 1 1",
                          "+1000000001 quit", "5 click 3", "5 click 3 x"}) {
    InputScript s;
    EXPECT_FALSE(s.Parse(bad, &error)) << bad;
  }
}
