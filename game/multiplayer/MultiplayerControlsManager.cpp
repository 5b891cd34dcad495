/*
 * Runs the player list of a multiplayer game and the way out of it. Start subscribes to the
 * client's events and fills the list; joins, departures and master changes then keep the rows up
 * to date, each row being found by the user id in its object's name. The master also cleans up
 * what a departed player leaves behind and can kick players. Kicks and lost connections both end
 * in Disconnect, which saves a backup where one is due, stores the reason, closes the connection
 * and returns to the title.
 */
#include "game/multiplayer/MultiplayerControlsManager.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/construction/Root.h"
#include "game/multiplayer/MultiplayerNicknamePin.h"
#include "game/persistence/LevelSaveService.h"
#include "game/player/PlayerController.h"
#include "game/propulsion/DriverSeat.h"
#include "game/services/TimeManager.h"
#include "game/shell/DialogWindow.h"
#include "game/shell/Fade.h"
#include "game/shell/InterfaceManager.h"
#include "game/shell/Loading.h"
#include "game/world/DayNightManager.h"
#include "game/world/Map.h"
#include "game/world/MapsManager.h"

namespace game {

using namespace engine;

Ref<MultiplayerControlsManager> MultiplayerControlsManager::Instance;

namespace {

bool Among(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

std::vector<std::string> UserIds(const CurrentRoom& room) {
  std::vector<std::string> ids;
  for (const NetPlayer& p : room.players) ids.push_back(p.userId);
  return ids;
}

}  // namespace

// Without an override the current client is looked up on each call, so callers test it for null
// every time.
NetworkClient* MultiplayerControlsManager::client() const {
  return clientOverride ? clientOverride : Network::Current();
}

NetworkView* MultiplayerControlsManager::networkView() {
  if (!view_) view_ = GetComponent<NetworkView>();
  return view_.get();
}

void MultiplayerControlsManager::Awake() { Instance = this; }

void MultiplayerControlsManager::OnDestroy() {
  if (Instance.get() != this) return;
  Instance = nullptr;
}

// Outside a room the subscriptions still stand, but there are no rows to build. Players already
// present are added here and later ones by OnPlayerEnteredRoom.
void MultiplayerControlsManager::Start() {
  Instance = this;
  NetworkClient* c = client();
  if (!c) return;
  subscribed_ = c;
  c->onDisconnected.Subscribe(this, [this](DisconnectCause cause) { OnDisconnected(cause); });
  c->onPlayerEnteredRoom.Subscribe(this, [this](const NetPlayer& p) { OnPlayerEnteredRoom(p); });
  c->onPlayerLeftRoom.Subscribe(this, [this](const NetPlayer& p) { OnPlayerLeftRoom(p); });
  c->onMasterClientSwitched.Subscribe(this, [this](const NetPlayer& p) { OnMasterClientSwitched(p); });
  if (!c->InRoom()) return;
  SetWorldSettingsInteractable(c->IsMasterClient());
  for (const NetPlayer& p : c->room()->players) AddPlayerToList(p);
}

// Pins that exist now are turned to the new camera at once; the stored value is there for later
// readers.
void MultiplayerControlsManager::SetCurrentCamera(Transform* camera) {
  currentCamera = camera;
  for (MultiplayerNicknamePin* pin : FindObjectsOfType<MultiplayerNicknamePin>(true)) pin->target = camera;
}

void MultiplayerControlsManager::SetWorldSettingsInteractable(bool on) {
  if (InterfaceManager* hud = InterfaceManager::Instance.get())
    if (Button* button = hud->menuWorldSettings.get()) button->SetInteractable(on);
}

// Adds at most one live row per user id, so a repeated call for the same player changes nothing.
// Without a list or a prefab it does nothing.
void MultiplayerControlsManager::AddPlayerToList(const NetPlayer& player) {
  Transform* list = playersList.get();
  if (!list || !playerPrefab) return;
  for (int i = 0; i < list->childCount(); ++i) {
    GameObject* row = list->GetChild(i)->gameObject();
    // A row that is being destroyed does not count, so a returning player gets a new one.
    if (row->name() == player.userId && !row->IsPendingDestroy()) return;
  }
  GameObject* row = Instantiate(playerPrefab.path, list);
  if (!row) return;
  row->SetName(player.userId);
  Transform* t = row->transform();
  NetworkClient* c = client();
  const CurrentRoom* room = c ? c->room() : nullptr;
  const NetPlayer* master = room ? room->Player(room->masterClientId) : nullptr;
  if (t->childCount() > 0)
    if (Text* name = t->GetChild(0)->GetComponent<Text>()) name->SetText(player.nickName);
  // The row's second child is the master's mark; OnMasterClientSwitched switches the same child.
  if (t->childCount() > 1) t->GetChild(1)->gameObject()->SetActive(master && master->userId == player.userId);
  if (c && player.userId == c->UserId())
    if (Image* back = row->GetComponent<Image>()) back->SetColor(Color::white);
  if (Button* button = row->GetComponent<Button>()) {
    // The handler outlives this call, so it holds its own copy of the player and not the
    // reference.
    const NetPlayer copy = player;
    button->onClick.AddPersistentListener([this, copy] { OnKickClicked(copy); }, this);
  }
  if (Fade* fade = row->GetComponent<Fade>()) fade->Open();
}

void MultiplayerControlsManager::OnPlayerEnteredRoom(const NetPlayer& player) { AddPlayerToList(player); }

// Works from the room's current players and not from the argument: whatever belongs to an id no
// longer in the room is taken as left behind. Every client removes the row; only the master goes
// on to the player's body, the constructions and the seats.
void MultiplayerControlsManager::OnPlayerLeftRoom(const NetPlayer&) {
  NetworkClient* c = client();
  const CurrentRoom* room = c ? c->room() : nullptr;
  if (!room) return;
  const std::vector<std::string> ids = UserIds(*room);
  if (Transform* list = playersList.get())
    for (int i = 0; i < list->childCount(); ++i) {
      GameObject* row = list->GetChild(i)->gameObject();
      // Fetched before the row loses its name; a row without a Fade is destroyed directly.
      Fade* fade = row->GetComponent<Fade>();
      // A row already on its way out is not the departed player's any more.
      if (row->IsPendingDestroy() || row->name().empty() || Among(ids, row->name())) continue;
      // Nameless while it fades out, so the player's row can come back before this one is gone.
      row->SetName("");
      if (fade) {
        fade->Close();
      } else {
        Destroy(row);
      }
      // One call stands for one departure, so one row goes.
      break;
    }
  // The cleanup below changes objects of the whole room, so a single client does it.
  if (!c->IsMasterClient()) return;
  // One departed player per call: the first orphan found. A copy whose user id has not arrived yet
  // cannot be told from an orphan, so it is left alone.
  PlayerController* orphan = nullptr;
  for (PlayerController* p : FindObjectsOfType<PlayerController>(true))
    if (!p->IsPendingDestroy() && !p->userID.empty() && !Among(ids, p->userID) && p->networkView() &&
        p->networkView()->client() == c) {
      // Only bodies that belong to this client's network are taken.
      orphan = p;
      break;
    }
  if (!orphan) return;
  // Copied before the body is destroyed, since the loops below still need the id.
  const std::string gone = orphan->userID;
  c->Destroy(orphan->gameObject());
  // Constructions the leaver controlled pass to the master, which recomputes their anchors and
  // then turns their physics on.
  for (Root* root : FindObjectsOfType<Root>(true))
    if (root->controlledByUser == gone) {
      root->SetMaster();
      root->RecalculateConnectedAnchor();
      root->SetPhysicsActive(true);
    }
  // The leaver's seat is free again for everyone (the seat takes this once its occupant is gone).
  for (DriverSeat* seat : FindObjectsOfType<DriverSeat>(true))
    if (!gone.empty() && seat->playerInside() == gone) seat->SetPlayer("");
}

// Runs on every client: the new master gains the world settings, the others lose them, and the
// mark moves to the new master's row.
void MultiplayerControlsManager::OnMasterClientSwitched(const NetPlayer& newMaster) {
  NetworkClient* c = client();
  const bool mine = c && newMaster.userId == c->UserId();
  // Stored as a preference so that the role can still be read after the room is gone.
  PlayerPrefs::SetInt("master", mine ? 1 : 0);
  SetWorldSettingsInteractable(mine);
  if (mine)
    if (InterfaceManager* hud = InterfaceManager::Instance.get())
      if (Toggle* toggle = hud->dayNightToggle.get())
        toggle->SetIsOnWithoutNotify(DayNightManager::Instance && DayNightManager::Instance->rotationSpeed != 0.f);
  if (Transform* list = playersList.get())
    for (int i = 0; i < list->childCount(); ++i) {
      Transform* row = list->GetChild(i);
      if (row->childCount() > 1)
        row->GetChild(1)->gameObject()->SetActive(row->gameObject()->name() == newMaster.userId);
    }
}

// Clicks by anyone but the master are ignored. The kick itself waits for the dialog's answer.
void MultiplayerControlsManager::OnKickClicked(const NetPlayer& player) {
  NetworkClient* c = client();
  if (!c || !c->IsMasterClient()) return;
  const std::string who = player.nickName == c->NickName() ? "yourself" : player.nickName;
  DialogWindow* dialog = DialogWindow::Instance.get();
  if (!dialog) return;
  const NetPlayer copy = player;
  // The dialog can outlast this object, so its callback holds a checked reference instead of this.
  Ref<MultiplayerControlsManager> self(this);
  dialog->Open("Do you want to kick " + who + "?", "Kick", [self, copy] {
    if (self) self->OnConfirmKick(copy);
  });
}

// The role is tested again, because the master may have changed while the dialog was open.
void MultiplayerControlsManager::OnConfirmKick(const NetPlayer& player) {
  NetworkClient* c = client();
  if (c && c->IsMasterClient()) {
    SendKickPlayer(player);
  } else if (DialogWindow* dialog = DialogWindow::Instance.get()) {
    dialog->Open("You aren't master!", "Warning", {});
  }
}

// The message goes out first, so the kicked client can leave by itself and record why. It reaches
// the sender too, which is how a master's kick of its own row takes effect.
void MultiplayerControlsManager::SendKickPlayer(const NetPlayer& player) {
  NetworkClient* c = client();
  NetworkView* view = networkView();
  if (!c || !view) return;
  view->RPC("KickPlayer", RpcTarget::All, player.userId);
  // The server takes out a player that stays in the room anyway.
  c->KickPlayer(player.userId);
}

// Runs on every client, but only the one with the named user id acts. The sender has to be the
// room's master at the time the call arrives.
void MultiplayerControlsManager::KickPlayer(std::string userId, const NetMessageInfo& info) {
  NetworkClient* c = client();
  const CurrentRoom* room = c ? c->room() : nullptr;
  if (!room || info.sender != room->masterClientId) {
    Debug::LogWarning(Str("[Multiplayer]: KickPlayer from player ", info.sender, " who is not the master dropped"));
    return;
  }
  // Limits the length of an id that comes from the network before it is used.
  if (userId.size() > kMaxUserIdLength) {
    Debug::LogWarning("[Multiplayer]: KickPlayer with an overlong user id dropped");
    return;
  }
  if (userId == c->UserId()) Disconnect(kKickedReason);
}

// The cause's name becomes the reason, which lets Disconnect recognise a disconnect made by this
// device.
void MultiplayerControlsManager::OnDisconnected(DisconnectCause cause) {
  const std::string name = DisconnectCauseName(cause);
  Debug::Log("[Multiplayer]: disconnect cause: " + name);
  Disconnect(name);
}

// Joins the map, an underscore, the day, the month and the seconds without separators: Island on
// day 5 of month 11 at 3600.5 seconds gives Island_5113600.5.
std::string MultiplayerControlsManager::LostConnectionSaveName(const std::string& mapName, int day, int month,
                                                               double secondsOfDay) {
  char buffer[32];
  // Writes the shortest exact form with a point in any locale; to_string is used only if the
  // conversion fails.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, secondsOfDay);
  const std::string seconds = ec == std::errc() ? std::string(buffer, end) : std::to_string(secondsOfDay);
  return mapName + "_" + std::to_string(day) + std::to_string(month) + seconds;
}

// Keeps an existing save from being overwritten: if Island and Island (2) are taken, the result is
// Island (3).
std::string MultiplayerControlsManager::FreeSaveName(const std::string& name) {
  if (!LevelSaveService::SaveNameTaken(name)) return name;
  for (int n = 2;; ++n) {
    std::string candidate = name + " (" + std::to_string(n) + ")";
    if (!LevelSaveService::SaveNameTaken(candidate)) return candidate;
  }
}

// Three cases: outside a room, as after a lost connection, any player gets a save named after map
// and time; a master still in the room gets one named after the room; a guest still in the room,
// such as a kicked one, gets none.
void MultiplayerControlsManager::SaveBackup(NetworkClient* c) {
  std::string name;
  if (!c || !c->InRoom()) {
    // Named after the map of the world being saved, the room's: a guest's own menu may have
    // another map chosen.
    const std::string id = LevelSaveService::Instance().CurrentMapId();
    MapsManager* maps = MapsManager::Instance.get();
    Map* map = maps && !id.empty() ? maps->GetMapByID(id, true) : nullptr;
    // Falls back from the map's name to its id and then to the fixed fallback map.
    const std::string mapName = map ? map->name : !id.empty() ? id : std::string(MapsManager::kFallbackMap);
    // The game's time service is preferred; the device clock serves when there is none.
    const DateTime now = TimeManager::instance ? TimeManager::instance->currentDateTime() : DeviceClock::LocalNow();
    name = LostConnectionSaveName(mapName, now.Day(), now.Month(), now.TimeOfDaySeconds());
  } else if (c->IsMasterClient()) {
    name = c->room()->name;
  } else {
    return;
  }
  name = FreeSaveName(name);
  const FileResult saved = LevelSaveService::Instance().SaveGame(name);
  if (saved) {
    Debug::Log("[Multiplayer]: world saved as " + name);
  } else {
    Debug::LogError("[Multiplayer]: the backup " + name + " could not be saved: " + saved.error);
    // The title tells a master that the world was saved; after a failed write it must not.
    PlayerPrefs::SetInt("master", 0);
    PlayerPrefs::Save();
  }
}

// The steps are ordered: the backup needs the room and the world as they are, the reason has to be
// stored before the scene goes, and the connection closes before the title loads.
void MultiplayerControlsManager::Disconnect(const std::string& reason) {
  // This device's own disconnects (leaving through the menus) neither save nor leave again.
  if (reason == DisconnectCauseName(DisconnectCause::DisconnectByClientLogic)) return;
  // A kick can be followed by the lost connection it causes; only the first reason is saved and
  // shown.
  if (disconnecting) return;
  NetworkClient* c = client();
  // Has to come before the client disconnects, because InRoom and the room's name decide whether
  // and how the world is saved.
  SaveBackup(c);
  if (Loading* loading = Loading::Instance.get()) loading->Open(1.f);
  // Set before c->Disconnect(), so a disconnect event raised by that call returns at the guard
  // above.
  disconnecting = true;
  PlayerPrefs::SetString("Error", reason);
  PlayerPrefs::Save();
  if (c) c->Disconnect();
  ToTitle();
}

// The maps manager handles the return when there is one; otherwise the loading screen is shown and
// the routine below changes the scene.
void MultiplayerControlsManager::ToTitle() {
  if (MapsManager* maps = MapsManager::Instance.get()) {
    maps->ToTitle();
    return;
  }
  if (Loading* loading = Loading::Instance.get()) loading->Open(1.f);
  StartRoutine(ToTitleFallback());
}

// Waits half a second, then until the client reports that it is no longer connected, so the menu
// scene does not start on a connection that is still closing. With no client it loads right after
// the pause.
Routine MultiplayerControlsManager::ToTitleFallback() {
  co_await Seconds(0.5f);
  NetworkClient* c = client();
  if (c) c->Disconnect();
  while (c && c->IsConnected()) co_await NextFrame();
  SceneManager::LoadSceneAsync("Menu");
}

}  // namespace game
