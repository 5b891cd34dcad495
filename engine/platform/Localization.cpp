/*
 * Loads one JSON table per language into a single process-wide state and answers text lookups from
 * it. The lookups and SetLanguage load the tables on first use, while an explicit Load replaces
 * them all. Load picks the current language from the stored preference, then the device's
 * language, then English, then the first table. SetLanguage stores the choice before it switches
 * and tells the listeners last. The state has no lock, so its users must not run at the same time.
 */
#include "engine/platform/Localization.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.h"
#include "engine/platform/AssetsRoot.h"
#include "engine/platform/Files.h"
#include "engine/platform/PlayerPrefs.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
struct LangState {
  bool loaded = false;
  // Only languages whose table could be read are here, so each name has an entry in `tables`.
  std::vector<std::string> order;
  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> tables;
  std::string current;
  // Holds "language, newline, key" for each missing text already reported.
  std::set<std::string, std::less<>> warned;
  Event<> changed;
};

LangState& S() {
  static LangState state;
  return state;
}

void EnsureLoaded() {
  if (!S().loaded) Localization::Load();
}

// Entries that are not strings are skipped. An unreadable file, broken JSON or a top level that is
// no object gives false.
bool ReadTable(const std::string& path, std::map<std::string, std::string, std::less<>>& out) {
  auto text = Files::ReadText(path);
  if (!text) return false;
  try {
    auto json = nlohmann::json::parse(*text);
    if (!json.is_object()) return false;
    for (auto& [key, value] : json.items())
      if (value.is_string()) out[key] = value.get<std::string>();
    return true;
  } catch (const nlohmann::json::exception& e) {
    Debug::LogError(Str("Localization: \"", path, "\" is not valid JSON: ", e.what()));
    return false;
  }
}

// The pointer leads into the table itself and is good only until the next Load clears the tables.
const std::string* Lookup(const std::string& language, const std::string& key) {
  auto t = S().tables.find(language);
  if (t == S().tables.end()) return nullptr;
  auto it = t->second.find(key);
  return it == t->second.end() ? nullptr : &it->second;
}
}  // namespace

const char* Localization::kPreferenceKey = "Language";

// May be called again to switch folders. It does not raise languageChanged, and references handed
// out by languages() and language() then show the new content.
bool Localization::Load(const std::string& folderArg) {
  LangState& s = S();
  const std::string folder = folderArg.empty() ? (fs::path(AssetsRoot::Get()) / "lang").string() : folderArg;
  // Set before anything can fail, so a missing folder is tried once and not again at every lookup.
  s.loaded = true;
  s.order.clear();
  s.tables.clear();
  s.warned.clear();

  std::vector<std::string> listed;
  if (auto text = Files::ReadText((fs::path(folder) / "languages.json").string())) {
    try {
      auto json = nlohmann::json::parse(*text);
      for (auto& v : json)
        if (v.is_string()) listed.push_back(v.get<std::string>());
    } catch (const nlohmann::json::exception& e) {
      Debug::LogError(Str("Localization: the language list is not valid JSON: ", e.what()));
    }
  }
  // Tables not in the list follow it in name order.
  std::vector<std::string> unlisted;
  for (const FileEntry& f : Files::List(folder, "*.json")) {
    const std::string name = fs::path(f.name).stem().string();
    // "languages.json" is the list itself, not a table.
    if (name != "languages" && std::find(listed.begin(), listed.end(), name) == listed.end()) unlisted.push_back(name);
  }
  // Files::List returns the newest first, so without this sort the order would change whenever a
  // table was edited. With English and French listed and a Dutch table besides, the result is
  // English, French, Dutch.
  std::sort(unlisted.begin(), unlisted.end());
  listed.insert(listed.end(), unlisted.begin(), unlisted.end());
  for (const std::string& name : listed) {
    std::map<std::string, std::string, std::less<>> table;
    // A listed language without a usable table is left out, so it is never offered or chosen.
    if (!ReadTable((fs::path(folder) / (name + ".json")).string(), table)) {
      Debug::LogWarning(Str("Localization: no readable table for the language \"", name, "\""));
      continue;
    }
    s.tables[name] = std::move(table);
    s.order.push_back(name);
  }
  if (s.order.empty()) {
    Debug::LogError(Str("Localization: no language tables in \"", folder, "\""));
    s.current.clear();
    return false;
  }
  // A stored language that has no table any more falls through to the next choice. The preference
  // is not rewritten, so it takes effect again once its table is back.
  std::string wanted = PlayerPrefs::GetString(kPreferenceKey, "");
  if (!s.tables.count(wanted)) wanted = SystemLanguage();
  if (!s.tables.count(wanted)) wanted = s.tables.count("English") ? "English" : s.order.front();
  s.current = wanted;
  return true;
}

bool Localization::loaded() { return S().loaded; }

const std::vector<std::string>& Localization::languages() {
  EnsureLoaded();
  return S().order;
}

// Looks in the named language's own table, not in the current one.
std::string Localization::DisplayName(const std::string& language) {
  EnsureLoaded();
  const std::string* name = Lookup(language, "language");
  return name ? *name : language;
}

const std::string& Localization::language() {
  EnsureLoaded();
  return S().current;
}

bool Localization::SetLanguage(const std::string& language) {
  EnsureLoaded();
  LangState& s = S();
  if (!s.tables.count(language)) {
    Debug::LogWarning(Str("Localization: unknown language \"", language, "\""));
    return false;
  }
  // Stored even when the language is already current: it may have been picked from the device's
  // settings, and this makes it the player's explicit choice.
  PlayerPrefs::SetString(kPreferenceKey, language);
  PlayerPrefs::Save();
  if (s.current == language) return true;
  // Switched before the event, so listeners that call Get already receive the new texts.
  s.current = language;
  s.changed.Invoke();
  return true;
}

// `out` is left untouched when the key is missing, and no warning is logged.
bool Localization::TryGet(const std::string& key, std::string& out) {
  EnsureLoaded();
  const std::string* text = Lookup(S().current, key);
  if (!text) return false;
  out = *text;
  return true;
}

std::string Localization::Get(const std::string& key) {
  EnsureLoaded();
  LangState& s = S();
  if (const std::string* text = Lookup(s.current, key)) return *text;
  if (const std::string* text = Lookup("English", key)) return *text;
  // insert() reports true only for a new entry, so a text asked for in every frame is logged once
  // for each current language, until the next Load clears the set.
  if (s.warned.insert(s.current + "\n" + key).second)
    Debug::LogWarning(
        Str("Localization: no text for \"", key, "\" in ", s.current.empty() ? "any language" : s.current));
  return key;
}

// Only the part before the first separator counts, in lower case: "pt_BR.UTF-8" and "pt-PT" both
// give "pt" and so "Portuguese". Empty text gives "Unknown".
std::string Localization::LanguageFromLocale(const std::string& locale) {
  static const std::map<std::string, std::string, std::less<>> names = {
      {"ar", "Arabic"},   {"zh", "Chinese"},   {"cs", "Czech"},      {"da", "Danish"},     {"nl", "Dutch"},
      {"en", "English"},  {"fi", "Finnish"},   {"fr", "French"},     {"de", "German"},     {"el", "Greek"},
      {"he", "Hebrew"},   {"hu", "Hungarian"}, {"id", "Indonesian"}, {"it", "Italian"},    {"ja", "Japanese"},
      {"ko", "Korean"},   {"nb", "Norwegian"}, {"no", "Norwegian"},  {"pl", "Polish"},     {"pt", "Portuguese"},
      {"ro", "Romanian"}, {"ru", "Russian"},   {"es", "Spanish"},    {"sv", "Swedish"},    {"th", "Thai"},
      {"tr", "Turkish"},  {"uk", "Ukrainian"}, {"vi", "Vietnamese"}, {"be", "Belarusian"}, {"bg", "Bulgarian"},
  };
  std::string code;
  for (char c : locale) {
    if (c == '_' || c == '.' || c == '@' || c == '-') break;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  auto it = names.find(code);
  return it == names.end() ? "Unknown" : it->second;
}

std::string Localization::SystemLanguage() {
  // The order the C library itself uses for message texts.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(var);
    // The first variable with a real locale decides, even if its language is not in the table: an
    // unrecognised LC_ALL gives "Unknown" although LANG names a known language.
    if (value && *value && std::string_view(value) != "C" && std::string_view(value) != "POSIX")
      return LanguageFromLocale(value);
  }
  return "Unknown";
}

// Does not load the tables. Load leaves the event alone, so subscriptions survive a reload.
Event<>& Localization::languageChanged() { return S().changed; }

}  // namespace engine
