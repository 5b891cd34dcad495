// The room side of the online menu: the lobby list, creating and joining rooms, the room panel
// and the creator's start.
#include <algorithm>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"
#include "engine/net/lobby/LevelSync.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/multiplayer/ChatController.h"
#include "game/multiplayer/MenuMultiPlayerManager.h"
#include "game/multiplayer/MenuMultiplayerPlayer.h"
#include "game/multiplayer/MenuMultiplayerRoom.h"
#include "game/multiplayer/OnlineLinks.h"
#include "game/multiplayer/OnlineSession.h"
#include "game/multiplayer/OnlineTexts.h"
#include "game/multiplayer/RoomPasswordStore.h"
#include "game/persistence/LevelSaveService.h"
#include "game/services/AdsManager.h"
#include "game/shell/DialogWindow.h"
#include "game/shell/Fade.h"
#include "game/shell/Loading.h"
#include "game/shell/ShellLinks.h"
#include "game/world/AssetBundlesManager.h"
#include "game/world/MapsManager.h"
#include "game/world/SelectWorldMenu.h"

namespace game {

using namespace engine;

namespace {
// Runs from the last child to the first, because each SetParent shortens the list; going upwards
// would skip every second child. A null parent is ignored.
void DestroyChildren(Transform* parent) {
  if (!parent) return;
  for (int i = parent->childCount() - 1; i >= 0; --i) {
    GameObject* child = parent->GetChild(i)->gameObject();
    // Off the parent at once, so a count of the rows right after sees none of them.
    child->transform()->SetParent(nullptr, false);
    Object::Destroy(child);
  }
}
}  // namespace

// Entries that have gone null and rows without roomInfo never match, so a room found only on such
// a row counts as absent and CreateOrUpdateRoom builds a new row for it.
MenuMultiplayerRoom* MenuMultiPlayerManager::FindRoom(const std::string& name) const {
  for (const auto& row : rooms)
    if (row && row->roomInfo && row->roomInfo->name == name) return row.get();
  return nullptr;
}

// Applies a list or asks for a new one. The first list after a disconnect, one that Refresh asked
// for, and further messages in the same frame are applied. A list in a later frame starts
// Refresh(false) instead, which reconnects and has the next list applied. For example, messages in
// frame 100 fill the rows, and one in frame 160 leads to a refresh.
void MenuMultiPlayerManager::OnRoomListUpdate(const std::vector<RoomInfo>&) {
  if (!allowAutorefresh) return;
  NetworkClient* c = client();
  if (!c) return;
  // A long list comes in several messages of one service step; they are one list.
  if (!isRefreshing && listReceived && Time::frameCount() != listFrame_) {
    Refresh(false);
    return;
  }
  isRefreshing = false;
  listReceived = true;
  // Stamped at each applied message, so the next one in this frame passes the test above although
  // listReceived is already set.
  listFrame_ = Time::frameCount();
  // The client keeps the whole list up to date; the message may hold only part of it.
  std::set<std::string> names;
  for (const RoomInfo& info : c->RoomList()) {
    // The name is not put in the set either, so a row that already stands for such a room is
    // closed below.
    if (info.maxPlayers == 0) continue;
    CreateOrUpdateRoom(info);
    names.insert(info.name);
  }
  // Counts down because erase shifts the later entries; an index still to come stays valid.
  for (int i = static_cast<int>(rooms.size()) - 1; i >= 0; --i) {
    MenuMultiplayerRoom* row = rooms[i].get();
    if (!row) {
      rooms.erase(rooms.begin() + i);
      continue;
    }
    // erase returns 1 the first time a name is met and 0 after that, so of two rows with one name
    // the later in the list stays and the other is closed. A row without roomInfo is closed too.
    if (row->roomInfo && names.erase(row->roomInfo->name)) continue;
    row->Close();
  }
  bool empty =
      std::none_of(rooms.begin(), rooms.end(), [](const Ref<MenuMultiplayerRoom>& r) { return r && r->roomInfo; });
  if (Fade* notice = joinRoomEmptyGameObject.get()) {
    if (empty)
      notice->Open();
    else
      notice->Close();
  }
}

// Keeps one row for each room name: a known room has its row updated in place, a new one gets a
// row from the prefab. When the prefab gives no object the room is left out until a later list
// tries again.
void MenuMultiPlayerManager::CreateOrUpdateRoom(const RoomInfo& info) {
  MenuMultiplayerRoom* row = FindRoom(info.name);
  if (!row) {
    GameObject* go = Instantiate(joinRoomPrefab.path, joinListParent.get(), false);
    if (!go) return;
    row = go->GetComponent<MenuMultiplayerRoom>();
    if (!row) row = go->AddComponent<MenuMultiplayerRoom>();
    // The click handler holds a Ref and tests it when pressed, since the row may be gone by then;
    // a raw pointer would dangle.
    Ref<MenuMultiplayerRoom> ref(row);
    Button* button = go->GetComponent<Button>();
    if (!button) button = go->GetComponentInChildren<Button>();
    if (button)
      button->onClick.AddPersistentListener(
          [this, ref] {
            if (ref) StartRoutine(ConnectToRoomRoutine(ref));
          },
          this);
    rooms.push_back(ref);
  }
  row->SetRoomInfo(info);
}

void MenuMultiPlayerManager::ConnectToRoom(MenuMultiplayerRoom* row) {
  if (row) StartRoutine(ConnectToRoomRoutine(row));
}

// Checks the version, waits for the lobby, then joins or asks for the password. The row comes as a
// Ref by value because the routine lives over many frames and the row can disappear meanwhile.
Routine MenuMultiPlayerManager::ConnectToRoomRoutine(Ref<MenuMultiplayerRoom> row) {
  if (!row) co_return;
  if (row->version != Application::version()) {
    if (DialogWindow* d = DialogWindow::Instance.get())
      d->Open(ShellLinks::Localize("menu.connecionerror.version"), "Warning", nullptr);
    co_return;
  }
  // A list update during the wait could call Refresh, which drops the very connection this join
  // needs. Refresh and OnOnlineClicked turn it on again.
  allowAutorefresh = false;
  // The lobby is needed to join; a lobby that never comes is a lost connection.
  const float started = Time::realtimeSinceStartup();
  // Remembers whether the loading screen was raised here, so it opens once, on the first frame of
  // waiting, and a client already in the lobby causes no flicker.
  bool opened = false;
  for (;;) {
    // Asked for again on each pass, as the client may be missing or replaced between frames.
    NetworkClient* c = client();
    if (c && c->InLobby()) break;
    if (Time::realtimeSinceStartup() - started >= kLobbyWait) {
      TimeOut();
      co_return;
    }
    if (!opened) OpenLoading(1.f);
    opened = true;
    co_await NextFrame();
  }
  if (opened) CloseLoading();
  // Tested again after the wait, which may have outlived the row.
  if (!row) co_return;
  if (!row->roomInfo) {
    row->Close();
    co_return;
  }
  // Set before the panel opens: CheckPassword carries no row of its own, and JoinSelectedRoom
  // reads the room from here.
  selectedRoom = row;
  if (!row->password) {
    JoinSelectedRoom();
    co_return;
  }
  if (Text* t = passwordTitle.get()) t->SetText(OnlineTexts::Plain(row->roomName(), OnlineTexts::kNameLimit));
  if (Fade* p = passwordPanel.get()) p->Open();
}

// Joins from a row at once, without waiting for the lobby. A map known to be downloadable but not
// cached stops the join and offers the download; a map that is not known does not hold it back.
void MenuMultiPlayerManager::JoinRoom(MenuMultiplayerRoom* row) {
  if (!row) return;
  if (row->map.known && row->map.downloadable && !row->map.cached) {
    if (DialogWindow* d = DialogWindow::Instance.get())
      d->Open(ShellLinks::Localize("Menu.MessageDownload"), ShellLinks::Localize("Menu.Warning"), [] {
        if (AssetBundlesManager* bundles = AssetBundlesManager::Instance.get()) bundles->Init();
      });
    return;
  }
  selectedRoom = row;
  if (!row->password) {
    if (Fade* j = joinRoomPanel.get()) j->Close();
    OpenLoading(0.5f);
    // The wait starts before the request goes out, so an answer always finds a running wait to
    // end.
    WaitForAnswer();
    LeaveLobby();
    if (NetworkClient* c = client()) c->JoinRoom(row->gameObject()->name());
    return;
  }
  if (Text* t = passwordTitle.get()) t->SetText(OnlineTexts::Plain(row->roomName(), OnlineTexts::kNameLimit));
  if (Fade* p = passwordPanel.get()) p->Open();
}

// An empty password is refused here with a flash and never sent.
void MenuMultiPlayerManager::CheckPassword() {
  InputField* input = passwopdInput.get();
  if (!input) return;
  if (input->text().empty()) {
    FlashInput(input);
    return;
  }
  // The server checks the password; the panels stay until it lets us in.
  passwordJoin_ = true;
  // Kept just long enough for JoinSelectedRoom to pass it on and clear it. The flag set above
  // lives on until the answer or the timeout, so that OnJoinRoomFailed can tell a password attempt
  // from a plain join.
  joiningPassword_ = input->text();
  JoinSelectedRoom();
}

void MenuMultiPlayerManager::JoinSelectedRoom() {
  OpenLoading(1.f);
  WaitForAnswer();
  LeaveLobby();
  NetworkClient* c = client();
  if (c && selectedRoom && selectedRoom->roomInfo) {
    // Text is sent along only when CheckPassword set the flag; a room without a password gets an
    // empty string.
    std::string password = passwordJoin_ ? joiningPassword_ : std::string();
    // When the client turns the request down at once no password attempt is pending, so the flag
    // must not colour the next failure.
    if (!c->JoinRoom(selectedRoom->gameObject()->name(), password)) passwordJoin_ = false;
    joiningPassword_.clear();
    return;
  }
  passwordJoin_ = false;
  joiningPassword_.clear();
  if (DialogWindow* d = DialogWindow::Instance.get()) d->Open("Room not found", "Error", [this] { Refresh(true); });
}

// The count is checked first, so an empty server gives a message at once instead of a wait for an
// answer. A missing client is treated the same way.
void MenuMultiPlayerManager::OnJoinRandomClicked() {
  NetworkClient* c = client();
  if (c && c->CountOfRooms() > 0) {
    OpenLoading(0.5f);
    WaitForAnswer();
    c->JoinRandomRoom();
    return;
  }
  CloseLoading();
  Error("There are no rooms\nTry again later or create own room");
}

// Takes failures of both named and random joins. After a wrong password the panel stays open for
// another try; other failures show the message and refresh the list.
void MenuMultiPlayerManager::OnJoinRoomFailed(RoomError code, const std::string& message) {
  Answered();
  // Copied and cleared before the branches, so a later failure is judged on its own attempt.
  bool passwordAttempt = passwordJoin_;
  passwordJoin_ = false;
  if (passwordAttempt && code == RoomError::WrongPassword) {
    CloseLoading();
    FlashInput(passwopdInput.get());
    return;
  }
  if (DialogWindow* d = DialogWindow::Instance.get())
    d->Open(OnlineTexts::Plain(message, OnlineTexts::kChatLineLimit), "Error", nullptr);
  // Joining from a row left the lobby, and Refresh reconnects to get the list back. Passing false
  // keeps it from raising the loading screen that is being closed here.
  Refresh(false);
  CloseLoading();
}

// Automatic refresh is switched off so that a list update cannot cut the connection while the
// player fills in the panel. The name is chosen in order: the stored one, then text already in the
// field, then "Room" with a number.
void MenuMultiPlayerManager::OnCreateRoomClicked() {
  allowAutorefresh = false;
  rmName = PlayerPrefs::GetString("roomname");
  pswrd = RoomPasswordStore::Remembered();
  if (InputField* p = createRoomPassword.get(); p && !pswrd.empty()) p->SetText(pswrd);
  if (InputField* input = createRoomInput.get()) {
    if (!rmName.empty())
      input->SetText(rmName);
    else if (input->text().empty())
      input->SetText(OnlineTexts::WithNumber("Room", random));
  }
  // A new room starts on the map chosen last; a saved world keeps its own caption.
  if (slotName.empty()) SelectMap(roomMap);
  if (Fade* f = createRoomPanel.get()) f->Open();
}

// First step of creating a room: the name goes through the chat's check to SetRoomName, whose
// dialog leads to OnApplyConfirm. Without a chat controller the cleaned name goes there directly.
void MenuMultiPlayerManager::OnApplyCreateClicked() {
  InputField* input = createRoomInput.get();
  if (!input) return;
  if (input->text().empty()) {
    FlashInput(input);
    return;
  }
  OpenLoading(0.5f);
  WaitForAnswer();
  std::string name = OnlineTexts::Plain(input->text(), OnlineTexts::kNameLimit);
  // Each wait and each timeout raises answerWait_. A check started at 7 is dropped once the
  // counter reads 8, and the running() test also drops it when Answered has ended the wait without
  // raising the counter.
  if (ChatController* chat = chatController())
    chat->ModerateString(name, [this, wait = answerWait_](const std::string& moderated) {
      // The check of a name whose wait ran out is not shown any more.
      if (wait == answerWait_ && answerRoutine_.running()) SetRoomName(moderated);
    });
  else
    SetRoomName(name);
}

// Ends the wait before the dialog opens, so the time the player takes to confirm cannot run into
// the timeout. The name is cleaned again because the check may have handed back a different text.
void MenuMultiPlayerManager::SetRoomName(const std::string& name) {
  Answered();
  CloseLoading();
  std::string shown = OnlineTexts::Plain(name, OnlineTexts::kNameLimit);
  if (InputField* input = createRoomInput.get()) input->SetText(shown);
  if (DialogWindow* d = DialogWindow::Instance.get())
    d->Open(ShellLinks::Localize("Menu.CreateConfirm") + " '" + shown + "'?", ShellLinks::Localize("Menu.CreateRoom"),
            [this] { OnApplyConfirm(); });
}

void MenuMultiPlayerManager::OnApplyConfirm() {
  if (Fade* f = createRoomPanel.get()) f->Close();
  OpenLoading(0.5f);
  WaitForAnswer();
  NetworkClient* c = client();
  // A running connectRoutine is about to drop the present connection, so it counts as not ready.
  // The work is parked in afterConnect and starts over from OnApplyCreateClicked once connected,
  // which means the player confirms the name again.
  if (connectRoutine.running() || !c || !c->IsConnected() || !c->InLobby()) {
    afterConnect = [this] { OnApplyCreateClicked(); };
    ConnectToMaster();
    return;
  }
  // SetRoomName wrote the checked name back into this field, so reading it here picks up the
  // confirmed text.
  std::string typed = createRoomInput ? createRoomInput->text() : std::string();
  std::string password = createRoomPassword ? createRoomPassword->text() : std::string();
  PlayerPrefs::SetString("roomname", typed);
  PlayerPrefs::Save();
  RoomPasswordStore::Remember(password);
  std::string name = OnlineTexts::RoomNameFor(typed, random);
  roomMaxPlayers = OnlineTexts::ClampPlayers(roomMaxPlayers);
  RoomOptions options;
  options.maxPlayers = roomMaxPlayers;
  // The server keeps only a salted hash of "pass" and lists whether there is one.
  options.customProperties = {{"map", NetValue(roomMap)},
                              {"pass", NetValue(password)},
                              {"ver", NetValue(std::string(Application::version()))},
                              {"run", NetValue(false)}};
  options.propertiesListedInLobby = {"map", "pass", "ver", "run"};
  c->CreateRoom(name, options);
}

// Shows the start button to the creator; OnLeftRoom and TimeOut hide it again.
void MenuMultiPlayerManager::OnCreatedRoom() {
  if (GameObject* start = roomStartButton.get()) start->SetActive(true);
}

void MenuMultiPlayerManager::OnCreateRoomFailed(RoomError, const std::string& message) {
  Answered();
  Error(OnlineTexts::Plain(message, OnlineTexts::kChatLineLimit));
  CloseLoading();
}

// Picks a new map. Clearing slotName drops a saved world chosen before; otherwise OnStartClicked
// would load that save instead of this map.
void MenuMultiPlayerManager::SelectMap(const std::string& mapId) {
  OnMapChanged(mapId);
  slotName.clear();
  // The panel names the chosen map, so the player sees what the room will play on.
  const OnlineMapInfo map = OnlineLinks::FindMap(mapId);
  const std::string caption = ShellLinks::Localize("Menu.New");
  // With "New" as the localized caption, a map named Island gives "New: Island", and a map without
  // a name just "New".
  SelectMap(map.name.empty() ? caption : caption + ": " + map.name, map.icon);
}

void MenuMultiPlayerManager::SelectMap(const std::string& caption, std::shared_ptr<Sprite> icon) {
  if (Text* t = createRoomText.get()) t->SetText(caption);
  if (Image* i = createRoomMapIcon.get()) i->sprite = std::move(icon);
  // The limit is read from MapsManager's currentMap and not from the arguments, so currentMap must
  // be set before this call.
  roomMaxPlayers = CurrentMapIsBattle() ? 8 : 4;
}

// Inside a room the choice becomes a room property that the others can read; before that it waits
// in roomMap until OnApplyConfirm puts it into the options.
void MenuMultiPlayerManager::OnMapChanged(const std::string& mapId) {
  NetworkClient* c = client();
  if (c && c->InRoom())
    c->SetRoomProperties({{"map", NetValue(mapId)}});
  else
    roomMap = mapId;
}

// Without a maps manager or a current map the answer is false, which gives the smaller player
// limit and leaves the room open at the start.
bool MenuMultiPlayerManager::CurrentMapIsBattle() {
  MapsManager* maps = MapsManager::Instance.get();
  return maps && maps->currentMap && maps->currentMap->gamemode == GameMode::Battle;
}

void MenuMultiPlayerManager::OnMapSelectClick() {
  SelectWorldMenu* worlds = selectWorldMenu.get();
  if (!worlds) return;
  // The list is built as the room's when it is enabled, so the flag goes first.
  worlds->multiplayer = true;
  GameObject* list = worlds->gameObject();
  // An object that is already active is not enabled again by SetActive, so its list has to be
  // rebuilt by calling Init.
  if (list->activeSelf())
    worlds->Init();
  else
    list->SetActive(true);
  // Over the creation panel it was opened from.
  list->transform()->SetAsLastSibling();
  if (Fade* f = worlds->GetComponent<Fade>()) f->Open();
}

// Starts the clock for one server answer. An older clock is stopped first, so at most one runs and
// an early request cannot time out a later one.
void MenuMultiPlayerManager::WaitForAnswer() {
  ++answerWait_;
  if (answerRoutine_) StopRoutine(answerRoutine_);
  answerRoutine_ = StartRoutine(AnswerTimeout());
}

// Call it first in a handler that receives an answer. The emptied handle makes running() false,
// which also turns away a late name check.
void MenuMultiPlayerManager::Answered() {
  if (answerRoutine_) StopRoutine(answerRoutine_);
  answerRoutine_ = {};
}

Routine MenuMultiPlayerManager::AnswerTimeout() {
  co_await RealSeconds(kAnswerSeconds);
  // The routine is about to end by itself, so its handle is dropped and no later call tries to
  // stop it.
  answerRoutine_ = {};
  // Raising the counter here makes a name check that arrives after the timeout fail its
  // comparison.
  ++answerWait_;
  passwordJoin_ = false;
  if (ChatController* chat = chatController()) chat->onModerated = nullptr;
  CloseLoading();
  Error(kNoAnswer);
}

void MenuMultiPlayerManager::OnJoinedRoom() {
  Answered();
  passwordJoin_ = false;
  if (Fade* p = passwordPanel.get()) p->Close();
  if (InputField* input = passwopdInput.get()) input->SetText("");
  if (Fade* j = joinRoomPanel.get()) j->Close();
  CloseLoading();
  NetworkClient* c = client();
  if (Text* t = roomNameText.get(); t && c && c->room()) {
    // Room names are typed by players, so markup in one is shown as plain characters.
    t->supportRichText = false;
    t->SetText(OnlineTexts::Plain(c->room()->name, OnlineTexts::kNameLimit));
  }
  UpdatePlayers();
}

void MenuMultiPlayerManager::AddPlayerRow(const NetPlayer& player) {
  GameObject* go = Instantiate(roomPlayerPrefab.path, roomListParent.get(), false);
  if (!go) return;
  auto* row = go->GetComponent<MenuMultiplayerPlayer>();
  if (!row) row = go->AddComponent<MenuMultiplayerPlayer>();
  row->UpdateUI(player);
  NetworkClient* c = client();
  // Whether this client is the master is read when the row is built, so the click handler belongs
  // to that moment.
  if (c && c->IsMasterClient())
    if (Button* b = go->GetComponentInChildren<Button>())
      b->onClick.AddPersistentListener([this] { OnPlayerRowClicked(); }, this);
}

// Rebuilds the rows from the room's own player list, so calling it again leaves no duplicates.
// Outside a room the list ends up empty.
void MenuMultiPlayerManager::UpdatePlayers() {
  if (Fade* r = roomPanel.get(); r && !r->active) r->Open();
  DestroyChildren(roomListParent.get());
  NetworkClient* c = client();
  if (!c || !c->room()) return;
  for (const NetPlayer& p : c->room()->players) AddPlayerRow(p);
}

void MenuMultiPlayerManager::OnPlayerEnteredRoom(const NetPlayer& player) { AddPlayerRow(player); }

void MenuMultiPlayerManager::OnPlayerLeftRoom(const NetPlayer& player) {
  Transform* parent = roomListParent.get();
  if (!parent) return;
  // Collected first and moved afterwards, because SetParent changes the children the loop is
  // counting.
  std::vector<MenuMultiplayerPlayer*> leaving;
  for (int i = 0; i < parent->childCount(); ++i)
    if (auto* row = parent->GetChild(i)->GetComponent<MenuMultiplayerPlayer>())
      if (row->player.actorNumber == player.actorNumber) leaving.push_back(row);
  for (MenuMultiplayerPlayer* row : leaving) {
    // Moved out of the list at once, so a row that is still fading is neither counted nor cleared
    // as a player.
    row->transform()->SetParent(parent->parent(), false);
    if (Fade* f = row->GetComponent<Fade>())
      f->Close();
    else
      Object::Destroy(row->gameObject());
  }
}

void MenuMultiPlayerManager::OnPlayerRowClicked() { Error("Menu is not created"); }

void MenuMultiPlayerManager::OnLeftRoom() {
  DestroyChildren(roomListParent.get());
  if (GameObject* start = roomStartButton.get()) start->SetActive(false);
}

void MenuMultiPlayerManager::OnLeaveRoomClicked() {
  if (NetworkClient* c = client()) c->LeaveRoom();
  if (Fade* r = roomPanel.get()) r->Close();
  // Reconnects even if the leave has not finished; ConnectRoutine leaves the room itself when the
  // client is still in it.
  Refresh(true);
}

// Starts the match, for the master inside a room only. The save is read before the others are
// told, and the room is marked and closed before the map loads.
void MenuMultiPlayerManager::OnStartClicked() {
  NetworkClient* c = client();
  if (!c || !c->InRoom() || !c->IsMasterClient()) return;
  if (!slotName.empty()) {
    Debug::Log(c->InRoom() ? "Interstital - CreateRoom/LoadGame" : "Interstital - NewGame/LoadGame");
    // The world is read first: a slot that cannot be read leaves the room waiting in its panel
    // (the service says why) instead of everyone behind a loading screen that never ends.
    if (!LevelSaveService::Instance().LoadGame(levelSave)) return;
  }
  // The others are told; here the title scene may be gone before the call comes back.
  if (NetworkView* view = view_.get()) view->RPC("ShowLoading", RpcTarget::Others);
  if (AdsManager* ads = AdsManager::instance.get()) ads->HideBanner();
  OpenLoading(1.f);
  // Other modes keep "run" as it was and leave the room flags alone, so players can still come in
  // later.
  if (CurrentMapIsBattle()) {
    c->SetRoomProperties({{"run", NetValue(true)}});
    // A player who came in now would never be placed: the match spawns only those present.
    if (const CurrentRoom* room = c->room()) c->SetRoomFlags(false, room->isVisible);
  }
  // A saved world loads its own map once it is read.
  if (!slotName.empty()) return;
  // The room property wins over the local roomMap, since a map changed inside the room is stored
  // only there.
  std::string mapId = roomMap;
  if (const CurrentRoom* room = c->room())
    if (auto it = room->customProperties.find("map"); it != room->customProperties.end())
      if (const std::string* s = it->second.As<std::string>()) mapId = *s;
  if (MapsManager* maps = MapsManager::Instance.get())
    maps->LoadMap(mapId);
  else
    OnlineSession::SyncFor(*c).LoadLevel(OnlineSession::RoomScene());
}

// Runs when another client sends the call. Only the room's master may raise the loading screen; a
// call from anyone else, or one that arrives outside a room, is logged and dropped.
void MenuMultiPlayerManager::ShowLoading(const NetMessageInfo& info) {
  NetworkClient* c = client();
  const CurrentRoom* room = c ? c->room() : nullptr;
  if (!room || info.sender != room->masterClientId) {
    Debug::LogWarning(Str("[Multiplayer]: ShowLoading from player ", info.sender, " who is not the master dropped"));
    return;
  }
  if (AdsManager* ads = AdsManager::instance.get()) ads->HideBanner();
  OpenLoading(1.f);
}

}  // namespace game
