/*
 * Checks the name a new world is offered and the names the create menu refuses. The proposal is
 * tested first as a plain function over a list, then through the menu, which finds the taken names
 * in the data folder. Saved must therefore write its files before Open switches the panel on.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/ui/UIFactory.h"
#include "game/persistence/LevelSaveService.h"
#include "game/persistence/SaveFileStore.h"
#include "game/persistence/WorldFileFormat.h"
#include "game/shell/DialogWindow.h"
#include "game/world/CreateMenu.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/game/shell/ShellTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace game;

namespace {

// Both ends are included, so Worlds(0, 998) gives 999 names.
std::vector<std::string> Worlds(int from, int to) {
  std::vector<std::string> out;
  for (int n = from; n <= to; ++n) out.push_back("World" + std::to_string(n));
  return out;
}

// Gaps are filled first: with 0, 1 and 3 taken the answer is 2. Names must match exactly, so
// "world0" and "World00" leave World0 free. Numbers end at 999, and with all thousand taken a
// fixed text is returned instead.
TEST(CreateMenuProposal, TheLowestFreeNumberIsProposed) {
  const struct {
    std::vector<std::string> taken;
    const char* proposal;
  } cases[] = {{{}, "World0"},
               {{"World0", "World1", "World3"}, "World2"},
               {{"World1", "World2"}, "World0"},
               {{"world0", "World00", "Mine"}, "World0"},
               {Worlds(0, 998), "World999"},
               {Worlds(0, 999), "TryAnotherName"}};
  for (auto& c : cases) EXPECT_EQ(CreateMenu::ProposeName(c.taken), c.proposal) << c.taken.size();
}

class NewWorldName : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    prefs = std::make_unique<shell_test::ScopedPrefs>();
    DataFolder::Set(data.path());
    LevelSaveService::ResetForTesting();
    dialog = GameObject::Create("Dialog")->AddComponent<DialogWindow>();
    Canvas* canvas = UIFactory::CreateCanvas("Canvas");
    GameObject* panel = UIFactory::CreateElement("Create", canvas->transform(), {600.f, 400.f})->gameObject();
    // Switched off before the menu is added, so that the menu first wakes in Open, when its input
    // field is assigned and the test's files are on disk.
    panel->SetActive(false);
    menu = panel->AddComponent<CreateMenu>();
    menu->GameNameInput = UIFactory::CreateInputField("Name", panel->transform(), "Name", {300.f, 40.f});
  }
  void TearDown() override {
    // The save service is one shared instance, and a world name left in it would break the next
    // test's check that none was chosen.
    LevelSaveService::ResetForTesting();
    TestWorld::TearDown();
    DataFolder::Set("");
    prefs.reset();
  }
  void Saved(const std::string& name) {
    LevelSave save;
    ASSERT_TRUE(Files::WriteAtomic(data.path() + "/" + name + WorldFileFormat::kWorldSuffix,
                                   WorldFileFormat::WriteWorld(save)));
  }
  // The names are gathered on the save store's worker pool, so each round lets the pool finish and
  // then steps a frame for the menu to pick up the result. The limit of 100 rounds turns a missing
  // proposal into a failed check and not an endless loop.
  void Open() {
    menu->gameObject()->SetActive(true);
    for (int i = 0; i < 100 && menu->defaultName.empty(); ++i) {
      SaveFileStore::Pool().WaitIdle();
      Step(1);
    }
  }
  testing_support::TempFolder data;
  std::unique_ptr<shell_test::ScopedPrefs> prefs;
  DialogWindow* dialog = nullptr;
  CreateMenu* menu = nullptr;
};

TEST_F(NewWorldName, OpeningProposesTheFirstFreeName) {
  Saved("World0");
  Saved("World1");
  Saved("World3");
  Open();
  EXPECT_EQ(menu->GameNameInput->text(), "World2");
}

TEST_F(NewWorldName, ATakenOrEmptyNameIsRefused) {
  Saved("World2");
  Saved("my_base");
  Open();
  const struct {
    const char* typed;
    const char* message;
  } cases[] = {
      {"World2", "Game with such name already exists. Enter different name or load your game from Load menu."},
      // Both would be written to the same file.
      {"my/base", "Game with such name already exists. Enter different name or load your game from Load menu."},
      {"", "Invalid file name"}};
  for (auto& c : cases) {
    // Requests pile up in the dialog, so they are cleared to let each case expect exactly one.
    dialog->requests.clear();
    menu->GameNameInput->SetText(c.typed);
    menu->OnCreateClicked();
    ASSERT_EQ(dialog->requests.size(), 1u) << c.typed;
    EXPECT_EQ(dialog->requests[0].content, c.message) << c.typed;
    EXPECT_EQ(dialog->requests[0].header, "Warning");
    // A name that was refused must not reach the save service either.
    EXPECT_TRUE(LevelSaveService::Instance().saveName.empty());
  }
}

}  // namespace
