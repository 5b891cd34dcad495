/*
 * Checks that the settings and hint loaders read from whatever folder `Resources` points at. The
 * fixture writes small JSON files into a temporary folder, makes it the root and drops the
 * settings singletons, so the first `m_Instance()` call in a test does the loading. One test reads
 * the written values back, the other moves the root to a missing folder and expects defaults and
 * log entries.
 */
#include <gtest/gtest.h>

#include "engine/scene/Resources.h"
#include "game/settings/GameSettings.h"
#include "game/settings/InputSettings.h"
#include "game/shell/Hints.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace game;

namespace {

// Data a content bundle or a test puts in another folder reaches every loader through `Resources`.
class SettingsResourceTest : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    folder.Write("InputSettings.json",
                 R"({"actionDatabase": [{"name": "Honk", "type": "KeyCode", "keys": ["h"]}], "axesDatabase": []})");
    folder.Write("GameSettings.json", R"({"lookSensitivity": 7.5})");
    folder.Write("ui/hints.json", R"({"hints": [{"key": "Hint.Only", "text": "The one hint here."}]})");
    Resources::SetRoot(folder.path());
    // An instance kept from an earlier test would answer with its old values and the new root
    // would go unread.
    InputSettings::SetInstance(nullptr);
    GameSettings::SetInstance(nullptr);
  }
  void TearDown() override {
    // Instances built from the temporary files must not outlive the test, or later tests would see
    // its 7.5 sensitivity and its single action.
    InputSettings::SetInstance(nullptr);
    GameSettings::SetInstance(nullptr);
    Resources::SetRoot(TINKER_ASSETS_DIR);
    TestWorld::TearDown();
  }
  testing_support::TempFolder folder;
};

TEST_F(SettingsResourceTest, SettingsAndHintsLoadFromTheResourcesRoot) {
  ASSERT_NE(InputSettings::m_Instance().FindAction("Honk"), nullptr);
  EXPECT_FLOAT_EQ(GameSettings::m_Instance().lookSensitivity, 7.5f);
  const auto hints = Hints::LoadDefault();
  ASSERT_EQ(hints.size(), 1u);
  EXPECT_EQ(hints[0].key, "Hint.Only");
}

TEST_F(SettingsResourceTest, AMissingResourceGivesDefaultsAndAnError) {
  // Nothing has been loaded yet at this point, so changing the root still decides what the first
  // access below finds.
  Resources::SetRoot(folder.path() + "/nothing-here");
  EXPECT_EQ(InputSettings::m_Instance().FindAction("Honk"), nullptr);
  EXPECT_TRUE(Logged("InputSettings"));
  EXPECT_TRUE(Hints::LoadDefault().empty());
  EXPECT_TRUE(Logged("[Hints]"));
}

}  // namespace
