/*
 * Turns the JSON list of maps into Map components under the maps manager, and tells the save code
 * which map is in use. The manager's template loads the text and passes it to BuildMapList, which
 * reports failure through its result and error text instead of throwing.
 */
#include "game/content/WorldContent.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/Resources.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/persistence/LevelSaveService.h"
#include "game/persistence/SaveLinks.h"
#include "game/world/AssignGroundRoot.h"
#include "game/world/Map.h"
#include "game/world/MapIcon.h"
#include "game/world/MapsManager.h"

namespace game {

namespace {

constexpr const char* kMapList = "world/maps";

// Any text other than the two tested, misspellings included, gives Creative.
GameMode ModeOf(const std::string& text) {
  if (text == "Battle") return GameMode::Battle;
  if (text == "Survival") return GameMode::Survival;
  return GameMode::Creative;
}

}  // namespace

bool BuildMapList(engine::GameObject& parent, const std::string& text, std::string* error) {
  try {
    const nlohmann::json doc = nlohmann::json::parse(text);
    const nlohmann::json& list = doc.at("maps");
    std::map<std::string, Map*> byId;
    // A map may redirect to one further down the list, so the targets are looked up only after all
    // maps exist.
    std::vector<std::pair<Map*, std::string>> redirects;
    for (const nlohmann::json& e : list) {
      Map* map = nullptr;
      // The id is required: without it the exception ends the reading and the function returns
      // false. The other fields fall back to defaults.
      const std::string id = e.at("id").get<std::string>();
      engine::GameObject* child = engine::GameObject::Create(id);
      child->transform()->SetParent(parent.transform(), false);
      map = child->AddComponent<Map>();
      map->id = id;
      map->name = e.value("name", id);
      map->price = e.value("price", 0);
      map->currency = e.value("currency", std::string("Pay")) == "Gears" ? Currency::Gears : Currency::Pay;
      map->downloadable = e.value("downloadable", false);
      map->sceneName = e.value("sceneName", std::string("level1"));
      map->gamemode = ModeOf(e.value("gamemode", std::string("Creative")));
      map->icon = MapIcon::For(id);
      // With a repeated id the first map stays in the table, and redirects lead to that one.
      byId.emplace(id, map);
      if (e.contains("redirectTo")) redirects.emplace_back(map, e.at("redirectTo").get<std::string>());
    }
    for (auto& [map, target] : redirects) {
      auto it = byId.find(target);
      if (it == byId.end()) {
        engine::Debug::LogWarning("[MapsManager] " + map->id + " redirects to the unknown map " + target);
        // An unknown target costs only this redirect; the map itself stays usable.
        continue;
      }
      map->redirectTo = it->second;
    }
    return true;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
}

void RegisterWorldContent() {
  engine::TemplateRegistry::Register("world/MapsManager", [](engine::GameObject& root) {
    root.AddComponent<MapsManager>();
    std::string error;
    auto text = engine::Resources::LoadText(kMapList);
    if (!text || !BuildMapList(root, *text, &error))
      engine::Debug::LogError("[MapsManager] The map list could not be read: " + (text ? error : kMapList));
  });
  // What the scene bootstrap saves as the world's map: the name of the ground that stayed.
  if (!SaveLinks::currentMap)
    SaveLinks::currentMap = []() -> std::string {
      auto* ground = engine::FindObjectOfType<AssignGroundRoot>(false);
      // Without a ground in the scene, the name kept by the level save service is used.
      return ground ? ground->gameObject()->name() : LevelSaveService::Instance().mapName;
    };
}

void UnregisterWorldContent() { engine::TemplateRegistry::Unregister("world/MapsManager"); }

}  // namespace game
