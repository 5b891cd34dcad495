/*
 * Builds the online menu and the in-game chat as UI trees in code and connects their buttons to
 * the components that do the work. BuildOnlineMenu creates the manager first, then stores each
 * panel's widgets in its fields; clicks come back to it through Ref handles that are tested before
 * use. BuildChatPanel does the same for ChatInterface, but keeps the object inactive until its
 * fields are filled. Rows and chat lines are not built here directly: both sides hold template
 * names, which RegisterOnlineMenuContent must have registered before the first row is
 * instantiated.
 */
#include "game/content/OnlineMenuContent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkView.h"
#include "engine/net/lobby/LevelSync.h"
#include "engine/scene/SceneViews.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIFactory.h"
#include "game/multiplayer/ChatController.h"
#include "game/multiplayer/ChatInterface.h"
#include "game/multiplayer/ChatMessage.h"
#include "game/multiplayer/MenuMultiPlayerManager.h"
#include "game/multiplayer/MenuMultiplayerPlayer.h"
#include "game/multiplayer/MenuMultiplayerRoom.h"
#include "game/multiplayer/NetworkSettings.h"
#include "game/multiplayer/NetworkStatusDebug.h"
#include "game/multiplayer/OnlineSession.h"
#include "game/persistence/SlotsMenu.h"
#include "game/shell/Fade.h"
#include "game/world/SelectWorldMenu.h"

namespace game {

using namespace engine;

namespace {

// Opaque: a panel on top hides an error panel or any other left open under it.
const Color kPanel(0.16f, 0.19f, 0.25f, 1.f);
const Color kRow(0.24f, 0.28f, 0.36f, 1.f);
const Color kLight(0.95f, 0.96f, 0.98f, 1.f);
const Color kAccent(0.98f, 0.62f, 0.18f, 1.f);
const Color kMuted(0.62f, 0.66f, 0.72f, 1.f);

// The CanvasGroup is already on the object when the Fade is added. A panel is interactive unless
// the caller turns that off afterwards, as the NoRooms notice does. The sliced sprite keeps the
// rounded corners undistorted at any panel size.
Fade* Panel(Transform* parent, const std::string& name, Vector2 size, Vector2 at = {0.f, -10.f}) {
  Image* img = UIFactory::CreateImage(name, parent, kPanel, size, Sprite::RoundedBox(18));
  img->type = ImageType::Sliced;
  img->rectTransform()->SetAnchoredPosition(at);
  img->gameObject()->AddComponent<CanvasGroup>();
  Fade* f = img->gameObject()->AddComponent<Fade>();
  f->interactive = true;
  return f;
}

// The label serves both as the object's name and as the visible text, so changing the wording also
// changes the name a lookup would use.
Button* ButtonAt(Transform* parent, const std::string& label, Vector2 at, Vector2 size = {220.f, 50.f},
                 const Color& color = Color(0.93f, 0.93f, 0.95f, 1.f)) {
  Button* b = UIFactory::CreateButton(label, parent, label, size, color);
  b->GetComponent<RectTransform>()->SetAnchoredPosition(at);
  return b;
}

Text* LabelAt(Transform* parent, const std::string& text, int size, Vector2 box, Vector2 at,
              const Color& color = kLight, TextAnchor anchor = TextAnchor::MiddleCenter) {
  Text* t = UIFactory::CreateText("Label", parent, text, size, box, anchor, color);
  t->rectTransform()->SetAnchoredPosition(at);
  // Labels made here also show room names, nicknames and chat typed by other players; with rich
  // text off, tags in them appear as plain characters and cannot restyle the label.
  t->supportRichText = false;
  return t;
}

InputField* InputAt(Transform* parent, const std::string& name, const std::string& placeholder, Vector2 at, int limit) {
  InputField* f = UIFactory::CreateInputField(name, parent, placeholder, {420.f, 48.f});
  f->GetComponent<RectTransform>()->SetAnchoredPosition(at);
  f->characterLimit = limit;
  return f;
}

// A list under a panel: a vertical layout that keeps its children's own heights.
Transform* ListAt(Transform* parent, const std::string& name, Vector2 size, Vector2 at) {
  // Rows do not shrink to fit, so the list's height limits how many show inside it. In the 360
  // high room list, rows of 64 with 8 between them fit five times: 5 x 64 + 4 x 8 = 352.
  RectTransform* list = UIFactory::CreateElement(name, parent, size);
  list->SetAnchoredPosition(at);
  auto* v = list->gameObject()->AddComponent<VerticalLayoutGroup>();
  v->spacing = 8.f;
  v->childControlHeight = false;
  v->childForceExpandHeight = false;
  return list->transform();
}

// An icon drawn in code for a map the game does not know: grey with a light cross.
std::shared_ptr<Sprite> UnknownMapIcon() {
  // Drawn on the first call and shared from then on by every room row and the create panel, so
  // altering its texture would show in all of them.
  static std::shared_ptr<Sprite> sprite = [] {
    auto tex = std::make_shared<Texture2D>(32, 32, Color32(90, 96, 110, 255));
    // Both diagonals keep 4 pixels clear of the border: i = 4 sets (4, 4) and (27, 4), i = 27 sets
    // (27, 27) and (4, 27).
    for (int i = 4; i < 28; ++i) {
      tex->SetPixel(i, i, Color(0.85f, 0.87f, 0.9f, 1.f));
      tex->SetPixel(31 - i, i, Color(0.85f, 0.87f, 0.9f, 1.f));
    }
    // Pixel writes reach the drawn texture only through Apply, so it comes after the loop.
    tex->Apply();
    return Sprite::Create(tex, Vector4::zero, "unknown map");
  }();
  return sprite;
}

// Positions count from the middle of the 700 wide row. The icon at -318 is 48 wide, so it starts
// at -342, 8 inside the row's left edge at -350. Widening the row means shifting these offsets as
// well.
void BuildRoomRow(GameObject& root) {
  root.AddComponent<RectTransform>()->SetSizeDelta({700.f, 64.f});
  auto* bg = root.AddComponent<Image>();
  bg->sprite = Sprite::RoundedBox(10);
  bg->type = ImageType::Sliced;
  bg->SetColor(kRow);
  root.AddComponent<Button>();
  root.AddComponent<CanvasGroup>();
  Fade* fade = root.AddComponent<Fade>();
  // The row opens by itself when it starts and goes away once faded out, so closing its Fade is
  // enough to take it off the list.
  fade->destroyOnFade = true;
  fade->openOnStart = true;
  auto* row = root.AddComponent<MenuMultiplayerRoom>();
  row->icon = UIFactory::CreateImage("Icon", root.transform(), Color::white, {48.f, 48.f});
  row->icon->rectTransform()->SetAnchoredPosition({-318.f, 0.f});
  // The icon takes no pointer hits, so a click on it lands on the row's own button image; the lock
  // badge is treated the same way.
  row->icon->raycastTarget = false;
  row->nameText = LabelAt(root.transform(), "", 24, {360.f, 40.f}, {-90.f, 0.f}, kLight, TextAnchor::MiddleLeft);
  row->playersText = LabelAt(root.transform(), "", 22, {80.f, 40.f}, {190.f, 0.f});
  row->versionText = LabelAt(root.transform(), "", 18, {90.f, 40.f}, {290.f, 0.f}, kMuted);
  Image* lock = UIFactory::CreateImage("Lock", root.transform(), kAccent, {64.f, 30.f}, Sprite::RoundedBox(8));
  lock->type = ImageType::Sliced;
  lock->rectTransform()->SetAnchoredPosition({120.f, 0.f});
  lock->raycastTarget = false;
  LabelAt(lock->transform(), "LOCK", 16, {64.f, 30.f}, {0.f, 0.f}, Color(0.1f, 0.1f, 0.12f, 1.f));
  // The row gets the whole badge object, so one switch shows or hides the box together with its
  // LOCK label. It starts hidden, and only a room that needs a password has to turn it on.
  row->requiredPasspanel = lock->gameObject();
  lock->gameObject()->SetActive(false);
  row->unknownMapIcon = UnknownMapIcon();
}

// As wide as the room panel's player list, 520, with the 480 wide name leaving 20 free on each
// side. It opens and removes itself through its Fade like a room row.
void BuildPlayerRow(GameObject& root) {
  root.AddComponent<RectTransform>()->SetSizeDelta({520.f, 48.f});
  auto* bg = root.AddComponent<Image>();
  bg->sprite = Sprite::RoundedBox(10);
  bg->type = ImageType::Sliced;
  bg->SetColor(kRow);
  root.AddComponent<Button>();
  root.AddComponent<CanvasGroup>();
  Fade* fade = root.AddComponent<Fade>();
  fade->destroyOnFade = true;
  fade->openOnStart = true;
  auto* row = root.AddComponent<MenuMultiplayerPlayer>();
  row->nicknameText = LabelAt(root.transform(), "", 22, {480.f, 40.f}, {0.f, 0.f}, kMuted, TextAnchor::MiddleLeft);
}

// Unlike the other two rows it has no background image and no button. The CanvasGroup lets the
// line fade as a whole, and the 520 width stays within the 540 wide message view.
void BuildChatLine(GameObject& root) {
  root.AddComponent<RectTransform>()->SetSizeDelta({520.f, 28.f});
  root.AddComponent<CanvasGroup>();
  auto* line = root.AddComponent<ChatMessage>();
  line->fadeDelay = 6.f;
  line->message = LabelAt(root.transform(), "", 18, {520.f, 28.f}, {0.f, 0.f}, kLight, TextAnchor::MiddleLeft);
}

// The status text has a canvas of its own, outside the menu's root, so no menu panel hides it by
// closing. NetworkSettings shares that object; a scene that has only the chat gets its settings
// from BuildChatPanel.
void BuildStatus() {
  GameObject* go = UIFactory::CreateCanvas("NetworkStatusDebug", 140)->gameObject();
  go->AddComponent<NetworkSettings>();
  Text* label =
      LabelAt(go->transform(), "", 12, {260.f, 140.f}, {0.f, 0.f}, Color(1.f, 1.f, 1.f, 0.6f), TextAnchor::UpperLeft);
  RectTransform* r = label->rectTransform();
  // Top left, under the clock: the lower right belongs to the phone layout's jump button.
  r->SetAnchorMin({0.f, 1.f});
  r->SetAnchorMax({0.f, 1.f});
  // Measured from the top left corner to the centre of the 260 x 140 label: its left edge is at
  // 140 - 130 = 10 and its top at 170 - 70 = 100 below the screen's edge.
  r->SetAnchoredPosition({140.f, -170.f});
  go->AddComponent<NetworkStatusDebug>()->connectionStatusText = label;
}

}  // namespace

// These names must match the Template ids that BuildOnlineMenu and BuildChatPanel assign; a name
// changed in one place only leaves the rows without a builder.
void RegisterOnlineMenuContent() {
  TemplateRegistry::Register("ui/MenuMultiplayerRoom", BuildRoomRow);
  TemplateRegistry::Register("ui/MenuMultiplayerPlayer", BuildPlayerRow);
  TemplateRegistry::Register("ui/ChatMessage", BuildChatLine);
}

// The title's world list and save slots must exist before this call, because they are searched for
// once while the create panel is built. A null mainMenu is allowed: the Online button is left out
// and the Back buttons skip reopening it.
MenuMultiPlayerManager* BuildOnlineMenu(Transform* root, Fade* mainMenu) {
  GameObject* menuObject = GameObject::Create("MenuMultiPlayerManager");
  auto* view = menuObject->AddComponent<NetworkView>();
  view->synchronization = ViewSynchronization::Off;
  // Registered before the manager is added, so the view can already be found under the fixed id
  // when the manager starts.
  SceneViews::Register(MenuMultiPlayerManager::kSceneViewId, view);
  auto* menu = menuObject->AddComponent<MenuMultiPlayerManager>();
  menu->chat = GameObject::Create("ChatController")->AddComponent<ChatController>();
  menu->mainMenuFade = mainMenu;
  BuildStatus();
  Ref<MenuMultiPlayerManager> m(menu);
  // Turns a manager method into a click handler. The handler holds a Ref, not a bare pointer, so a
  // click that arrives after the manager is destroyed does nothing.
  auto on = [m](void (MenuMultiPlayerManager::*handler)()) {
    return [m, handler] {
      if (m) (m.get()->*handler)();
    };
  };
  // The same guard for a panel: closing one that no longer exists has no effect.
  auto close = [](Fade* f) {
    return [r = Ref<Fade>(f)] {
      if (r) r->Close();
    };
  };

  if (mainMenu) {
    // Room for one more button under the others.
    if (auto* r = mainMenu->GetComponent<RectTransform>()) {
      // At 420 high the panel ends 210 below its centre. The Online button, 50 high at -180,
      // reaches -205 and so just fits.
      r->SetSizeDelta({420.f, 420.f});
      r->SetAnchoredPosition({0.f, -30.f});
    }
    Ref<Fade> main(mainMenu);
    ButtonAt(mainMenu->transform(), "Online", {0.f, -180.f}, {360.f, 50.f}, Color(0.55f, 0.8f, 0.98f, 1.f))
        ->onClick.AddPersistentListener(
            [m, main] {
              if (main) main->Close();
              if (m) m->OnOnlineClicked();
            },
            menu);
  }

  // The error panel: its button closes it; the menu adds what else it does.
  Fade* error = Panel(root, "OnlineError", {560.f, 260.f});
  menu->errorFade = error;
  menu->errorText = LabelAt(error->transform(), "", 24, {500.f, 140.f}, {0.f, 30.f});
  menu->errorButton = ButtonAt(error->transform(), "OK", {0.f, -90.f}, {200.f, 50.f}, kAccent);
  menu->errorButton->onClick.AddPersistentListener(close(error), error);

  Fade* login = Panel(root, "Login", {560.f, 340.f});
  menu->loginPanel = login;
  LabelAt(login->transform(), "Your name", 32, {500.f, 50.f}, {0.f, 120.f});
  menu->loginInput = InputAt(login->transform(), "Nickname", "Nickname", {0.f, 40.f}, 32);
  Text* warning = LabelAt(login->transform(), "Other players see this name. Offensive words are masked.", 18,
                          {500.f, 50.f}, {0.f, -20.f}, kMuted);
  menu->warningPanel = warning->gameObject();
  ButtonAt(login->transform(), "Log in", {110.f, -110.f}, {200.f, 50.f}, kAccent)
      ->onClick.AddPersistentListener(on(&MenuMultiPlayerManager::OnLoginClicked), menu);
  // The handle declared with the Online button ends with that block, so the Back buttons need this
  // one. It also wraps a null mainMenu, which is why they test it before opening.
  Ref<Fade> main(mainMenu);
  ButtonAt(login->transform(), "Back", {-110.f, -110.f}, {200.f, 50.f})
      ->onClick.AddPersistentListener(
          [m, main, l = Ref<Fade>(login)] {
            // Back from Login and Back from Rooms both drop the connection on the way to the
            // title. The panels further in only close or return to the room list, so the
            // connection survives them.
            if (l) l->Close();
            if (m) m->Disconnect();
            if (main) main->Open();
          },
          login);

  Fade* regions = Panel(root, "Regions", {420.f, 380.f});
  menu->selectRegion = regions;
  LabelAt(regions->transform(), "Region", 30, {380.f, 50.f}, {0.f, 140.f});
  const struct {
    const char* label;
    const char* code;
  } kRegions[] = {{"Europe", "eu"}, {"America", "us"}, {"Asia", "asia"}};
  // The buttons land at 70, 6 and -58, each 50 high with a gap of 14. A fourth would sit at -122
  // and cover the Back button at -140, so another region needs a taller panel.
  float y = 70.f;
  for (const auto& r : kRegions) {
    // Each handler captures its own copy of the code, so the buttons do not share the loop
    // variable.
    std::string code = r.code;
    ButtonAt(regions->transform(), r.label, {0.f, y}, {300.f, 50.f})
        ->onClick.AddPersistentListener(
            [m, code] {
              if (m) m->SetRegionTo(code);
            },
            regions);
    y -= 64.f;
  }
  ButtonAt(regions->transform(), "Back", {0.f, -140.f}, {200.f, 48.f})
      ->onClick.AddPersistentListener(close(regions), regions);

  // The lobby.
  // Clear of the advert banner along the bottom edge (80 high), with a margin.
  Fade* join = Panel(root, "Rooms", {780.f, 540.f}, {0.f, 30.f});
  menu->joinRoomPanel = join;
  LabelAt(join->transform(), "Rooms", 34, {400.f, 50.f}, {-170.f, 230.f}, kLight, TextAnchor::MiddleLeft);
  menu->regionText = LabelAt(join->transform(), "", 20, {300.f, 40.f}, {220.f, 230.f}, kMuted, TextAnchor::MiddleRight);
  menu->joinListParent = ListAt(join->transform(), "RoomList", {700.f, 360.f}, {0.f, 15.f});
  Fade* empty = Panel(join->transform(), "NoRooms", {500.f, 80.f}, {0.f, 120.f});
  // The notice is a child of the Rooms panel and lies across the upper part of the list, so it
  // must not take input meant for the rows there.
  empty->interactive = false;
  LabelAt(empty->transform(), "No rooms yet: create one!", 24, {480.f, 60.f}, {0.f, 0.f}, kMuted);
  menu->joinRoomEmptyGameObject = empty;
  menu->joinRoomPrefab = Template{"ui/MenuMultiplayerRoom"};
  ButtonAt(join->transform(), "Create", {-270.f, -220.f}, {170.f, 50.f}, kAccent)
      ->onClick.AddPersistentListener(on(&MenuMultiPlayerManager::OnCreateRoomClicked), menu);
  ButtonAt(join->transform(), "Random", {-90.f, -220.f}, {170.f, 50.f})
      ->onClick.AddPersistentListener(on(&MenuMultiPlayerManager::OnJoinRandomClicked), menu);
  ButtonAt(join->transform(), "Region", {90.f, -220.f}, {170.f, 50.f})
      ->onClick.AddPersistentListener(
          [r = Ref<Fade>(regions)] {
            if (r) r->Open();
          },
          regions);
  ButtonAt(join->transform(), "Back", {270.f, -220.f}, {170.f, 50.f})
      ->onClick.AddPersistentListener(
          [m, main, j = Ref<Fade>(join)] {
            if (j) j->Close();
            if (m) m->Disconnect();
            if (main) main->Open();
          },
          join);

  Fade* create = Panel(root, "CreateRoom", {600.f, 460.f});
  menu->createRoomPanel = create;
  LabelAt(create->transform(), "New room", 32, {500.f, 50.f}, {0.f, 185.f});
  menu->createRoomInput = InputAt(create->transform(), "RoomName", "Room name", {0.f, 115.f}, 32);
  menu->createRoomPassword = InputAt(create->transform(), "RoomPassword", "Password (optional)", {0.f, 55.f}, 32);
  // Hides the typed characters on screen; the join password field further down is set up the same
  // way.
  menu->createRoomPassword->contentType = InputContentType::Password;
  menu->createRoomMapIcon = UIFactory::CreateImage("MapIcon", create->transform(), Color::white, {56.f, 56.f});
  menu->createRoomMapIcon->rectTransform()->SetAnchoredPosition({-170.f, -25.f});
  // The placeholder stands until a map's own icon replaces it.
  menu->createRoomMapIcon->sprite = UnknownMapIcon();
  // Left-aligned between the icon and the world buttons, so a long map name does not run under them.
  menu->createRoomText =
      LabelAt(create->transform(), "New", 22, {220.f, 40.f}, {-20.f, -25.f}, kLight, TextAnchor::MiddleLeft);
  // The title's world list, built before this menu, doubles as the room's.
  menu->selectWorldMenu = FindObjectOfType<SelectWorldMenu>(true);
  ButtonAt(create->transform(), "World", {160.f, -25.f}, {160.f, 48.f})
      ->onClick.AddPersistentListener(on(&MenuMultiPlayerManager::OnMapSelectClick), menu);
  // A room can also start from a saved world: the title's save slots hand it to this menu.
  if (SlotsMenu* slots = FindObjectOfType<SlotsMenu>(true))
    ButtonAt(create->transform(), "Saved", {160.f, -85.f}, {160.f, 48.f})
        ->onClick.AddPersistentListener(
            [s = Ref<SlotsMenu>(slots)] {
              if (!s) return;
              // The slots window was built before these panels, so as an earlier sibling it would
              // be drawn beneath them. Moving it to the end has to happen for it to open on top.
              s->transform()->SetAsLastSibling();
              if (Fade* f = s->GetComponent<Fade>()) f->Open();
            },
            slots);
  ButtonAt(create->transform(), "Create", {120.f, -170.f}, {200.f, 50.f}, kAccent)
      ->onClick.AddPersistentListener(on(&MenuMultiPlayerManager::OnApplyCreateClicked), menu);
  ButtonAt(create->transform(), "Back", {-120.f, -170.f}, {200.f, 50.f})
      ->onClick.AddPersistentListener(
          [m, c = Ref<Fade>(create), j = Ref<Fade>(join)] {
            if (c) c->Close();
            if (j) j->Open();
            // The room list must be allowed to refresh again whenever the player comes back to it,
            // so every way back from this panel or the password panel has to restore the flag.
            if (m) m->allowAutorefresh = true;
          },
          create);

  Fade* password = Panel(root, "Password", {560.f, 300.f});
  menu->passwordPanel = password;
  menu->passwordTitle = LabelAt(password->transform(), "", 28, {500.f, 50.f}, {0.f, 100.f});
  menu->passwopdInput = InputAt(password->transform(), "JoinPassword", "Password", {0.f, 20.f}, 32);
  menu->passwopdInput->contentType = InputContentType::Password;
  ButtonAt(password->transform(), "Join", {110.f, -90.f}, {200.f, 50.f}, kAccent)
      ->onClick.AddPersistentListener(on(&MenuMultiPlayerManager::CheckPassword), menu);
  ButtonAt(password->transform(), "Back", {-110.f, -90.f}, {200.f, 50.f})
      ->onClick.AddPersistentListener(
          [m, p = Ref<Fade>(password)] {
            // Unlike Back on the create panel, this does not open Rooms; it only uncovers what
            // lies beneath.
            if (p) p->Close();
            if (m) m->allowAutorefresh = true;
          },
          password);

  Fade* room = Panel(root, "Room", {600.f, 560.f});
  menu->roomPanel = room;
  menu->roomNameText = LabelAt(room->transform(), "", 32, {540.f, 50.f}, {0.f, 235.f});
  // Player rows are 48 high with 8 between them, so six fit into 380: 6 x 48 + 5 x 8 = 328, while
  // a seventh would need 384.
  menu->roomListParent = ListAt(room->transform(), "Players", {520.f, 380.f}, {0.f, 20.f});
  menu->roomPlayerPrefab = Template{"ui/MenuMultiplayerPlayer"};
  Button* start = ButtonAt(room->transform(), "Start", {120.f, -230.f}, {200.f, 54.f}, kAccent);
  start->onClick.AddPersistentListener(on(&MenuMultiPlayerManager::OnStartClicked), menu);
  // The manager gets the button's object, so it can show or hide the whole button. It starts
  // hidden with its listener already attached, and showing it is all that is left to do.
  menu->roomStartButton = start->gameObject();
  start->gameObject()->SetActive(false);
  ButtonAt(room->transform(), "Leave", {-120.f, -230.f}, {200.f, 54.f})
      ->onClick.AddPersistentListener(on(&MenuMultiPlayerManager::OnLeaveRoomClicked), menu);

  // Attached to the root and not to a panel, so it stays visible whichever panel is open.
  menu->versionText = LabelAt(root, "", 16, {200.f, 30.f}, {540.f, 335.f}, Color(1.f, 1.f, 1.f, 0.7f));
  return menu;
}

// Creates its own ChatController and NetworkSettings. BuildOnlineMenu creates both as well, so
// calling the two builders for one scene would leave two of each.
void BuildChatPanel(Transform* hudRoot) {
  GameObject::Create("ChatController")->AddComponent<ChatController>();
  GameObject::Create("NetworkSettings")->AddComponent<NetworkSettings>();

  RectTransform* area = UIFactory::CreateElement("Chat", hudRoot, {560.f, 320.f});
  area->SetAnchorMin({0.f, 1.f});
  area->SetAnchorMax({0.f, 1.f});
  // From the top left corner to the centre of the 560 x 320 area: the left edge is at 300 - 280 =
  // 20 and the top at 230 - 160 = 70 below the screen's edge.
  area->SetAnchoredPosition({300.f, -230.f});
  // Fields are set before Awake and Start read them.
  area->gameObject()->SetActive(false);
  auto* chat = area->gameObject()->AddComponent<ChatInterface>();
  Image* bg = UIFactory::CreateImage("Background", area->transform(), Color(0.f, 0.f, 0.f, 0.f), {560.f, 320.f},
                                     Sprite::RoundedBox(12));
  bg->type = ImageType::Sliced;
  // The background spans the whole chat area, so it must let touches through to the game behind
  // it.
  bg->raycastTarget = false;
  chat->background = bg;
  ScrollRect* scroll = UIFactory::CreateScrollView("Messages", area->transform(), {540.f, 250.f});
  scroll->GetComponent<RectTransform>()->SetAnchoredPosition({0.f, 25.f});
  scroll->horizontal = false;
  chat->scrollbar = scroll;
  // The lines float over the game; only the background shows while the panel is open.
  if (Image* frame = scroll->GetComponent<Image>()) frame->SetColor(Color(0.f, 0.f, 0.f, 0.f));
  // One group on the scroll view lets all the lines be faded together, apart from the background.
  chat->scroll = scroll->gameObject()->AddComponent<CanvasGroup>();
  // Stays null when the scroll view has no viewport, so ChatInterface cannot assume an image here.
  chat->viewport = scroll->viewport ? scroll->viewport->GetComponent<Image>() : nullptr;
  RectTransform* content = scroll->content.get();
  auto* list = content->gameObject()->AddComponent<VerticalLayoutGroup>();
  list->childControlHeight = false;
  list->childForceExpandHeight = false;
  // The content grows with its lines, which is what gives the view something to scroll. At 28 a
  // line and no spacing, eight lines take 224 of the 250 high view; the ninth makes 252 and
  // overflows it.
  content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  chat->messagesParent = content->transform();
  chat->messagePrefab = Template{"ui/ChatMessage"};

  Fade* input = Panel(area->transform(), "ChatInput", {540.f, 56.f}, {0.f, -135.f});
  chat->inputFade = input;
  chat->messageInput = UIFactory::CreateInputField("Message", input->transform(), "Say something", {420.f, 44.f});
  // The field spans -265 to 155 and the Send button starts at 170, so the two stay 15 apart inside
  // the 540 wide panel.
  chat->messageInput->GetComponent<RectTransform>()->SetAnchoredPosition({-55.f, 0.f});
  chat->messageInput->characterLimit = 200;
  Ref<ChatInterface> c(chat);
  ButtonAt(input->transform(), "Send", {215.f, 0.f}, {90.f, 44.f}, kAccent)
      ->onClick.AddPersistentListener(
          [c] {
            if (c) c->SendMessage();
          },
          chat);
  // ChatInterface follows the panel's own open and close events, so it is told whichever code
  // opens or closes the panel.
  input->onOpenEvents.AddPersistentListener(
      [c] {
        if (c) c->OnOpen();
      },
      chat);
  input->onCloseEvents.AddPersistentListener(
      [c] {
        if (c) c->OnClose();
      },
      chat);
  // Has to stay last: activation lets ChatInterface wake, and a field or listener set below this
  // line would come too late for it.
  area->gameObject()->SetActive(true);
}

}  // namespace game
