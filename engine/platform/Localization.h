#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

// The language tables: one JSON file per language under assets/lang ("English.json"), each a
// flat object of key -> text with a "language" entry holding the language's own display name;
// "languages.json" gives their order. The current language is kept in the preferences.
class Localization {
 public:
  static const char* kPreferenceKey;

  // Loads the tables of `folder` (default: the assets' "lang" folder). Called on first use.
  static bool Load(const std::string& folder = "");
  static bool loaded();

  // Language names (file names without ".json") in the table's order.
  static const std::vector<std::string>& languages();
  // A language's entry "language"; the name itself when it has none.
  static std::string DisplayName(const std::string& language);

  static const std::string& language();
  // Makes a known language current and stores it in the preferences; false for an unknown one.
  static bool SetLanguage(const std::string& language);

  // The text for `key` in the current language, else in English, else the key itself (with a
  // warning, once per key).
  static std::string Get(const std::string& key);
  // The text in the current language only; false when the table has no such key.
  static bool TryGet(const std::string& key, std::string& out);

  // The device's language from LC_ALL, LC_MESSAGES or LANG ("ru_RU.UTF-8" -> "Russian");
  // "Unknown" when none is set or it is not recognised.
  static std::string SystemLanguage();
  static std::string LanguageFromLocale(const std::string& locale);

  // Raised after the current language changes.
  static Event<>& languageChanged();
};

}  // namespace engine
