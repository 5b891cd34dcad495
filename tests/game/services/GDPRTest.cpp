/*
 * Follows the consent popup through repeated starts of the title scene, which share one set of
 * preferences, so the answer given in one start decides what the next one shows. Start() empties
 * the scene, builds the title objects over a placeholder menu and reports whether the question
 * came up. The clock and advert services built along with the popup are checked too.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "game/content/ServicesContent.h"
#include "game/services/AdsManager.h"
#include "game/services/GDPR.h"
#include "tests/game/services/ServicesFixture.h"

namespace services_test {

using engine::GameObject;
using game::GDPR;

// The consent popup as the title scene builds it, over a stand-in for the title menu.
class GDPRTest : public ServicesWorld {
 protected:
  struct Title {
    GameObject* menu;
    GDPR* popup;
    // What ShowIfNotAnswered returned: true when the question was put up in this start.
    bool shown;
  };
  // One start of the title scene.
  Title Start() {
    // Clears the objects of the previous start, with a frame for the destruction to finish. The
    // preferences stay. Pointers in an earlier Title must not be used after this.
    for (GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects()) engine::Object::Destroy(go);
    Step();
    GameObject* menu = GameObject::Create("MainMenu");
    auto objects = game::BuildServicesTitleObjects(nullptr, menu);
    const bool shown = GDPR::ShowIfNotAnswered(objects.consent.get());
    Step();
    return {menu, objects.consent.get(), shown};
  }
};

TEST_F(GDPRTest, ShownAtEveryStartUntilTheAnswerIsYes) {
  Title first = Start();
  EXPECT_TRUE(first.shown);
  EXPECT_TRUE(first.popup->gameObject()->activeSelf());
  EXPECT_TRUE(first.popup->mainPanel->activeSelf());
  EXPECT_FALSE(first.menu->activeSelf());

  // Refusing only brings up the second panel; the menu returns when that is closed.
  first.popup->onNoClick();
  EXPECT_TRUE(first.popup->noAnswerPanel->activeSelf());
  EXPECT_TRUE(first.popup->gameObject()->activeSelf());
  first.popup->onCloseClick();
  EXPECT_TRUE(first.menu->activeSelf());
  EXPECT_FALSE(first.popup->gameObject()->activeSelf());
  // The default of -1 tells a stored refusal, 0, from a key that was never written.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("result_gdpr_sdk", -1), 0);

  Title second = Start();
  EXPECT_TRUE(second.shown);
  EXPECT_FALSE(second.menu->activeSelf());
  second.popup->onYesClick();
  EXPECT_TRUE(second.menu->activeSelf());
  EXPECT_FALSE(second.popup->gameObject()->activeSelf());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("result_gdpr"), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("result_gdpr_sdk"), 1);

  Title third = Start();
  EXPECT_FALSE(third.shown);
  EXPECT_TRUE(third.menu->activeSelf());
  EXPECT_FALSE(third.popup->gameObject()->activeSelf());
}

TEST_F(GDPRTest, TheTitleObjectsAreTheServicesTheGameExpects) {
  Title t = Start();
  (void)t;
  EXPECT_TRUE(game::TimeManager::instance);
  EXPECT_EQ(game::TimeManager::instance->gameObject()->name(), "time_manager");
  ASSERT_TRUE(game::AdsManager::instance);
  EXPECT_EQ(game::AdsManager::instance->RewardedKey(), "desktop-rewarded");
  EXPECT_EQ(adService->appId, "desktop-app");
}

}  // namespace services_test
