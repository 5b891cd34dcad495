/*
 * Checks which languages are found, which one is chosen at load, and how a text key is looked up.
 * The fixture writes small language tables and a preferences file into temporary folders and sets
 * a German locale, so results do not depend on the machine. A language saved in the preferences
 * wins over the system language. Locale variables, preferences and the current language are shared
 * by the process, so the order of setting, loading and closing matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/Localization.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/Resources.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class LocalizationTest : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    PlayerPrefs::Open(prefs / "preferences.sqlite");
    // The list leaves out German and the malformed Broken file. Loading still succeeds: German is
    // added after the listed languages, and Broken does not appear.
    lang.Write("languages.json", R"(["English", "Russian"])");
    lang.Write("English.json", R"({"language": "English", "level.on": "ON", "Menu.Warning": "Warning"})");
    lang.Write("Russian.json", R"({"language": "Русский", "level.on": "ВКЛ"})");
    lang.Write("German.json", R"({"language": "Deutsch", "level.on": "AN"})");
    lang.Write("Broken.json", "{");
    // LC_ALL takes precedence over the other locale variables, so the system language is German on
    // any machine.
    setenv("LC_ALL", "de_DE.UTF-8", 1);
  }
  void TearDown() override {
    unsetenv("LC_ALL");
    // The store is closed while its folder still exists; the folder members are destroyed after
    // TearDown.
    PlayerPrefs::Close();
    TestWorld::TearDown();
  }
  testing_support::TempFolder prefs;
  testing_support::TempFolder lang;
};

TEST_F(LocalizationTest, ListsLanguagesInOrderAndStartsInTheSystemLanguage) {
  ASSERT_TRUE(Localization::Load(lang.path()));
  EXPECT_EQ(Localization::languages(), (std::vector<std::string>{"English", "Russian", "German"}));
  EXPECT_EQ(Localization::DisplayName("Russian"), "Русский");
  EXPECT_EQ(Localization::language(), "German");
  EXPECT_EQ(Localization::Get("level.on"), "AN");
}

TEST_F(LocalizationTest, LookupFallsBackToEnglishThenToTheKey) {
  ASSERT_TRUE(Localization::Load(lang.path()));
  ASSERT_TRUE(Localization::SetLanguage("Russian"));
  EXPECT_EQ(Localization::Get("level.on"), "ВКЛ");
  EXPECT_EQ(Localization::Get("Menu.Warning"), "Warning");
  std::string out;
  // TryGet looks in the current language alone, while Get goes on to English, so the same key
  // fails here and succeeds above.
  EXPECT_FALSE(Localization::TryGet("Menu.Warning", out));
  EXPECT_EQ(Localization::Get("no.such.key"), "no.such.key");
  EXPECT_EQ(Localization::Get("no.such.key"), "no.such.key");
  int warnings = 0;
  // Each matching log entry adds 1, so the two lookups above must have produced a single warning.
  for (auto& l : logs) warnings += l.type == LogType::Warning && l.text.find("no.such.key") != std::string::npos;
  EXPECT_EQ(warnings, 1);  // warned once per key
  EXPECT_FALSE(Localization::SetLanguage("Klingon"));
  EXPECT_EQ(Localization::language(), "Russian");
}

TEST_F(LocalizationTest, ChosenLanguageIsKeptInThePreferences) {
  ASSERT_TRUE(Localization::Load(lang.path()));
  int changes = 0;
  const int sub = Localization::languageChanged().Subscribe([&] { ++changes; });
  Localization::SetLanguage("Russian");
  // The handler refers to a local counter and must be removed before that goes out of scope.
  Localization::languageChanged().Unsubscribe(sub);
  EXPECT_EQ(changes, 1);
  // Closing and reopening makes the next read come from the file and not from memory.
  PlayerPrefs::Close();
  PlayerPrefs::Open(prefs / "preferences.sqlite");
  EXPECT_EQ(PlayerPrefs::GetString(Localization::kPreferenceKey), "Russian");
  ASSERT_TRUE(Localization::Load(lang.path()));
  EXPECT_EQ(Localization::language(), "Russian");
}

TEST_F(LocalizationTest, SystemLanguageFromLocale) {
  // The part before '_', '.' or '@' decides: "pt_BR.utf8@euro" is reduced to "pt". A code without
  // a known language gives "Unknown".
  struct Case {
    const char* locale;
    const char* language;
  } cases[] = {{"ru_RU.UTF-8", "Russian"}, {"en_US", "English"}, {"pt_BR.utf8@euro", "Portuguese"},
               {"C", "Unknown"},           {"xx_YY", "Unknown"}, {"de", "German"}};
  for (auto& c : cases) EXPECT_EQ(Localization::LanguageFromLocale(c.locale), c.language) << c.locale;
  // With LC_ALL still set, LC_MESSAGES would have no effect.
  unsetenv("LC_ALL");
  setenv("LC_MESSAGES", "ru_RU.UTF-8", 1);
  EXPECT_EQ(Localization::SystemLanguage(), "Russian");
  unsetenv("LC_MESSAGES");
}

TEST_F(LocalizationTest, ShippedEnglishTableHasTheGameKeys) {
  Resources::SetRoot(TINKER_ASSETS_DIR);
  ASSERT_TRUE(Localization::Load());
  ASSERT_FALSE(Localization::languages().empty());
  EXPECT_EQ(Localization::languages().front(), "English");
  ASSERT_TRUE(Localization::SetLanguage("English"));
  // Keys are looked up exactly as spelled, "ToTittle" included. TryGet is used because Get would
  // return the key itself for a missing entry and hide the gap.
  for (const char* key : {"Menu.Tutorial.Header", "level.setupbutton", "Menu.ToTittle.Confirm", "Shop.Gears"}) {
    std::string out;
    EXPECT_TRUE(Localization::TryGet(key, out)) << key;
  }
}

}  // namespace
