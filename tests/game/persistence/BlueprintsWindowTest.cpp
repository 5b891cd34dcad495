/*
 * Lists blueprint files from a temporary data folder and checks which entries appear, in what
 * order, and how they are deleted. Files are written with a chosen age, the window is shown, and
 * the listing is stepped until it reports that it is done. The window reads through the pool of
 * SaveFileStore and makes entries over frames, so each wait drains the pool and steps in turn. The
 * entries come from a template built in code, and their name texts are what the tests compare.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/render/Texture.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/UIFactory.h"
#include "game/persistence/Blueprint.h"
#include "game/persistence/BlueprintsWindow.h"
#include "game/persistence/SaveFileStore.h"
#include "game/persistence/WorldFileFormat.h"
#include "game/shell/BlueprintNames.h"
#include "game/shell/DialogWindow.h"
#include "game/shell/Fade.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/game/shell/ShellTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace game;
namespace fs = std::filesystem;

namespace {

class BlueprintsList : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    // Comes first because BlueprintNames::Folder() has to lead into the temporary folder before
    // anything is written or listed.
    DataFolder::Set(data.path());
    TemplateRegistry::Register("test/blueprintEntry", [](GameObject& root) {
      root.AddComponent<RectTransform>();
      root.AddComponent<CanvasGroup>();
      // A deleted entry fades and then destroys itself, which is why the deletion tests let a
      // second pass before they read the names.
      root.AddComponent<Fade>()->destroyOnFade = true;
      auto* entry = root.AddComponent<Blueprint>();
      entry->icon = UIFactory::CreateImage("Icon", root.transform(), Color::white, {128.f, 128.f});
      entry->nameText = UIFactory::CreateText("Name", root.transform(), "", 20, {200.f, 30.f});
    });
    Canvas* canvas = UIFactory::CreateCanvas("Canvas");
    GameObject* panel = UIFactory::CreateElement("Window", canvas->transform(), {600.f, 400.f})->gameObject();
    // Switched off before the window component goes on, so no listing starts until Show() turns
    // the panel on, with the prefab and the parent in place by then.
    panel->SetActive(false);
    window = panel->AddComponent<BlueprintsWindow>();
    window->blueprintPrefab = Template{"test/blueprintEntry"};
    window->blueprintsParent = UIFactory::CreateElement("List", panel->transform(), {600.f, 400.f})->transform();
  }
  void TearDown() override {
    TemplateRegistry::Unregister("test/blueprintEntry");
    TestWorld::TearDown();
    DataFolder::Set("");
  }

  // A blueprint of one part named `id`, with a picture of the given size, written `age` minutes ago.
  void Write(const std::string& name, const std::string& id, int age, int side = 256) {
    ObjectSave save;
    save.roots.emplace_back();
    save.roots[0].Multiblocks.emplace_back();
    save.roots[0].Multiblocks[0].indificator = id;
    // The picture is half as high as it is wide: a side of 64 gives 64 by 32, so a mix-up of the
    // two axes would be noticed.
    WriteText(name, WorldFileFormat::WriteBlueprint(save, Texture2D(side, side / 2).EncodeToJPG()), age);
  }
  void WriteText(const std::string& name, const std::string& text, int age) {
    const std::string path = BlueprintNames::Folder() + "/" + name + ".txt";
    ASSERT_TRUE(Files::WriteAtomic(path, text));
    // Setting the time by hand fixes the order without real waiting: an age of 30 lies half an
    // hour back and sorts below an age of 1.
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(age));
  }
  // Shows the window and waits for the listing; the names of the entries, in order.
  std::vector<std::string> Show() {
    window->gameObject()->SetActive(true);
    // Gives up after 200 frames; the check after the loop then reports a listing that never ended.
    for (int i = 0; i < 200 && window->listing(); ++i) {
      SaveFileStore::Pool().WaitIdle();
      Step(1);
    }
    EXPECT_FALSE(window->listing());
    return Names();
  }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (Blueprint* entry : window->blueprintsParent->gameObject()->GetComponentsInChildren<Blueprint>(true))
      if (!entry->IsPendingDestroy()) out.push_back(entry->nameText->text());
    return out;
  }
  Blueprint* Entry(const std::string& name) {
    for (Blueprint* entry : window->blueprintsParent->gameObject()->GetComponentsInChildren<Blueprint>(true))
      if (entry->nameText->text() == name) return entry;
    return nullptr;
  }

  // As a member it is destroyed after TearDown has run, so the folder is still there while the
  // world is being taken down.
  testing_support::TempFolder data;
  BlueprintsWindow* window = nullptr;
};

TEST_F(BlueprintsList, NewestFirstOnceEachAndBadFilesAreLeftOut) {
  Write("Old", "block", 30);
  // A sign's text may hold the separator; the picture never does.
  Write("Sign", "text|with|bars", 20);
  // Three files that must not be listed: one without a separator and so without a picture, one
  // with its JSON cut short, one whose picture does not decode. Their ages of 15, 10 and 5 minutes
  // lie between those of New and Sign, so a wrong entry would show up in the middle of the list.
  WriteText("NoPicture", "{\"roots\":[]}", 15);
  WriteText("Broken", "{\"roots\":[{|" + std::string("AAAA"), 10);
  WriteText("BadPicture", "{\"roots\":[]}|not base64!", 5);
  Write("New", "block", 1);
  // A blueprint still being written lives under a temporary name until it is whole.
  ASSERT_TRUE(Files::WriteAtomic(BlueprintNames::Folder() + "/Half.txt.77.1.tmp", "{\"roots\":["));
  const std::vector<std::string> expected{"New", "Sign", "Old"};
  EXPECT_EQ(Show(), expected);
  ASSERT_NE(Entry("Sign"), nullptr);
  EXPECT_EQ(Entry("Sign")->objectSave.roots[0].Multiblocks[0].indificator, "text|with|bars");
  EXPECT_EQ(Entry("New")->path, BlueprintNames::Folder() + "/New.txt");

  // Switching the panel off and on starts a second listing, which has to replace the first entries
  // and not add to them.
  window->gameObject()->SetActive(false);
  EXPECT_EQ(Show(), expected) << "shown again, each blueprint is listed once";
}

TEST_F(BlueprintsList, APictureOfAnotherSizeShowsWhole) {
  Write("Small", "block", 1, 64);
  Show();
  Blueprint* entry = Entry("Small");
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->icon->sprite);
  EXPECT_EQ(entry->icon->sprite->rect.width, 64.f);
  EXPECT_EQ(entry->icon->sprite->rect.height, 32.f);
}

TEST_F(BlueprintsList, AnEmptyFolderListsNothing) {
  EXPECT_TRUE(Show().empty());
  // No step of this test made the folder, yet it exists once the listing is over.
  EXPECT_TRUE(fs::is_directory(data.path() + "/Blueprints"));
}

TEST_F(BlueprintsList, DeletingAsksFirstAndAGoneFileStillClosesTheEntry) {
  shell_test::ScopedPrefs prefs;
  auto* dialog = GameObject::Create("Dialog")->AddComponent<DialogWindow>();
  Write("Car", "block", 2);
  Write("Boat", "block", 1);
  Show();
  Entry("Car")->OnDeleteClicked();
  ASSERT_EQ(dialog->requests.size(), 1u);
  EXPECT_EQ(dialog->requests[0].content, "Are you sure?");
  EXPECT_EQ(dialog->requests[0].header, "DELETE");
  EXPECT_TRUE(fs::exists(BlueprintNames::Folder() + "/Car.txt")) << "nothing goes before the answer";
  // Running the stored action stands for the player's yes. The file goes at once, while the entry
  // needs its fade.
  dialog->requests[0].action();
  EXPECT_FALSE(fs::exists(BlueprintNames::Folder() + "/Car.txt"));
  StepSeconds(1.0);
  EXPECT_EQ(Names(), std::vector<std::string>{"Boat"});

  // The file is taken away behind the window's back and Delete() called without the question, so
  // removing nothing must still end in the entry fading out.
  fs::remove(BlueprintNames::Folder() + "/Boat.txt");
  Entry("Boat")->Delete();
  StepSeconds(1.0);
  EXPECT_TRUE(Names().empty());
}

TEST_F(BlueprintsList, AWindowThatStaysActiveListsWhatWasSavedSinceItsLastShowing) {
  // The HUD's panel fades out without being switched off, so it is never enabled a second time.
  Canvas* canvas = UIFactory::CreateCanvas("HudCanvas");
  GameObject* panel = UIFactory::CreateElement("LoadPanel", canvas->transform(), {600.f, 400.f})->gameObject();
  panel->AddComponent<CanvasGroup>();
  Fade* fade = panel->AddComponent<Fade>();
  // Keeps the panel active after closing. The second Open() therefore cannot count on an enable to
  // start the listing.
  fade->disableOnFade = false;
  BlueprintsWindow* hud = panel->AddComponent<BlueprintsWindow>();
  hud->blueprintPrefab = Template{"test/blueprintEntry"};
  hud->blueprintsParent = UIFactory::CreateElement("HudList", panel->transform(), {600.f, 400.f})->transform();
  // Names() and Write() work as before, but the names now come from this panel's list.
  window = hud;
  // The same wait as in Show(), without its SetActive call, because here Open() has to be what
  // starts the listing.
  auto wait = [&] {
    for (int i = 0; i < 200 && hud->listing(); ++i) {
      SaveFileStore::Pool().WaitIdle();
      Step(1);
    }
  };
  Write("First", "block", 10);
  fade->Open();
  wait();
  EXPECT_EQ(Names(), std::vector<std::string>{"First"});
  fade->Close();
  StepSeconds(1.0);
  ASSERT_TRUE(panel->activeSelf());
  // An age of 0 makes this the newest file, so it must come before First, which was already
  // listed.
  Write("JustSaved", "block", 0);
  fade->Open();
  wait();
  EXPECT_EQ(Names(), (std::vector<std::string>{"JustSaved", "First"}));
}

}  // namespace
