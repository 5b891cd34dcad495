/*
 * Turns one lobby entry into a visible row and takes that row away again. SetRoomInfo stores the
 * entry and redraws everything from it, so it serves a new row and an updated one alike. Close
 * forgets the entry before the row has gone from the screen, and OnDestroy takes the row out of
 * the menu's list.
 */
#include "game/multiplayer/MenuMultiplayerRoom.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/multiplayer/MenuMultiPlayerManager.h"
#include "game/multiplayer/OnlineTexts.h"
#include "game/shell/Fade.h"

namespace game {

using namespace engine;

namespace {
std::string TextProperty(const NetProperties& props, const char* key) {
  auto it = props.find(key);
  if (it == props.end()) return {};
  if (const std::string* s = it->second.As<std::string>()) return *s;
  return {};
}
// Accepts a real bool or a string; a string counts as true when it has text, and a missing key or
// another type counts as false.
bool BoolProperty(const NetProperties& props, const char* key) {
  auto it = props.find(key);
  if (it == props.end()) return false;
  if (const bool* b = it->second.As<bool>()) return *b;
  if (const std::string* s = it->second.As<std::string>()) return !s->empty();
  return false;
}
}  // namespace

// The shared empty string gives the returned reference something to point to after Close has
// dropped the entry.
const std::string& MenuMultiplayerRoom::roomName() const {
  static const std::string none;
  return roomInfo ? roomInfo->name : none;
}

void MenuMultiplayerRoom::SetRoomInfo(const RoomInfo& info) {
  roomInfo = info;
  const NetProperties& props = info.customProperties;
  std::string ver = OnlineTexts::Plain(TextProperty(props, "ver"), OnlineTexts::kNameLimit);
  mapId = TextProperty(props, "map");
  version = ver;
  gameObject()->SetName(info.name);
  // A room without a map id shows the forest's data, while mapId itself stays empty.
  map = OnlineLinks::FindMap(mapId.empty() ? "forest" : mapId);
  if (Image* i = icon.get()) i->sprite = map.known && map.icon ? map.icon : unknownMapIcon;
  password = BoolProperty(props, "pass");
  if (GameObject* lock = requiredPasspanel.get()) lock->SetActive(password);
  if (Text* t = nameText.get()) {
    t->supportRichText = false;
    t->SetText(OnlineTexts::Plain(info.name, OnlineTexts::kNameLimit));
  }
  if (Text* t = versionText.get()) {
    t->supportRichText = false;
    t->SetText(ver);
    if (ver != Application::version()) t->SetColor(Color::red);
  }
  // Rooms of this game's own version move to the top of the list.
  if (ver == Application::version()) transform()->SetAsFirstSibling();
  if (Text* t = playersText.get()) t->SetText(Str(info.playerCount, "/", info.maxPlayers));
}

void MenuMultiplayerRoom::Close() {
  // From here roomName() is empty, so a row that is still fading no longer carries the room's
  // name.
  roomInfo.reset();
  if (Fade* f = GetComponent<Fade>())
    f->Close();
  else
    Object::Destroy(gameObject());
}

void MenuMultiplayerRoom::OnDestroy() {
  if (Application::isQuitting()) return;
  // Also sweeps out other references that are already dead.
  if (MenuMultiPlayerManager* menu = MenuMultiPlayerManager::Instance.get())
    std::erase_if(menu->rooms, [this](const Ref<MenuMultiplayerRoom>& r) { return !r || r.get() == this; });
}

}  // namespace game
