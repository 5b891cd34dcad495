/*
 * Checks the order, counters and lifetime of the renderer's overlay passes, and that Screen
 * reports the size given to the renderer.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "tests/support/TestWorld.h"

using namespace engine;

class OverlayTest : public testing_support::TestWorld {};

TEST_F(OverlayTest, PassesRunInSortOrderAndEndWithTheirOwner) {
  auto& r = Renderer::Current();
  std::vector<std::string> calls;
  auto* owner = GameObject::Create("canvas");
  r.AddOverlayPass(
      owner,
      [&](OverlayContext& c) {
        calls.push_back("b");
        EXPECT_EQ(c.screenWidth, Screen::width());
        EXPECT_FALSE(c.glContext);
        c.DrawRect(Rect(0, 0, 10, 10), Color::red);
      },
      5);
  // Added second but run first, because -1 sorts before 5. With a null owner no object's
  // destruction ends the pass, so it is the one left at the end.
  r.AddOverlayPass(
      nullptr, [&](OverlayContext&) { calls.push_back("a"); }, -1);
  // Shares sort order 5 with the owner's pass; equal orders run in the order they were added, so
  // "b" comes before "c".
  const int late = r.AddOverlayPass(
      nullptr, [&](OverlayContext&) { calls.push_back("c"); }, 5);
  Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(r.lastFrame().overlayPasses, 3);
  EXPECT_EQ(r.lastFrame().overlayDrawCalls, 1);

  calls.clear();
  Object::Destroy(owner);
  r.RemoveOverlayPass(late);
  Step();  // destroyed at the end of this frame: its pass still ran
  calls.clear();
  Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

TEST_F(OverlayTest, ScreenSizeFollowsTheRenderer) {
  Renderer::Current().SetScreenSize(640, 480);
  EXPECT_EQ(Screen::width(), 640);
  EXPECT_EQ(Screen::height(), 480);
}
