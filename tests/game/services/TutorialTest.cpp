#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/platform/Localization.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/items/Catalogue.h"
#include "game/items/Item.h"
#include "game/items/ItemsLinks.h"
#include "game/items/ProductsManager.h"
#include "game/player/PlayerLinks.h"
#include "game/services/Tutorial.h"
#include "game/shell/ShellLinks.h"
#include "tests/game/services/ServicesFixture.h"

using namespace engine;
using namespace game;

namespace {

class TutorialTest : public services_test::ServicesWorld {
 protected:
  void TearDown() override {
    Tutorial::Instance = nullptr;
    ShellLinks::tutorialAction = {};
    PlayerLinks::tutorialExists = {};
    PlayerLinks::tutorialAction = {};
    ItemsLinks::tutorialItems = {};
    ServicesWorld::TearDown();
  }

  // Two steps in one world: three builds then a delete; then opening the shop.
  Tutorial* Make(std::vector<std::string> available = {}) {
    PlayerPrefs::SetInt("Tutorial", 1);
    auto* go = GameObject::Create("hud");
    go->SetActive(false);
    auto* t = go->AddComponent<Tutorial>();
    game::Step build{"Build", "", {}, std::move(available)};
    build.substeps.push_back(Substep{"T.Place", {}, {}, {"Build", "Build", "Build"}, "Nice", 0.f});
    build.substeps.push_back(Substep{"T.Delete", {}, {}, {"Delete"}, "Good", 0.5f});
    game::Step shop{"Shop", "", {}, {}};
    shop.substeps.push_back(Substep{"T.Shop", {}, {}, {"OpenShop", "Buy_nothing"}, "Done", 0.f});
    t->steps = {build, shop};
    go->SetActive(true);
    Step();
    return t;
  }
};

TEST_F(TutorialTest, StepNamesPadIndicesBelowTenWithOneZero) {
  EXPECT_EQ(Tutorial::StepName(3, "Build", 12, "T.Place"), "03_Build12_T.Place");
  EXPECT_EQ(Tutorial::StepName(9, "A", 100, "x"), "09_A100_x");
  EXPECT_EQ(Tutorial::StepName(10, "A", 0, "x"), "10_A00_x");
}

TEST_F(TutorialTest, OutsideTheTutorialNothingBegins) {
  auto* t = GameObject::Create("hud")->AddComponent<Tutorial>();
  Step();
  EXPECT_FALSE(Tutorial::Instance);
  EXPECT_FALSE(PlayerLinks::TutorialExists());
  (void)t;
}

TEST_F(TutorialTest, ActionsAreCountedPerSubstepAndIgnoredBetweenSteps) {
  Tutorial* t = Make();
  ASSERT_EQ(Tutorial::Instance.get(), t);
  ASSERT_TRUE(PlayerLinks::TutorialExists());
  PlayerLinks::tutorialAction("Build");
  ShellLinks::tutorialAction("Build");
  EXPECT_EQ(t->substepIndex, 0) << "a name listed three times needs three reports";
  t->Action("Build");
  EXPECT_EQ(t->substepIndex, 1);
  // The praise is still shown: this report already counts for the next substep.
  t->Action("Delete");
  EXPECT_EQ(t->substepIndex, 2);
  StepSeconds(1.0);
  t->Action("OpenShop");  // between steps: ignored
  StepSeconds(2.0);
  ASSERT_EQ(t->stepIndex, 1);
  EXPECT_EQ(PlayerPrefs::GetInt("currentStep"), 1);
  EXPECT_EQ(t->pendingTasks, (std::vector<std::string>{"OpenShop", "Buy_nothing"}));
  EXPECT_TRUE(t->items.empty()) << "the catalogue does not know the item";
  EXPECT_TRUE(ItemsLinks::tutorialItems().empty());
  t->Action("OpenShop");
  t->Action("Buy_nothing");
  StepSeconds(3.0);
  EXPECT_EQ(PlayerPrefs::GetInt("TutorialSkip"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("currentStep"), 0);
}

TEST_F(TutorialTest, AMissingPreparedWorldGoesOnInTheCurrentOne) {
  Tutorial* t = Make();
  t->steps[1].fileName = "no_such_world";
  for (int i = 0; i < 3; ++i) t->Action("Build");
  t->Action("Delete");
  StepSeconds(3.0);
  EXPECT_EQ(t->stepIndex, 1);
  EXPECT_EQ(t->pendingTasks.size(), 2u);
}

TEST_F(TutorialTest, ARandomPraiseIsLocalisedAndOthersShownAsTheyStand) {
  Tutorial* t = Make();
  t->onTaskCompleteText = GameObject::Create("praise")->AddComponent<Text>();
  t->onCompleteReplics = {"praise.one"};
  t->steps[0].substeps[0].onCompleteReplic = "/r";
  for (int i = 0; i < 3; ++i) t->Action("Build");
  EXPECT_EQ(t->onTaskCompleteText->text(), Localization::Get("praise.one"));
  t->Action("Delete");
  EXPECT_EQ(t->onTaskCompleteText->text(), "Good");
}

TEST_F(TutorialTest, ItemsHiddenForAStepReturnWhenTheTutorialIsDisabled) {
  auto* products = GameObject::Create("products")->AddComponent<ProductsManager>();
  Catalogue catalogue;
  CatalogueEntry block, lamp;
  block.id = "block";
  lamp.id = "lamp";
  catalogue.items = {block, lamp};
  products->Build(catalogue);
  Tutorial* t = Make({"block"});
  EXPECT_FALSE(products->GetItem("block")->hidden);
  EXPECT_TRUE(products->GetItem("lamp")->hidden);
  t->gameObject()->SetActive(false);
  EXPECT_FALSE(products->GetItem("lamp")->hidden);
  EXPECT_TRUE(t->hiddenItems.empty());
}

}  // namespace
