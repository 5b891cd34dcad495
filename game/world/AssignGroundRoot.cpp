/*
 * Keeps the ground whose name matches the wanted map and connects it to the world. Awake and Start
 * both go through Decide, which compares the name with WantedMapId and switches a mismatch off.
 * The ground that stays stores its Root in LevelSaveService, and LoadLightSettings passes its
 * light to the item preview and the day cycle and sets the skybox. In a room the lighting is
 * applied as early as Awake; otherwise it waits for Start.
 */
#include "game/world/AssignGroundRoot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkClient.h"
#include "engine/render/Light.h"
#include "engine/scene/SceneManager.h"
#include "game/construction/Root.h"
#include "game/items/ItemPreview.h"
#include "game/persistence/LevelSaveService.h"
#include "game/world/AtmosphereController.h"
#include "game/world/DayNightManager.h"
#include "game/world/MapsManager.h"
#include "game/world/WorldLinks.h"

namespace game {

namespace {

constexpr const char* kClone = "(Clone)";

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement that contains `from` can't loop.
  // `from` must not be empty.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

void AssignGroundRoot::Log(const std::string& message) const {
  if (debug) engine::Debug::Log("[Map loading]: " + message);
}

std::string AssignGroundRoot::WantedMapId() {
  const std::string& own = gameObject()->name();
  // Instantiated grounds carry the suffix, which would spoil the comparison in Decide:
  // "forest(Clone)" becomes "forest". The size test keeps the unsigned subtraction from wrapping
  // on names shorter than the suffix.
  if (own.size() > 6 && own.compare(own.size() - 7, 7, kClone) == 0)
    gameObject()->SetName(own.substr(0, own.size() - 7));
  engine::NetworkClient* client = engine::Network::Current();
  if (client && client->InRoom() && client->room()) {
    Log("In room");
    std::string wanted;
    const auto& props = client->room()->customProperties;
    auto it = props.find("map");
    if (it == props.end()) {
      Log("map is null");
      wanted = MapsManager::kFallbackMap;
    } else {
      const std::string* text = it->second.As<std::string>();
      // A value that isn't a string and an empty one both end at the fallback map, like a missing
      // property.
      wanted = text && !text->empty() ? *text : MapsManager::kFallbackMap;
      Log(wanted);
    }
    // Rooms of older versions name two maps by their former ids.
    ReplaceAll(wanted, "BigWorld", "forest");
    ReplaceAll(wanted, "snow_map", "superflat");
    return wanted;
  }
  Log("Single play");
  // With a manager but no current map the id is empty, which matches no named ground.
  if (MapsManager* maps = MapsManager::Instance.get()) return maps->currentMap ? maps->currentMap->id : std::string();
  return MapsManager::kFallbackMap;
}

bool AssignGroundRoot::Decide() {
  const std::string wanted = WantedMapId();
  // WantedMapId has to be called first, since it also strips the suffix from the name compared
  // here. Build index 0 keeps the ground whatever its name.
  if (wanted == gameObject()->name() || engine::SceneManager::GetActiveScene().buildIndex == 0) return true;
  gameObject()->SetActive(false);
  return false;
}

void AssignGroundRoot::Register() { LevelSaveService::Instance().groundRoot = GetComponent<Root>(); }

void AssignGroundRoot::Awake() {
  if (!Decide()) return;
  Register();
  engine::NetworkClient* client = engine::Network::Current();
  if (client && client->InRoom()) LoadLightSettings();
}

void AssignGroundRoot::Start() {
  // Decided afresh, as the current map or the room's property may have changed since Awake.
  if (!Decide()) return;
  Register();
  LoadLightSettings();
}

engine::GameObject* AssignGroundRoot::sun() {
  engine::Transform* t = transform();
  // The search runs until a light is found and is then skipped while that object lives.
  if (!sun_)
    for (int i = 0; i < t->childCount(); ++i)
      if (engine::GameObject* child = t->GetChild(i)->gameObject(); child->GetComponent<engine::Light>()) {
        sun_ = child;
        break;
      }
  // A test may name the atmosphere its own way; the game's carries an AtmosphereController.
  auto isAtmosphere = [](engine::GameObject& o) {
    return WorldLinks::isAtmosphere ? WorldLinks::isAtmosphere(o) : o.GetComponent<AtmosphereController>() != nullptr;
  };
  // The atmosphere is switched on when it is found, not on later calls.
  if (!atmosphere_)
    for (int i = 0; i < t->childCount(); ++i)
      if (engine::GameObject* child = t->GetChild(i)->gameObject(); isAtmosphere(*child)) {
        atmosphere_ = child;
        child->SetActive(true);
        break;
      }
  return sun_.get();
}

void AssignGroundRoot::LoadLightSettings() {
  engine::GameObject* light = sun();
  // A ground without a light keeps the scene as it is lit; the rest still applies.
  if (light) light->SetActive(true);
  // Null is passed on too, so the preview doesn't keep the light of another ground.
  if (ItemPreview* preview = ItemPreview::Instance()) preview->sun = light;
  if (WorldLinks::gameScene()) {
    // A hook replaces the DayNightManager entirely. For the manager, the sun is set before Init so
    // that it is in place when the cycle starts.
    if (WorldLinks::initDayNight) {
      WorldLinks::initDayNight(light ? light->transform() : nullptr);
    } else if (DayNightManager* cycle = DayNightManager::Instance.get()) {
      cycle->sunTransform = light ? light->transform() : nullptr;
      cycle->Init();
    }
  }
  // Applied outside the game scene as well, and a ground without a material clears the skybox.
  engine::RenderSettings::skybox = skyboxMaterial;
}

}  // namespace game
