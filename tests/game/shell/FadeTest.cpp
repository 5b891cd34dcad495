/*
 * Steps UI panels through opening, closing and fading frame by frame, and checks alpha, scale,
 * active flags and event order between the steps. Panels come from MakePanel of the shared shell
 * base, and Record turns the events of a Fade into one list of words that a test compares as a
 * whole. WindowsTest adds a WindowsManager and a player, and sends the back key through the input
 * queue, so that window order, cursor lock and pause are checked along the route a real key takes.
 * The last two tests cover a list row that collapses under a RectFade and a panel that is cloned
 * while open.
 */
#include <gtest/gtest.h>

#include "engine/input/ControlsKit.h"
#include "engine/input/Input.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/shell/InterfaceManager.h"
#include "game/shell/RectFade.h"
#include "game/shell/WindowsManager.h"
#include "tests/game/shell/ShellTestSupport.h"

using namespace engine;
using namespace game;

namespace {

class FadeTest : public shell_test::ShellTest {
 protected:
  // Call this before the first Open, or "open" is missed. All listeners append to the one events
  // vector of the fixture, so recording two panels in one test would mix their sequences.
  void Record(Fade* f) {
    f->onOpenEvents.AddPersistentListener([this] { events.push_back("open"); });
    f->onOpenedEvents.AddPersistentListener([this] { events.push_back("opened"); });
    f->onBackEvents.AddPersistentListener([this] { events.push_back("back"); });
    f->onCloseEvents.AddPersistentListener([this] { events.push_back("close"); });
    f->onClosedEvents.AddPersistentListener([this] { events.push_back("closed"); });
  }
  std::vector<std::string> events;
};

TEST_F(FadeTest, OpenOfAnInactivePanelFadesInWithEventsInOrder) {
  Fade* f = MakePanel("Shop");
  Record(f);
  // Open has to switch the object on by itself; with the panel left active, the activeSelf check
  // below would prove nothing.
  f->gameObject()->SetActive(false);
  std::vector<std::string> tutorial;
  ShellLinks::tutorialAction = [&](const std::string& t) { tutorial.push_back(t); };
  f->Open();
  EXPECT_TRUE(f->active);
  EXPECT_TRUE(f->gameObject()->activeSelf());
  EXPECT_LT(Alpha(f), 0.09f);
  EXPECT_EQ(f->transform()->localScale(), Vector3::one * 0.95f);
  // The hook receives "OpenWindow" followed by the object's name, so the panel "Shop" gives
  // "OpenWindowShop".
  EXPECT_EQ(tutorial, std::vector<std::string>{"OpenWindowShop"});
  // At 0.2 s the fade is still under way, so only "open" has been raised. The next 0.3 s bring the
  // total to 0.5 s, by which the fade has ended and "opened" has followed.
  StepSeconds(0.2);
  EXPECT_GT(Alpha(f), 0.1f);
  EXPECT_LT(Alpha(f), 1.f);
  EXPECT_EQ(events, std::vector<std::string>{"open"});
  StepSeconds(0.3);
  EXPECT_FLOAT_EQ(Alpha(f), 1.f);
  EXPECT_EQ(f->transform()->localScale(), Vector3::one);
  EXPECT_TRUE(f->GetComponent<CanvasGroup>()->blocksRaycasts);
  EXPECT_EQ(events, (std::vector<std::string>{"open", "opened"}));
  f->Close();
  // The active flag drops inside Close, ahead of the fade. Code that needs the object to be gone
  // must wait for "closed" instead.
  EXPECT_FALSE(f->active);
  StepSeconds(0.5);
  EXPECT_EQ(events, (std::vector<std::string>{"open", "opened", "close", "closed"}));
  EXPECT_FALSE(f->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(Alpha(f), 0.f);
}

TEST_F(FadeTest, CloseDuringFadeInShrinksFromTheCurrentLook) {
  Fade* f = MakePanel("Panel");
  Step(1);
  f->Open();
  StepSeconds(0.1);
  const float a = Alpha(f);
  const Vector3 s = f->transform()->localScale();
  // Both bounds guard the premise: were the alpha already close to 0 or 1 after 0.1 s, Close would
  // not be interrupting a fade and the comparisons below would say nothing.
  ASSERT_GT(a, 0.1f);
  ASSERT_LT(a, 0.95f);
  f->Close();
  Step(1);
  EXPECT_LT(Alpha(f), a);
  EXPECT_LE(f->transform()->localScale().x, s.x);
  // A fully open window starts its shrink from the base scale.
  Fade* g = MakePanel("Open");
  Step(1);
  g->ForceOpen();
  // The scale is spoiled on purpose. A shrink that started from the current scale would leave x
  // near 0.5, so a value above 0.99 shows that Close put the base scale back first.
  g->transform()->SetLocalScale(Vector3::one * 0.5f);
  g->Close();  // reset to the base scale, then the first step of the shrink
  EXPECT_GT(g->transform()->localScale().x, 0.99f);
}

TEST_F(FadeTest, PanelsFadeAtTimeScaleZeroButDelaysWait) {
  Fade* f = MakePanel("Pause");
  Record(f);
  f->closeAfterOpen = true;
  // The panel closes by itself after this much game time. At time scale 0 the 1.0 s of frames
  // below add nothing to it; at scale 1 the next 0.3 s exceed the 0.2 s.
  f->delayToDeactive = 0.2f;
  Step(1);
  // Game time is frozen before Open, so a fade that still completes within 0.42 s must run on
  // unscaled time.
  Time::SetTimeScale(0.f);
  f->Open();
  StepSeconds(0.42);
  EXPECT_FLOAT_EQ(Alpha(f), 1.f);
  EXPECT_EQ(events, (std::vector<std::string>{"open", "opened"}));
  StepSeconds(1.0);
  EXPECT_TRUE(f->active);  // the close after opening waits for game time
  Time::SetTimeScale(1.f);
  StepSeconds(0.3);
  EXPECT_FALSE(f->active);
  StepSeconds(0.5);
  EXPECT_EQ(events.back(), "closed");
  // CloseWithDelay counts scaled time too.
  Fade* g = MakePanel("Later");
  Step(1);
  g->ForceOpen();
  Time::SetTimeScale(0.f);
  g->CloseWithDelay(0.1f);
  StepSeconds(0.5);
  EXPECT_TRUE(g->active);
  Time::SetTimeScale(1.f);
  StepSeconds(0.2);
  EXPECT_FALSE(g->active);
}

TEST_F(FadeTest, FadeTimeZeroEndsAtTheSecondStep) {
  Fade* f = MakePanel("Instant");
  Record(f);
  // With a time of 0 the full look is there when Open returns, but "opened" is raised one frame
  // later. A listener of "opened" therefore does not run inside the Open call here.
  f->time = 0.f;
  Step(1);
  f->Open();
  EXPECT_FLOAT_EQ(Alpha(f), 1.f);
  EXPECT_EQ(events, std::vector<std::string>{"open"});
  Step(1);
  EXPECT_EQ(events, (std::vector<std::string>{"open", "opened"}));
}

TEST_F(FadeTest, FadeTimeZeroBeforeTheFirstFrameLandsOnItsTarget) {
  // No frame has run, so the frame time is still 0.
  Fade* f = MakePanel("Early");
  // Fade time and frame time are both 0 here, and dividing one by the other would give NaN.
  // EXPECT_FLOAT_EQ never accepts NaN as equal to 1, so such a result would fail the checks below.
  f->time = 0.f;
  f->Open();
  EXPECT_FLOAT_EQ(Alpha(f), 1.f);
  EXPECT_EQ(f->transform()->localScale(), Vector3::one);
  Step(2);
  EXPECT_FLOAT_EQ(Alpha(f), 1.f);
  EXPECT_TRUE(f->active);
}

TEST_F(FadeTest, ForceCallsApplyLooksAtOnceAndToggleFlips) {
  Fade* f = MakePanel("Force");
  Record(f);
  Step(1);
  f->ForceOpen();
  EXPECT_TRUE(f->active);
  EXPECT_FLOAT_EQ(Alpha(f), 1.f);
  EXPECT_EQ(events, (std::vector<std::string>{"open", "opened"}));
  // Passing true puts "back" ahead of "close" and "closed". All three are raised within the call,
  // and the object is already inactive when it returns.
  f->ForceClose(true);
  EXPECT_EQ(events, (std::vector<std::string>{"open", "opened", "back", "close", "closed"}));
  EXPECT_FALSE(f->gameObject()->activeSelf());
  f->Toggle();
  EXPECT_TRUE(f->active);
  f->Toggle();
  EXPECT_FALSE(f->active);
}

TEST_F(FadeTest, CloseOnStartShowsThenClosesOnceAndBecomesOpenOnStart) {
  Fade* f = MakePanel("Hint");
  f->closeOnStart = true;
  f->disableOnFade = false;
  Step(1);
  StepSeconds(0.5);
  EXPECT_FALSE(f->active);
  EXPECT_TRUE(f->openOnStart);
  EXPECT_FALSE(f->closeOnStart);
  // The first close has swapped the two flags, so switching the object off and on now opens the
  // panel instead of closing it a second time.
  f->gameObject()->SetActive(false);
  f->gameObject()->SetActive(true);
  Step(2);
  EXPECT_TRUE(f->active);
}

class WindowsTest : public FadeTest {
 protected:
  void SetUp() override {
    // The base has to run first, because the manager and the player are created in the world it
    // prepares.
    FadeTest::SetUp();
    GameObject::Create("Windows")->AddComponent<WindowsManager>();
    player = LocalPlayer();
  }
  PlayerController* player = nullptr;
  // Press and release go into separate frames, so each call is one complete key stroke and two
  // calls in a row count as two presses. A call uses up two frames.
  void PressBack() {
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    e.key = KeyCode::Escape;
    InputSystem::Current().Queue(e);
    Step(1);
    e.type = InputEvent::Type::KeyUp;
    InputSystem::Current().Queue(e);
    Step(1);
  }
};

TEST_F(WindowsTest, BackKeyClosesTheNewestWindowAndCursorFollows) {
  Fade* a = MakePanel("A");
  Fade* b = MakePanel("B");
  a->closeble = b->closeble = true;
  // Only a is interactive, so the cursor depends on a alone, while both windows count for the back
  // key and for blockInput.
  a->interactive = true;
  Step(1);
  WindowsManager::Instance->UpdateMouse();
  EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
  a->Open();
  EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
  b->Open();
  a->Open();  // already registered: keeps its place
  ASSERT_EQ(WindowsManager::Instance->windows.size(), 2u);
  EXPECT_EQ(WindowsManager::Instance->windows.back().get(), b);
  EXPECT_TRUE(WindowsManager::Instance->blockInput());
  int backs = 0;
  b->onBackEvents.AddListener([&] { ++backs; });
  // The list is a, b at this point. The first press closes b and runs its back listener once; the
  // second closes a, which empties the list, ends the input block and locks the cursor again.
  PressBack();
  EXPECT_FALSE(b->active);
  EXPECT_TRUE(a->active);
  EXPECT_EQ(backs, 1);
  EXPECT_TRUE(WindowsManager::Instance->blockInput());
  PressBack();
  EXPECT_FALSE(WindowsManager::Instance->blockInput());
  EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
  // A window that is not interactive leaves the lock as it was.
  Fade* c = MakePanel("C");
  c->closeble = true;
  Step(1);
  c->Open();
  EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
}

TEST_F(WindowsTest, BackKeyWithoutWindowsPausesOnlyWhenNotPaused) {
  auto* hud = GameObject::Create("HUD")->AddComponent<InterfaceManager>();
  hud->pauseFade = MakePanel("Pause");
  int opens = 0;
  hud->pauseFade->onOpenEvents.AddListener([&] { ++opens; });
  Step(1);
  PressBack();
  EXPECT_TRUE(hud->pause);
  EXPECT_EQ(opens, 1);
  PressBack();
  EXPECT_EQ(opens, 1) << "already paused";
  // The on-screen "Pause" button acts as the back key.
  hud->SetPause(false);
  ControlsKit::Current().Add("Pause", KitControlType::Button);
  // The press names the control added just above. Since the pause was lifted first, it counts as a
  // new one and opens goes from 1 to 2.
  ControlsKit::QueuePress("Pause");
  Step(1);
  EXPECT_TRUE(hud->pause);
  EXPECT_EQ(opens, 2);
}

TEST_F(WindowsTest, ForceClosedOrDestroyedWindowsLeaveTheList) {
  Fade* a = MakePanel("A");
  Fade* b = MakePanel("B");
  a->closeble = b->closeble = true;
  Step(1);
  a->Open();
  b->Open();
  a->ForceClose(false);
  ASSERT_EQ(WindowsManager::Instance->windows.size(), 1u);
  // This window is never closed, only destroyed, so the list has to notice the loss by itself. The
  // step lets the destruction take effect before blockInput is asked.
  Object::Destroy(b->gameObject());
  Step(1);
  EXPECT_FALSE(WindowsManager::Instance->blockInput());
  // Touch input never locks the cursor.
  player->forceMobileInput = true;
  WindowsManager::Instance->UpdateMouse();
  EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
}

TEST_F(FadeTest, CollapsedSlotEndsWithinASecondUnderItsCanvas) {
  RectTransform* list = UIFactory::CreateElement("List", canvas->transform(), {300.f, 300.f});
  Image* row = UIFactory::CreateImage("Row", list->transform(), Color::white, {300.f, 50.f});
  Step(1);
  auto* holder = GameObject::Create("Holder");
  EnsureRect(holder);
  auto* fade = holder->AddComponent<RectFade>();
  fade->FadeOut(row->transform(), 0.5f);  // too slow to fall below 2 % in a second
  // The holder takes the row's place in the list and the row becomes its child. When the collapse
  // ends, the row hangs directly under the canvas and the list has no children left.
  EXPECT_EQ(row->transform()->parent(), holder->transform());
  EXPECT_EQ(holder->transform()->parent(), list->transform());
  StepSeconds(1.1);
  EXPECT_EQ(row->transform()->parent(), canvas->transform());
  EXPECT_EQ(list->transform()->childCount(), 0);
}

TEST_F(FadeTest, FadingAClonedPanelLeavesTheOriginalAlone) {
  Fade* f = MakePanel("Shop");
  Step(1);
  f->Open();
  StepSeconds(0.5);
  ASSERT_FLOAT_EQ(Alpha(f), 1.f);  // its panel group is cached by now, and copied with it
  // If the copy went on using the group cached by the original, closing the copy would take the
  // alpha of f down to 0; the last checks watch for that.
  Fade* copy = engine::Instantiate(f, canvas->transform());
  ASSERT_NE(copy, nullptr);
  Step(1);  // the copy starts closed
  EXPECT_FLOAT_EQ(Alpha(f), 1.f);
  copy->Open();
  StepSeconds(0.5);
  copy->Close();
  StepSeconds(0.5);
  EXPECT_FALSE(copy->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(Alpha(f), 1.f);
  EXPECT_TRUE(f->gameObject()->activeSelf());
}

}  // namespace
