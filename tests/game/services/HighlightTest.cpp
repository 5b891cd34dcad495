/*
 * Drives a highlight overlay that pulses its alpha over a UI element, using fixed time steps so
 * that the alpha can be compared at known moments. Control() makes the element in a chosen active
 * state, and the tests then start the pulse by a direct call or by enabling the object.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "game/services/HighlightOnEnable.h"
#include "tests/game/services/ServicesFixture.h"

using namespace engine;
using namespace game;

namespace {

class HighlightTest : public services_test::ServicesWorld {
 protected:
  HighlightOnEnable* Control(bool active) {
    auto* rect = UIFactory::CreateElement("shop_button", nullptr, Vector2(80, 40));
    // The state is set before the component is added, so an inactive control is not enabled until
    // a test does it.
    rect->gameObject()->SetActive(active);
    auto* h = rect->gameObject()->AddComponent<HighlightOnEnable>();
    h->duration = 0.5f;
    return h;
  }
};

TEST_F(HighlightTest, AnInactiveControlGetsItsOverlayButNoPulse) {
  HighlightOnEnable* h = Control(false);
  h->HighLight();
  ASSERT_TRUE(h->image);
  EXPECT_EQ(h->image->gameObject()->name(), "shop_button_highlight");
  EXPECT_FALSE(h->image->raycastTarget);
  EXPECT_FLOAT_EQ(h->image->color().a, 0.f);
  EXPECT_FALSE(h->pulsing());
}

TEST_F(HighlightTest, APulseRisesFallsAndRestartsOnceWhenAskedTwice) {
  HighlightOnEnable* h = Control(true);
  h->HighLight();
  // Ten steps of 0.02 s make 0.2 s, within the duration of 0.5 s.
  Step(10, 0.02);
  const float risen = h->image->color().a;
  EXPECT_GT(risen, 0.1f);
  h->HighLight();
  EXPECT_TRUE(h->pulsing());
  EXPECT_NEAR(h->image->color().a, risen, 0.02f) << "the restart goes on from the colour where it is";
  // Now 0.4 s have passed since the first call but only 0.2 s since the restart.
  Step(10, 0.02);
  EXPECT_GT(h->image->color().a, risen) << "still rising: the elapsed time started again";
  h->StopHighLight();
  EXPECT_FALSE(h->pulsing());
  EXPECT_FLOAT_EQ(h->image->color().a, 0.f);
}

TEST_F(HighlightTest, EnablingPulsesOnlyDuringTheTutorial) {
  HighlightOnEnable* outside = Control(false);
  outside->gameObject()->SetActive(true);
  EXPECT_FALSE(outside->pulsing());
  PlayerPrefs::SetInt("Tutorial", 1);
  HighlightOnEnable* inside = Control(false);
  inside->gameObject()->SetActive(true);
  EXPECT_TRUE(inside->pulsing());
}

}  // namespace
