/*
 * Checks the gear balance and the shop that spends it, with PlayerPrefs as the shared store:
 * "Gears" holds the balance, an item's id its ownership, "_hat" the worn hat and "Tutorial" the
 * tutorial switch. The tests set those keys, act through the managers or the shop's tiles, then
 * read the keys back along with the events that were raised. Items are looked up by id, so the
 * products or the whole scene must be built first.
 */
#include <gtest/gtest.h>

#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRegistry.h"
#include "tests/game/items/ItemsTestSupport.h"

using namespace engine;
using namespace game;

namespace {

class GearsTest : public items_test::ItemsTest {};

TEST_F(GearsTest, BalanceNeverGoesBelowZeroAndEveryChangeIsAnnouncedAsText) {
  GameObject* go = Instantiate("items/GearsManager");
  ASSERT_TRUE(GearsManager::instance);
  Text* label = UIFactory::CreateText("Label", nullptr, "?");
  GearsManager::instance->text = label;
  std::vector<std::string> seen;
  GearsManager::OnGearsChange.Subscribe([&](std::string s) { seen.push_back(s); });
  Step();
  EXPECT_EQ(label->text(), "0") << "written at start";
  GearsManager::instance->AddGears(5);
  // 5 - 10 would be -5; the balance stops at 0, and that clamped value is the one announced.
  GearsManager::instance->DecreaseGears(10);
  EXPECT_EQ(PlayerPrefs::GetInt("Gears"), 0);
  // The listener was attached before the first step, yet only the two changes are here, so writing
  // the label at start raises no event.
  EXPECT_EQ(seen, (std::vector<std::string>{"5", "0"}));
  EXPECT_EQ(label->text(), "0");
  PlayerPrefs::SetInt("Gears", 2147483600);
  // The true sum is 2147484600, which is 953 more than an int can hold.
  GearsManager::instance->AddGears(1000);
  EXPECT_EQ(GearsManager::GetGearsQuantity(), 2147483647) << "saturates instead of wrapping";
  (void)go;
}

TEST_F(GearsTest, ASecondGearsManagerInANewSceneDestroysItself) {
  SceneRegistry::Register("GearsA", 0, [] { Instantiate("items/GearsManager"); });
  SceneRegistry::Register("GearsB", 1, [] { Instantiate("items/GearsManager"); });
  SceneManager::LoadScene("GearsA");
  Step();
  // Kept to compare identity later: the first manager has to survive the scene load, and the
  // newcomer is the one that goes.
  GearsManager* first = GearsManager::instance.get();
  ASSERT_NE(first, nullptr);
  SceneManager::LoadScene("GearsB");
  Step(2);
  EXPECT_EQ(GearsManager::instance.get(), first);
  EXPECT_EQ(FindObjectsOfType<GearsManager>(true).size(), 1u);
  SceneRegistry::Unregister("GearsA");
  SceneRegistry::Unregister("GearsB");
}

class ShopTest : public items_test::ItemsTest {};

TEST_F(ShopTest, BuyingInTheTutorialLendsTheItemAndOutsideItCostsItsPrice) {
  ProductsManager* p = Products();
  Item* cap = p->GetCustomisationItem("hat.cap");
  Item* tophat = p->GetCustomisationItem("hat.tophat");
  std::vector<std::string> bought;
  ProductsManager::OnBuyItem.Subscribe([&](std::string id) { bought.push_back(id); });

  PlayerPrefs::SetInt("Tutorial", 1);
  // The list starts with one entry to show that the lent id is appended after a comma and does not
  // replace what was there.
  PlayerPrefs::SetString("temp", "tnt");
  EXPECT_TRUE(p->BuyForCoins(cap));
  EXPECT_EQ(PlayerPrefs::GetInt("hat.cap"), 1);
  EXPECT_EQ(PlayerPrefs::GetString("temp"), "tnt,hat.cap");
  EXPECT_EQ(bought, std::vector<std::string>{"hat.cap"});
  EXPECT_EQ(actions.back(), "Buy_hat.cap");
  EXPECT_EQ(PlayerPrefs::GetInt("Gears"), 0);

  // Too few gears: nothing changes.
  PlayerPrefs::SetInt("Tutorial", 0);
  // One gear short is the closest balance that must still be refused.
  PlayerPrefs::SetInt("Gears", tophat->price - 1);
  bought.clear();
  actions.clear();
  EXPECT_FALSE(p->BuyForCoins(tophat));
  EXPECT_EQ(PlayerPrefs::GetInt("Gears"), tophat->price - 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("hat.tophat"));
  EXPECT_TRUE(bought.empty());
  EXPECT_TRUE(actions.empty());

  // Enough: the price is taken and the item owned.
  PlayerPrefs::SetInt("Gears", tophat->price + 7);
  EXPECT_TRUE(p->BuyForCoins(tophat));
  // The 7 left over shows that exactly the price was taken, whatever the catalogue sets it to.
  EXPECT_EQ(PlayerPrefs::GetInt("Gears"), 7);
  EXPECT_EQ(PlayerPrefs::GetInt("hat.tophat"), 1);
  EXPECT_EQ(bought, std::vector<std::string>{"hat.tophat"});
  EXPECT_FALSE(p->BuyForCoins(tophat)) << "an owned item is not sold twice";
  EXPECT_EQ(PlayerPrefs::GetInt("Gears"), 7);
}

TEST_F(ShopTest, APurchaseThatCannotBeStoredChangesNeitherGearsNorOwnership) {
  ProductsManager* p = Products();
  Item* cap = p->GetCustomisationItem("hat.cap");
  PlayerPrefs::SetInt("Gears", 1000);
  // This makes the save report failure. Balance and ownership must then both stay as they were, or
  // the player would pay for nothing or get the item free.
  ItemsLinks::savePreferences = [] { return false; };
  int bought = 0;
  ProductsManager::OnBuyItem.Subscribe([&](std::string) { ++bought; });
  EXPECT_FALSE(p->BuyForCoins(cap));
  EXPECT_EQ(PlayerPrefs::GetInt("Gears"), 1000);
  EXPECT_FALSE(PlayerPrefs::HasKey("hat.cap"));
  EXPECT_EQ(bought, 0);
  // With the override removed the same purchase goes through, so the failed attempt left nothing
  // behind that blocks a retry.
  ItemsLinks::savePreferences = {};
  EXPECT_TRUE(p->BuyForCoins(cap));
  EXPECT_EQ(PlayerPrefs::GetInt("Gears"), 1000 - cap->price);
}

TEST_F(ShopTest, TilesOfferPricedVisibleEntriesAndOnlyTheTutorialsItemsInTheTutorial) {
  BuildScene();
  ShopManager* shop = hud.shop;
  EXPECT_NE(shop->TileOf("hat.cap"), nullptr);
  EXPECT_NE(shop->TileOf("tnt"), nullptr);
  EXPECT_EQ(shop->TileOf("block.yellow"), nullptr) << "free items are not sold";
  EXPECT_EQ(shop->TileOf("none"), nullptr);
  products->GetInventoryItem("tnt")->hidden = true;
  // The tiles are made again here, which is when the hidden flag takes effect.
  shop->UpdateAllItems();
  EXPECT_EQ(shop->TileOf("tnt"), nullptr) << "hidden";

  PlayerPrefs::SetInt("Tutorial", 1);
  ItemsLinks::tutorialItems = [] { return std::vector<std::string>{"hat.cap"}; };
  shop->UpdateAllItems();
  EXPECT_NE(shop->TileOf("hat.cap"), nullptr);
  EXPECT_EQ(shop->TileOf("hat.tophat"), nullptr);
  EXPECT_EQ(shop->tiles.size(), 1u);

  // The gears button in the tutorial only announces the purchase.
  std::vector<std::string> bought;
  ProductsManager::OnBuyItem.Subscribe([&](std::string id) { bought.push_back(id); });
  actions.clear();
  // Unlike BuyForCoins, which sets the item's key in the tutorial, this path returns true and
  // raises the events but leaves the key unset.
  EXPECT_TRUE(shop->BuyItemByGears(products->GetCustomisationItem("hat.cap")));
  EXPECT_EQ(bought, std::vector<std::string>{"hat.cap"});
  EXPECT_EQ(actions, std::vector<std::string>{"Buy_hat.cap"});
  EXPECT_FALSE(PlayerPrefs::HasKey("hat.cap"));

  actions.clear();
  shop->ToggleShop();
  EXPECT_TRUE(shop->isOpen());
  shop->ToggleShop();
  EXPECT_FALSE(shop->isOpen());
  EXPECT_EQ(actions, (std::vector<std::string>{"OpenShop", "CloseShop"}));
}

TEST_F(ShopTest, WearingAHatStoresItAndAnnouncesTheChange) {
  BuildScene();
  PlayerPrefs::SetInt("Gears", 500);
  int changed = 0;
  std::vector<std::string> previewed;
  Customisation::OnSkinChanged.Subscribe([&] { ++changed; });
  // A preview may carry a null item, so the id is read only after a check.
  Customisation::OnSkinPreview.Subscribe([&](Item* i) { previewed.push_back(i ? i->id : "<null>"); });
  Customisation* cap = products->GetCustomisationItem("hat.cap");
  // Not yet owned: the tile's button buys it, and only then puts it on.
  ShopItem* tile = hud.shop->TileOf("hat.cap");
  ASSERT_NE(tile, nullptr);
  tile->OnAction();
  EXPECT_EQ(PlayerPrefs::GetInt("hat.cap"), 1);
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(PlayerPrefs::GetString("_hat", "none"), "none");
  // The same button now wears the hat, because the first press made it owned.
  tile->OnAction();
  EXPECT_EQ(PlayerPrefs::GetString("_hat"), "hat.cap");
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(previewed.back(), "hat.cap");
  // Opening the shop makes its tiles again, and the worn hat's shows on the avatars.
  previewed.clear();
  hud.shop->ToggleShop();
  Step();
  EXPECT_EQ(previewed, std::vector<std::string>{"hat.cap"});
  // A skin changes the look but not the hat.
  hud.shop->Wear(products->GetCustomisationItem("skin.classic"));
  // Wearing a skin counts as a change, hence 2, but "_hat" is left alone.
  EXPECT_EQ(changed, 2);
  EXPECT_EQ(PlayerPrefs::GetString("_hat"), "hat.cap");
  // What is not available cannot be worn.
  hud.shop->Wear(products->GetCustomisationItem("hat.tophat"));
  // The refusal is silent: the top hat is neither free nor owned, so no event is raised and the
  // stored hat stays.
  EXPECT_EQ(changed, 2);
  EXPECT_EQ(PlayerPrefs::GetString("_hat"), "hat.cap");
  (void)cap;
}

}  // namespace
