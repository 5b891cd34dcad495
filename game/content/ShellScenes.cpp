/*
 * Builds the title scene and the game scene entirely from code: objects are created, given
 * components and wired by assigning pointers, Refs and template paths. Register stores the two
 * scene builders and the templates they name by path. BuildMenu sets up the persistent services
 * before its own canvas and panels, then hands those panels to other content builders.
 * BuildGameScene goes from world and controls to managers, the dependency injector, the HUD and
 * finally the player, because later steps take or look up what earlier ones made.
 */
#include "game/content/ShellScenes.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/input/ControlsKit.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/KitView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIFactory.h"
#include "game/construction/BricksPool.h"
#include "game/construction/Root.h"
#include "game/construction/TerrainRootProxy.h"
#include "game/content/BlueprintContent.h"
#include "game/content/BundleContent.h"
#include "game/content/DailyContent.h"
#include "game/content/EnvironmentContent.h"
#include "game/content/HandToolsContent.h"
#include "game/content/ItemsContent.h"
#include "game/content/MultiplayerContent.h"
#include "game/content/OnlineMenuContent.h"
#include "game/content/ServicesContent.h"
#include "game/content/TutorialContent.h"
#include "game/content/VehicleContent.h"
#include "game/logic/ItemsConnector.h"
#include "game/persistence/LevelSaveService.h"
#include "game/player/PlayerBuilder.h"
#include "game/player/PlayerController.h"
#include "game/services/DailyController.h"
#include "game/services/GDPR.h"
#include "game/shell/DependencyInjector.h"
#include "game/shell/FPSCounter.h"
#include "game/shell/Fade.h"
#include "game/shell/GameManager.h"
#include "game/shell/InputManager.h"
#include "game/shell/InterfaceManager.h"
#include "game/shell/Loading.h"
#include "game/shell/MainMenu.h"
#include "game/shell/MobileConsole.h"
#include "game/shell/Palette.h"
#include "game/shell/ShellDemo.h"
#include "game/shell/WindowsManager.h"
#include "game/world/MapsManager.h"

namespace game {

using namespace engine;

namespace {

// Opaque: a panel on top hides the panels under it.
const Color kPanel(0.16f, 0.19f, 0.25f, 1.f);
const Color kLight(0.95f, 0.96f, 0.98f, 1.f);
const Color kAccent(0.98f, 0.62f, 0.18f, 1.f);
const Color kMuted(0.62f, 0.66f, 0.72f, 1.f);

// Returns the Fade rather than the image because callers open, close and configure a panel through
// it. The position is relative to the rect's anchors, so a caller that moves the anchors to a
// corner has to set the position again, as the frame-rate panel does.
Fade* Panel(Transform* parent, const std::string& name, Vector2 size, Vector2 at, const Color& color = kPanel) {
  Image* img = UIFactory::CreateImage(name, parent, color, size, Sprite::RoundedBox(18));
  img->type = ImageType::Sliced;
  img->rectTransform()->SetAnchoredPosition(at);
  img->gameObject()->AddComponent<CanvasGroup>();
  return img->gameObject()->AddComponent<Fade>();
}

// The label is both the caption and the object's name, so changing the visible text also changes
// what a lookup by name would find.
Button* MenuButton(Transform* parent, const std::string& label, Vector2 at, Vector2 size = {360.f, 56.f},
                   const Color& color = Color(0.93f, 0.93f, 0.95f, 1.f)) {
  Button* b = UIFactory::CreateButton(label, parent, label, size, color);
  b->GetComponent<RectTransform>()->SetAnchoredPosition(at);
  return b;
}

// Objects made here all share the name "Label", so code that has to change a text later must keep
// the returned pointer, as the console does for its header and body.
Text* Label(Transform* parent, const std::string& text, int size, Vector2 box, Vector2 at, const Color& color = kLight,
            TextAnchor anchor = TextAnchor::MiddleCenter) {
  Text* t = UIFactory::CreateText("Label", parent, text, size, box, anchor, color);
  t->rectTransform()->SetAnchoredPosition(at);
  return t;
}

// A template is a path plus a function that fills the root object it is given. Users refer to it
// by the path string alone, as the console does with "ui/LogLine" and the title menu with
// "ui/LanguageButton", so a renamed path must change in both places.
void RegisterTemplates() {
  TemplateRegistry::Register("ui/LanguageButton", [](GameObject& root) {
    // The root needs its own size because the language list does not control child heights. Rows
    // keep these 48 units, so five of them with the list's spacing of 10 take 5 * 48 + 4 * 10 =
    // 280 of its 320.
    root.AddComponent<RectTransform>()->SetSizeDelta({320.f, 48.f});
    Button* b = UIFactory::CreateButton("Button", root.transform(), "", {320.f, 48.f});
    (void)b;
  });
  TemplateRegistry::Register("ui/LogLine", [](GameObject& root) {
    root.AddComponent<RectTransform>()->SetSizeDelta({1000.f, 26.f});
    // An almost invisible image the size of the row carries the Button. The text is created after
    // it and so draws on top.
    Image* hit = UIFactory::CreateImage("Hit", root.transform(), Color(0.f, 0.f, 0.f, 0.01f), {1000.f, 26.f});
    hit->gameObject()->AddComponent<Button>();
    UIFactory::CreateText("Text", root.transform(), "", 16, {1000.f, 26.f}, TextAnchor::MiddleLeft, kLight);
  });
  TemplateRegistry::Register("ui/PaletteColor", [](GameObject& root) {
    root.AddComponent<RectTransform>()->SetSizeDelta({48.f, 48.f});
    auto* img = root.AddComponent<Image>();
    img->sprite = Sprite::RoundedBox(10);
    img->type = ImageType::Sliced;
    root.AddComponent<CanvasGroup>();
    root.AddComponent<Fade>();
    auto* swatch = root.AddComponent<Brassmoth::Interface::PaletteColor>();
    swatch->configurable = true;
  });
  TemplateRegistry::Register("fx/paintparticles", [](GameObject& root) {
    auto* ps = root.AddComponent<ParticleSystem>();
    // One short burst: emission ends after 0.5 s and a particle lives 0.6 s, so the last one is
    // gone by 1.1 s. At speed 2 a particle gets about 1.2 units away.
    ps->main.maxParticles = 40;
    ps->main.duration = 0.5f;
    ps->main.loop = false;
    ps->main.startLifetime = 0.6f;
    ps->main.startSpeed = 2.f;
    ps->main.startSize = 0.08f;
  });
}

}  // namespace

// BuildMenu calls this on each visit to the title, so it has to cope with services that survived
// from an earlier visit.
void ShellScenes::BuildPersistentServices() {
  GameObject::Create("WindowsManager")->AddComponent<WindowsManager>();
  ShellDemo::BuildDialog();
  ShellDemo::BuildLoading();
  Instantiate("items/GearsManager");

  // Order 150 puts the console and the frame rate above the title canvas at 0 and the tutorial
  // banners at 25.
  Canvas* canvas = UIFactory::CreateCanvas("PersistentCanvas", 150);
  auto* shortcuts = canvas->gameObject()->AddComponent<InputManager>();
  // On a return to the title, Instance still points at the first InputManager, not the one just
  // added. Stopping here keeps a second console and frame-rate panel from being built beside the
  // ones already wired to the first.
  if (!InputManager::Instance || InputManager::Instance.get() != shortcuts) return;

  Fade* consoleFade =
      Panel(canvas->transform(), "Console", {1100.f, 560.f}, {0.f, 0.f}, Color(0.05f, 0.06f, 0.08f, 0.92f));
  consoleFade->interactive = true;
  auto* console = consoleFade->gameObject()->AddComponent<MobileConsole>();
  console->fade = consoleFade;
  ScrollRect* scroll = UIFactory::CreateScrollView("Logs", consoleFade->transform(), {1060.f, 500.f});
  scroll->horizontal = false;
  console->scrollrect = scroll;
  RectTransform* content = scroll->content.get();
  // The layout group stacks the rows at their own height of 26, and the fitter below grows the
  // content to their total, which gives the scroll view something to scroll. The 500 high view
  // shows about 19 rows at once.
  auto* list = content->gameObject()->AddComponent<VerticalLayoutGroup>();
  list->childControlHeight = false;
  list->childForceExpandHeight = false;
  console->fitter = content->gameObject()->AddComponent<ContentSizeFitter>();
  console->fitter->verticalFit = FitMode::PreferredSize;
  console->logsList = content->transform();
  console->logPrefab = Template{"ui/LogLine"};
  // A child of the console panel, so hiding the console hides it too. It is created after the
  // scroll view and therefore covers the log list when open.
  Fade* detail = Panel(consoleFade->transform(), "LogWindow", {900.f, 420.f}, {0.f, 0.f});
  console->logWindow = detail;
  console->logHeader = Label(detail->transform(), "", 28, {860.f, 40.f}, {0.f, 170.f});
  console->logText = Label(detail->transform(), "", 18, {860.f, 300.f}, {0.f, -10.f}, kLight, TextAnchor::UpperLeft);
  Button* closeDetail = MenuButton(detail->transform(), "Close", {0.f, -180.f}, {160.f, 44.f});
  // The raw pointer is enough here: the button is a child of the panel it closes and does not
  // outlive it.
  closeDetail->onClick.AddPersistentListener([detail] { detail->Close(); }, detail);
  consoleFade->gameObject()->SetActive(false);
  shortcuts->console = console;

  Fade* fpsFade = Panel(canvas->transform(), "FPS", {90.f, 36.f}, {0.f, 0.f}, Color(0.f, 0.f, 0.f, 0.5f));
  RectTransform* fpsRect = fpsFade->GetComponent<RectTransform>();
  // Both anchors go to the top left corner, so the offset set below counts from there: 60 to the
  // right and 74 down, since y grows upwards.
  fpsRect->SetAnchorMin({0.f, 1.f});
  fpsRect->SetAnchorMax({0.f, 1.f});
  // Below the HUD's clock, which sits in the top left corner.
  fpsRect->SetAnchoredPosition({60.f, -74.f});
  auto* counter = fpsFade->gameObject()->AddComponent<FPSCounter>();
  counter->text = Label(fpsFade->transform(), "", 20, {90.f, 36.f}, {0.f, 0.f});
  fpsFade->gameObject()->SetActive(false);
  // The shortcuts hold the panel's Fade, not the FPSCounter component, so the display is shown and
  // hidden as a whole panel.
  shortcuts->fpsCounter = fpsFade;
}

void ShellScenes::BuildMenu() {
  // The kit is shared between scenes. Without this, the joystick and buttons laid out for a game
  // scene would still be there on the title.
  ControlsKit::Current().Clear();
  auto* camGo = GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  auto* cam = camGo->AddComponent<Camera>();
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = Color(0.36f, 0.55f, 0.72f, 1.f);
  BuildPersistentServices();
  BundleContent::BuildTitleObjects();
  // The map list lives for the whole run (it keeps itself); coming back to the title finds the
  // first one. The tutorial and the world menus load maps through it.
  if (!MapsManager::Instance) Instantiate("world/MapsManager");

  Canvas* canvas = UIFactory::CreateCanvas("MenuCanvas", 0);
  Transform* root = canvas->transform();
  // Created first so that the rest of the canvas draws over it, and in the same colour as the
  // camera's background. It ignores raycasts, so it takes no taps.
  Image* back = UIFactory::CreateImage("Backdrop", root, Color(0.36f, 0.55f, 0.72f, 1.f));
  UIFactory::Stretch(back->rectTransform());
  back->raycastTarget = false;
  Label(root, "TINKER", 72, {700.f, 100.f}, {0.f, 270.f}, Color::white);
  Label(root, "build it, wire it, drive it", 24, {700.f, 36.f}, {0.f, 214.f}, Color(0.9f, 0.94f, 1.f, 1.f));

  auto* menu = GameObject::Create("MainMenu")->AddComponent<MainMenu>();
  GameObject::Create("SceneLoader")->AddComponent<SceneLoader>();

  Fade* main = Panel(root, "Menu", {420.f, 330.f}, {0.f, -10.f});
  main->interactive = true;
  // Of the three panels built in this function, this one opens by itself and is not marked
  // closeble; the other two are closeble and wait to be opened.
  main->openOnStart = true;
  menu->mainMenu = main;
  // The click handlers capture this Ref by value and test it on each click, so a click that comes
  // after the menu is gone does nothing.
  Ref<MainMenu> m(menu);
  MenuButton(main->transform(), "Play", {0.f, 100.f}, {360.f, 64.f}, kAccent)
      ->onClick.AddPersistentListener(
          [m] {
            if (m) m->OnPlayClicked();
          },
          menu);
  MenuButton(main->transform(), "Languages", {0.f, 20.f})
      ->onClick.AddPersistentListener(
          [m] {
            if (m) m->ChangeLanguage();
          },
          menu);
  MenuButton(main->transform(), "Rate us", {0.f, -50.f})
      ->onClick.AddPersistentListener(
          [m] {
            if (m) m->OnRateClicked();
          },
          menu);
  MenuButton(main->transform(), "Store page", {0.f, -120.f})
      ->onClick.AddPersistentListener(
          [m] {
            if (m) m->OpenGooglePlay();
          },
          menu);

  Fade* choice = Panel(root, "NewOrLoad", {460.f, 330.f}, {0.f, -10.f});
  choice->closeble = true;
  choice->interactive = true;
  menu->panelNewLoadGame = choice->gameObject();
  // Only the heading and the bottom row of buttons are made here, which leaves the middle of the
  // panel free. BuildTitleMenus below receives both the panel and this component.
  auto* newOrLoad = choice->gameObject()->AddComponent<LoadOrNewMenu>();
  Label(choice->transform(), "Start a world", 34, {420.f, 50.f}, {0.f, 115.f});
  Fade* choiceRef = choice;
  MenuButton(choice->transform(), "Back", {-110.f, -110.f}, {200.f, 48.f})
      ->onClick.AddPersistentListener([choiceRef] { choiceRef->Close(); }, choice);
  MenuButton(choice->transform(), "Tutorial", {110.f, -110.f}, {200.f, 48.f})
      ->onClick.AddPersistentListener(
          [m] {
            if (m) m->TutorialOffer();
          },
          menu);

  Fade* languages = Panel(root, "Languages", {420.f, 460.f}, {0.f, -10.f});
  languages->closeble = true;
  languages->interactive = true;
  menu->languagesFade = languages;
  Label(languages->transform(), "Language", 32, {380.f, 50.f}, {0.f, 190.f});
  // At 320 high and centred, the list runs from -160 to 160. That clears the heading, whose lower
  // edge is at 165, and the Close button, whose upper edge is at -166.
  RectTransform* list = UIFactory::CreateElement("List", languages->transform(), {340.f, 320.f});
  list->SetAnchoredPosition({0.f, 0.f});
  auto* v = list->gameObject()->AddComponent<VerticalLayoutGroup>();
  v->spacing = 10.f;
  v->childControlHeight = false;
  v->childForceExpandHeight = false;
  menu->languagesParent = list->transform();
  menu->languagePrefab = Template{"ui/LanguageButton"};
  Fade* langRef = languages;
  MenuButton(languages->transform(), "Close", {0.f, -190.f}, {200.f, 48.f})
      ->onClick.AddPersistentListener([langRef] { langRef->Close(); }, languages);

  // One consent path: the services' popup, which the menu brings back until it is answered.
  ServicesTitleObjects services = BuildServicesTitleObjects(root, main->gameObject());
  // The consent popup may be absent; panelGDPR then keeps its default and the rest of the menu is
  // built as usual.
  if (GDPR* consent = services.consent.get()) menu->panelGDPR = consent->gameObject();
  // These builders come after the panels because they attach to them: the blueprint menus take the
  // new-or-load panel and its component, the online menu takes the main panel.
  EnvironmentContent::BuildWorldMenu(root);
  BlueprintContent::BuildTitleMenus(root, choice, newOrLoad);
  BuildOnlineMenu(root, main);
  // The reward calendars open by themselves when a present waits; the corner button reopens them.
  DailyController* daily = DailyContent::BuildWindow(root);
  Ref<DailyController> dailyRef(daily);
  Button* presents = MenuButton(root, "Presents", {0.f, 0.f}, {170.f, 48.f}, kAccent);
  RectTransform* presentsRect = presents->GetComponent<RectTransform>();
  // Moving the anchors to the top left corner makes the zero position given at creation
  // meaningless, so the real offset follows: 110 to the right, 40 down.
  presentsRect->SetAnchorMin({0.f, 1.f});
  presentsRect->SetAnchorMax({0.f, 1.f});
  presentsRect->SetAnchoredPosition({110.f, -40.f});
  presents->onClick.AddPersistentListener(
      [dailyRef] {
        if (dailyRef) dailyRef->Open(0.f);
      },
      daily);
}

// Nothing is built here. The registry receives the builders as functions and runs one when its
// scene loads, so this has to be called before the first scene is loaded by name or index.
void ShellScenes::Register() {
  RegisterTemplates();
  SceneRegistry::Register("Menu", 0, BuildMenu);
  SceneRegistry::Register("level1", 1, BuildLevel1);
}

}  // namespace game

namespace game {

namespace {

GameObject* Solid(const char* name, Vector3 at, Vector3 size, Color color) {
  auto m = std::make_shared<Material>();
  m->SetColor(color);
  GameObject* go = CreatePrimitive("Cube", m);
  go->SetName(name);
  go->transform()->SetPosition(at);
  go->transform()->SetLocalScale(size);
  go->AddComponent<BoxCollider>()->SetSize(Vector3::one);
  return go;
}

void BuildWorld() {
  RenderSettings::fog = true;
  RenderSettings::fogColor = Color(0.72f, 0.8f, 0.88f, 1.f);
  RenderSettings::fogDensity = 0.008f;
  EnvironmentContent::BuildGrounds();
  Solid("Rock", {6, 0.75f, 14}, {3, 1.5f, 2.5f}, Color(0.6f, 0.58f, 0.55f));
  Solid("Crate", {-4, 0.5f, 9}, {1, 1, 1}, Color(0.75f, 0.55f, 0.3f));
  // Walls of triggers around the playground: a player who walks off is brought back.
  const struct {
    // Centre and full size in world units. The first wall covers x from -100 to 100, y from 0 to
    // 10 and z from 99 to 101. The four overlap at the corners, so there is no gap to slip
    // through.
    Vector3 at, size;
  } borders[] = {{{0, 5, 100}, {200, 10, 2}},
                 {{0, 5, -100}, {200, 10, 2}},
                 {{100, 5, 0}, {2, 10, 200}},
                 {{-100, 5, 0}, {2, 10, 200}}};
  for (auto& b : borders) {
    GameObject* border = GameObject::Create("Border");
    border->SetTag("Border");
    border->transform()->SetPosition(b.at);
    auto* trigger = border->AddComponent<BoxCollider>();
    // The size goes on the collider and the object's scale stays at one, the reverse of what Solid
    // does.
    trigger->SetSize(b.size);
    trigger->SetIsTrigger(true);
  }
  // BuildGameScene puts the local player at the same coordinates with its own literal, so moving
  // the spawn means changing both.
  GameObject* spawn = GameObject::Create("SpawnPoint");
  spawn->SetTag("SpawnPoint");
  spawn->transform()->SetPosition({0, 1, 0});
}

// The phone layout's on-screen controls; desktop keys do the same work.
void BuildControlsKit() {
  ControlsKit& kit = ControlsKit::Current();
  // Controls from an earlier game scene may still be in the shared kit; adding to them would leave
  // two sets.
  kit.Clear();
  // Areas are laid out on a 1280 by 720 screen with the origin at the bottom left, and x and y
  // name an area's lower left corner. This gives side = 216, button = 93.6 and margin = 43.2.
  const float w = 1280.f, hgt = 720.f, side = hgt * 0.3f, button = hgt * 0.13f, margin = hgt * 0.06f;
  auto place = [](KitControl& c, float x, float y, float cw, float ch) {
    c.areaX = x, c.areaY = y, c.areaWidth = cw, c.areaHeight = ch;
  };
  KitControl& stick = kit.Add("Move Joystick", KitControlType::Joystick);
  stick.horizontalAxisName = "Horizontal";
  stick.verticalAxisName = "Vertical";
  place(stick, margin, margin, side, side);
  // Clear of every button, so a touch on one never turns the view.
  place(kit.Add("Look Touchpad", KitControlType::Touchpad), w * 0.5f, hgt * 0.47f, w * 0.3f, hgt * 0.3f);
  // Above the quick-access bar, left of the HUD's touch buttons; the small ones below the balance.
  place(kit.Add("Action", KitControlType::Button), w - 380.f, 230.f, button, button);
  // Despite its name, top is the lower edge of the small buttons: they run from 570 to about 626.
  // That keeps them above the touchpad, which ends at 338.4 + 216 = 554.4.
  const float small = button * 0.6f, top = hgt - 150.f;
  place(kit.Add("Pause", KitControlType::Button), w - margin - small, top, small, small);
  // Left of the room's player list (240 wide, 16 from the right edge), whose rows would take its taps.
  place(kit.Add("Chat", KitControlType::Button), w - 16.f - 240.f - 12.f - small, top, small, small);
  place(kit.Add("Console", KitControlType::Button), margin, hgt - margin - button * 0.5f, button * 0.5f, button * 0.5f);
  // Covers x from 1143.2 and y from 453.6 to 547.2, so it lies right of the touchpad, which ends
  // at x = 1024, and below Pause, which starts at 570.
  place(kit.Add("Blueprint", KitControlType::Button), w - margin - button, hgt * 0.5f + button, button, button);
  HandToolsContent::AddControllerPanelControls(kit);
  // On a phone the scene shows its own controls; a view left from another scene went with it.
  if (Platform::isMobile()) KitView::Create();
}

}  // namespace

// The scene registry takes a builder without arguments, so this wrapper fixes the choice of a
// local player.
void ShellScenes::BuildLevel1() { BuildGameScene(true); }

// With localPlayer false the scene is complete except for the Player object, because the function
// returns just before creating it.
void ShellScenes::BuildGameScene(bool localPlayer) {
  BuildWorld();
  BuildControlsKit();
  Instantiate("items/ProductsManager");
  // What deleting and wiring parts need: the brick pool, the wire rules and the room's wire relay.
  GameObject::Create("BricksPool")->AddComponent<BricksPool>();
  GameObject::Create("ItemsConnector")->AddComponent<ItemsConnector>();
  // The wire relay's scene view id in every game scene.
  BuildMultiplayerConnector(1);

  // The spawn registry: every player's scene holds the same list in the same order.
  GameObject* managerObject = GameObject::Create("GameManager");
  // A single-player scene: the registry has no view, so every operation stays on this machine.
  auto* manager = managerObject->AddComponent<GameManager>();
  // Counted from 0, the brick is entry 5, the paint particles 6 and the snowball 7. Inserting a
  // template ahead of them shifts those positions, so new ones belong at the end.
  manager->gameObjects = {Template{"blocks/object"},          Template{"blocks/block"},  Template{"blocks/cornerblock"},
                          Template{"blocks/realcornerblock"}, Template{"blocks/tube"},   Template{"blocks/brick"},
                          Template{"fx/paintparticles"},      Template{"miscs/snowball"}};
  manager->brickPrefab = Template{"blocks/brick"};
  manager->paintParticles = Template{"fx/paintparticles"};

  GameObject* injectorObject = GameObject::Create("DependencyInjector");
  // Inactive while it is being filled: Awake does not run on components of an inactive object, so
  // the injector wakes only when it is activated below, with its fields already set.
  injectorObject->SetActive(false);
  auto* injector = injectorObject->AddComponent<DependencyInjector>();
  injectorObject->AddComponent<NetworkView>();
  auto* previewCam = GameObject::Create("PreviewCamera")->AddComponent<Camera>();
  // Only the component is disabled; left enabled, this camera would render alongside the player's
  // own.
  previewCam->SetEnabled(false);
  previewCam->clearFlags = CameraClearFlags::SolidColor;
  injector->previewCamera = previewCam;
  // Effects wait, inactive, until a tool plays them.
  auto effect = [](const char* name) {
    GameObject* fx = GameObject::Create(name);
    fx->SetActive(false);
    auto* ps = fx->AddComponent<ParticleSystem>();
    // Activating the object must not start the effect by itself, so playOnAwake is off as well.
    // Once played, it is over after at most 0.4 + 0.5 = 0.9 s.
    ps->main.playOnAwake = false;
    ps->main.loop = false;
    ps->main.duration = 0.4f;
    ps->main.startLifetime = 0.5f;
    ps->main.startSize = 0.1f;
    ps->main.startSpeed = 2.f;
    return ps;
  };
  // The two lists differ in type: hitFXs holds the objects, fXs the particle systems on them. The
  // order of the names fixes the indices, so HitSpark is 0 and HitDust is 1.
  for (const char* name : {"HitSpark", "HitDust"}) injector->hitFXs.emplace_back(effect(name)->gameObject());
  for (const char* name : {"Smoke", "Sparks"}) injector->fXs.emplace_back(effect(name));
  injector->plasmaMaterial = std::make_shared<Material>();
  injector->plasmaMaterial->SetColor(Color(0.4f, 0.8f, 1.f, 1.f));
  GameObject* previews = GameObject::Create("Previews");
  injector->previewsList = previews->transform();
  // All bits set, so a mask with this value lets every layer through.
  const int everything = ~0;
  // Placement aims at parts and the ground only: never at its own ghost or the player.
  injector->PreviewLayerMask = LayerMask::GetMask({"Default", "Bearing", "Terrain"});
  injector->toolsLayerMask = everything;
  // The wire ends sit inside their parts' cells: the wire aim sees only the wiring layer.
  injector->ConnectionToolLayerMask = LayerMask::GetMask({"ConnectMode"});
  GameObject* line = GameObject::Create("LinePreview");
  auto* lr = line->AddComponent<LineRenderer>();
  lr->startWidth = lr->endWidth = 0.04f;
  line->SetActive(false);
  injector->LineRendererPreview = lr;
  injector->LinePrefab = Template{"miscs/wire"};
  injector->LineMaterial = std::make_shared<Material>();
  injector->LineMaterial->SetColor(Color(1.f, 0.85f, 0.1f, 1.f));
  // Plain white, so the texture brings no colour of its own to the yellow of the material.
  injector->LineTexture = std::make_shared<Texture2D>(4, 1, Color32(255, 255, 255, 255));
  GameObject* carTarget = GameObject::Create("CarCameraTarget");
  injector->CarCameraTarget = carTarget->transform();
  GameObject* carCamera = GameObject::Create("CarCamera");
  carCamera->AddComponent<Camera>();
  // Here the whole object is off, unlike the preview camera, so it takes SetActive on the object
  // to bring this view up.
  carCamera->SetActive(false);
  injector->CarCamera = carCamera;
  GameObject* car = GameObject::Create("CarController");
  car->SetActive(false);
  injector->CarController = car;
  injector->controllerVFX = HandToolsContent::BuildControllerBeam();
  injector->snowballPrefab = Template{"miscs/snowball"};
  // This wakes the injector, so it must stay after the last field assignment; a field set below it
  // would still be empty in Awake.
  injectorObject->SetActive(true);

  ItemsHud items = ItemsContent::BuildHud();
  InterfaceManager* hud = BuildHud(items);
  EnvironmentContent::BuildGameScene(hud);
  // The tutorial parents itself to the HUD, takes its buttons, and finds "Run" and "Gears" by
  // name, skipping the ones it does not find. Whatever creates those objects has to run before
  // this call.
  TutorialContent::BuildGameScene(hud);
  VehicleContent::BuildGameScene();
  BundleContent::BuildForestProps();
  // The periodic advert with its countdown (it waits while in a room).
  BuildServicesGameObjects();
  if (!localPlayer) return;

  GameObject* player = GameObject::Create("Player");
  // Placed before the player's parts are added, so anything that reads the position while waking
  // already sees the spawn point.
  player->transform()->SetPosition({0, 1, 0});
  BuildPlayerObject(*player, false);
}

}  // namespace game
