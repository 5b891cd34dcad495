// Every JSON read of the settings objects lives here, to keep the JSON library in one unit.
#include <nlohmann/json.hpp>

#include "engine/scene/Resources.h"
#include "game/settings/GameSettings.h"
#include "game/settings/InputSettings.h"
#include "game/settings/SettingsResource.h"

namespace game {

using nlohmann::json;

namespace {

// A key as a number (its code) or a name ("space", "mouse 0", "LeftShift").
engine::KeyCode ReadKey(const json& j) {
  // A number is taken as the key code itself, without a lookup.
  if (j.is_number_integer()) return engine::KeyCode(j.get<int>());
  if (j.is_string()) {
    auto k = engine::KeyCodeFromEnumName(j.get<std::string>());
    // None is the lookup's answer for a name it does not know, so the name of None itself is
    // refused as well.
    if (k == engine::KeyCode::None) throw std::runtime_error("unknown key \"" + j.get<std::string>() + "\"");
    return k;
  }
  throw std::runtime_error("a key must be a number or a name");
}

// An enum as its number or its name from `names`.
template <class E, size_t N>
E ReadEnum(const json& j, const char* field, const char* const (&names)[N], E fallback) {
  auto it = j.find(field);
  // A missing field is allowed and gives the fallback; a present but invalid one throws, so a
  // typing error is not hidden by a default.
  if (it == j.end()) return fallback;
  if (it->is_number_integer()) {
    const int v = it->get<int>();
    // N is the number of names, so with three names 0 to 2 pass and 3 is refused before the cast.
    if (v < 0 || v >= int(N)) throw std::runtime_error(std::string(field) + " out of range");
    return E(v);
  }
  // Throws for a value that is not a string, such as true or 1.5.
  const std::string s = it->get<std::string>();
  for (size_t i = 0; i < N; ++i)
    if (s == names[i]) return E(int(i));
  throw std::runtime_error(std::string("unknown ") + field + " \"" + s + "\"");
}

// The position in each table is the enum value: "Mixed" at index 2 becomes ActionType::Mixed. A
// new enum value needs its name at the matching place, as the table length also limits the numbers
// accepted.
const char* const kActionTypes[] = {"KeyCode", "Axis", "Mixed"};
const char* const kAxisSources[] = {"CustomAxis", "EngineInput"};
const char* const kClamps[] = {"All", "OnlyPositive", "OnlyNegative"};
const char* const kAxisTypes[] = {"Engine", "Custom", "Mixed"};

}  // namespace

// All or nothing: a single bad entry throws, the partly filled store is freed and the caller gets
// null with the message.
std::unique_ptr<InputSettings> InputSettings::FromJson(const std::string& text, std::string* error) {
  try {
    const json j = json::parse(text);
    auto s = std::make_unique<InputSettings>();
    // A missing array reads as empty, so a text holding just an empty object gives a valid store
    // without actions or axes.
    for (auto& ja : j.value("actionDatabase", json::array())) {
      ActionData a;
      a.name = ja.value("name", "");
      a.type = ReadEnum(ja, "type", kActionTypes, ActionType::KeyCode);
      for (auto& k : ja.value("keys", json::array())) a.keys.push_back(ReadKey(k));
      for (auto& jx : ja.value("actionAxes", json::array())) {
        ActionAxis ax;
        ax.axisName = jx.value("axisName", "");
        ax.axisSource = ReadEnum(jx, "axisSource", kAxisSources, AxisSource::CustomAxis);
        ax.threshold = jx.value("threshold", 0.f);
        ax.axisStateClamp = ReadEnum(jx, "axisStateClamp", kClamps, AxisStateClamp::All);
        // The running state, such as axisState and the frame numbers, is not read from JSON and
        // starts at its defaults.
        a.actionAxes.push_back(ax);
      }
      s->actionDatabase.push_back(std::move(a));
    }
    for (auto& jx : j.value("axesDatabase", json::array())) {
      AxisData ax;
      ax.name = jx.value("name", "");
      ax.type = ReadEnum(jx, "type", kAxisTypes, AxisType::Engine);
      for (auto& n : jx.value("engineAxes", json::array())) ax.engineAxes.push_back(n.get<std::string>());
      // Unlike the other fields, both keys of a pair are required; at() throws when one is
      // missing.
      for (auto& p : jx.value("customKeys", json::array()))
        ax.customKeys.push_back({ReadKey(p.at("negativeKey")), ReadKey(p.at("positiveKey"))});
      ax.normalize = jx.value("normalize", false);
      s->axesDatabase.push_back(std::move(ax));
    }
    return s;
  } catch (const std::exception& e) {
    // Parse errors, wrong types and the exceptions thrown by ReadKey and ReadEnum all end here.
    if (error) *error = std::string("bad input settings: ") + e.what();
    return nullptr;
  }
}

std::unique_ptr<GameSettings> GameSettings::FromJson(const std::string& text, std::string* error) {
  try {
    const json j = json::parse(text);
    auto s = std::make_unique<GameSettings>();
    // The default-built object supplies the fallbacks, so a missing field keeps the default
    // declared in the class.
    s->invertLookX = j.value("invertLookX", s->invertLookX);
    s->invertLookY = j.value("invertLookY", s->invertLookY);
    s->lookSensitivity = j.value("lookSensitivity", s->lookSensitivity);
    s->masterVolume = j.value("masterVolume", s->masterVolume);
    s->musicVolume = j.value("musicVolume", s->musicVolume);
    s->sfxVolume = j.value("sfxVolume", s->sfxVolume);
    s->voiceVolume = j.value("voiceVolume", s->voiceVolume);
    // Set before the group lookups below, which go through this mixer.
    s->masterMixer = engine::AudioMixer::Main();
    // The JSON may name another group; without the field the group "SFX" is looked up.
    s->sfxOutput = s->masterMixer->FindGroup(j.value("sfxOutput", "SFX"));
    s->musicOutput = s->masterMixer->FindGroup(j.value("musicOutput", "Music"));
    s->voiceOutput = s->masterMixer->FindGroup(j.value("voiceOutput", "Voice"));
    return s;
  } catch (const std::exception& e) {
    if (error) *error = std::string("bad game settings: ") + e.what();
    return nullptr;
  }
}

// On failure text is left unchanged and the message goes to error, if the caller passed one. The
// content is not checked here; that is left to FromJson.
bool LoadSettingsText(const std::string& name, std::string& text, std::string* error) {
  auto loaded = engine::Resources::LoadText(name);
  if (!loaded) {
    if (error) *error = "cannot read the resource \"" + name + "\" under " + engine::Resources::root();
    return false;
  }
  text = std::move(*loaded);
  return true;
}

}  // namespace game
