/*
 * Builds the two multiplayer scenes in code and registers them with the templates they use and two
 * preview scenes. RegisterBattleContent only stores builders under names; the objects are made
 * when a builder runs. Both scenes combine the shared game scene parts with the players list from
 * BuildRoomControls and one object that runs the room or the battle, whose public fields are then
 * filled with the objects made for it. Network views are registered under fixed ids. The previews
 * run the same builders, then PreviewInRoom takes the room objects over.
 */
#include "game/content/BattleContent.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneViews.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/content/EnvironmentContent.h"
#include "game/content/ItemsContent.h"
#include "game/content/MechanismsContent.h"
#include "game/content/ShellScenes.h"
#include "game/multiplayer/MonoBehaviourWithSetParent.h"
#include "game/multiplayer/MultiplayerControlsManager.h"
#include "game/multiplayer/MultiplayerGameManager.h"
#include "game/multiplayer/RoomScenePreview.h"
#include "game/multiplayer/SnowBattleDependencyInjector.h"
#include "game/multiplayer/SnowballHitEffect.h"
#include "game/multiplayer/Sync.h"
#include "game/shell/DependencyInjector.h"
#include "game/shell/Fade.h"
#include "game/shell/InterfaceManager.h"

namespace game {

using namespace engine;
using Brassmoth::Interface::InterfaceManager;

namespace {

// The room bootstrap's scene view, beside the wire relay's (1).
constexpr int kInjectorView = 2;

const Color kPanel(0.12f, 0.15f, 0.2f, 0.88f);
const Color kLight(0.95f, 0.96f, 0.98f, 1.f);
const Color kGold(0.98f, 0.78f, 0.2f, 1.f);

// Makes a new material on each call, so changing one block's colour later leaves the others alone.
std::shared_ptr<Material> Colored(Color c) {
  auto m = std::make_shared<Material>();
  m->SetColor(c);
  return m;
}

// Scales a cube to the asked size. The collider's box stays at one unit because the transform's
// scale stretches it too: giving the size to both would square it, turning 80 into 6400.
GameObject* Solid(const char* name, Vector3 at, Vector3 size, Color color) {
  GameObject* go = CreatePrimitive("Cube", Colored(color));
  go->SetName(name);
  go->transform()->SetPosition(at);
  go->transform()->SetLocalScale(size);
  go->AddComponent<BoxCollider>()->SetSize(Vector3::one);
  return go;
}

// The text is taken out of raycasts so that it cannot catch a click meant for what lies under it.
Text* Label(Transform* parent, const std::string& text, int size, Vector2 box, Vector2 at,
            TextAnchor anchor = TextAnchor::MiddleCenter) {
  Text* t = UIFactory::CreateText("Label", parent, text, size, box, anchor, kLight);
  t->rectTransform()->SetAnchoredPosition(at);
  t->raycastTarget = false;
  return t;
}

Fade* Panel(Transform* parent, const std::string& name, Vector2 size, Vector2 at, Color color = kPanel) {
  Image* img = UIFactory::CreateImage(name, parent, color, size, Sprite::RoundedBox(14));
  img->type = ImageType::Sliced;
  img->rectTransform()->SetAnchoredPosition(at);
  img->gameObject()->AddComponent<CanvasGroup>();
  return img->gameObject()->AddComponent<Fade>();
}

// Puts anchors and pivot on the same point, so the offset runs from a corner of the parent to the
// same corner of the element. With (1, 1) and (-16, -70) the players list ends 16 left of and 70
// below the canvas's top right corner.
void Anchor(RectTransform* r, Vector2 anchor, Vector2 at) {
  r->SetAnchorMin(anchor);
  r->SetAnchorMax(anchor);
  r->SetPivot(anchor);
  r->SetAnchoredPosition(at);
}

// One player of the room in the HUD list: the nickname first, the master's mark second. The row
// goes away with its window, so a returning player gets a fresh one.
void BuildPlayerRow(GameObject& root) {
  auto* rect = root.AddComponent<RectTransform>();
  rect->SetSizeDelta({240.f, 34.f});
  auto* back = root.AddComponent<Image>();
  back->SetColor(Color(0.55f, 0.62f, 0.72f, 1.f));
  back->sprite = Sprite::RoundedBox(10);
  back->type = ImageType::Sliced;
  root.AddComponent<Button>();
  root.AddComponent<CanvasGroup>();
  auto* fade = root.AddComponent<Fade>();
  fade->destroyOnFade = true;
  fade->time = 0.2f;
  Text* name = UIFactory::CreateText("Nickname", root.transform(), "", 20, {190.f, 30.f}, TextAnchor::MiddleLeft,
                                     Color(0.08f, 0.1f, 0.14f, 1.f));
  // The name box spans -109 to 81 and the mark spans 89 to 111, so both fit the row's half width
  // of 120 without touching.
  name->rectTransform()->SetAnchoredPosition({-14.f, 0.f});
  name->raycastTarget = false;
  Image* mark = UIFactory::CreateImage("MasterMark", root.transform(), kGold, {22.f, 22.f}, Sprite::Circle(32));
  mark->rectTransform()->SetAnchoredPosition({100.f, 0.f});
  mark->raycastTarget = false;
  mark->gameObject()->SetActive(false);
}

// A splash of snow where a ball landed.
void BuildHitLook(GameObject& root) {
  GameObject* splash = GameObject::Create("Splash");
  splash->transform()->SetParent(root.transform(), false);
  // A ball of diameter 1 pressed flat: 0.35 across and 0.08 deep along z, so the root's z axis has
  // to point out of the surface that was hit.
  splash->transform()->SetLocalScale({0.35f, 0.35f, 0.08f});
  splash->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::CreateSphere(0.5f));
  splash->AddComponent<MeshRenderer>()->SetSharedMaterial(Colored(Color(0.97f, 0.98f, 1.f, 1.f)));
  auto* ps = root.AddComponent<ParticleSystem>();
  ps->main.loop = false;
  ps->main.startLifetime = 0.5f;
  ps->main.startSpeed = MinMax(1.f, 3.f);
  ps->main.startSize = 0.06f;
  ps->main.startColor = Color::white;
  // There is no steady stream; with looping off, the look rests on the single burst of 16
  // particles at time 0.
  ps->emission.rateOverTime = 0.f;
  ps->emission.bursts = {{0.f, 16}};
  auto* audio = root.AddComponent<AudioSource>();
  audio->playOnAwake = false;
  audio->clip = AudioClip::Noise("snowball-hit", 0.15f, 7);
  // Gone once the burst and its sound have played.
  root.AddComponent<SnowballHitEffect>()->lifetime = 1.f;
}

// The battle's tune: a bright eight-bar loop of plucked notes over a walking bass.
std::shared_ptr<AudioClip> BattleTheme() {
  constexpr int rate = 22050;
  constexpr float beat = 0.25f;
  const float melody[] = {659.3f, 784.f,   880.f, 784.f,  659.3f, 587.3f, 523.3f, 587.3f, 659.3f, 659.3f, 784.f,
                          880.f,  1046.5f, 880.f, 784.f,  659.3f, 587.3f, 659.3f, 587.3f, 523.3f, 440.f,  523.3f,
                          587.3f, 659.3f,  784.f, 659.3f, 587.3f, 523.3f, 587.3f, 523.3f, 440.f,  523.3f};
  const float bass[] = {130.8f, 196.f, 174.6f, 196.f, 130.8f, 164.8f, 174.6f, 196.f};
  const int n = static_cast<int>(std::size(melody));
  // A quarter second at 22050 Hz is 5512.5 samples, cut down to 5512, so 32 notes make 176384
  // samples, just under 8 seconds. The buffer size and the write index below both use the cut
  // number and therefore agree.
  const int perBeat = static_cast<int>(beat * rate);
  std::vector<int16_t> samples(static_cast<size_t>(n * perBeat));
  for (int i = 0; i < n; ++i)
    for (int s = 0; s < perBeat; ++s) {
      // Time restarts with each melody note, so each one is plucked afresh and has faded to about
      // 0.22 of its strength when the next begins.
      const float t = float(s) / rate;
      // The bass clock restarts only on every fourth note. For i = 5 the remainder is 1, so tb
      // begins near 0.25 s and the second bass note, 196 Hz, goes on decaying without a new
      // attack.
      const float tb = float((i % 4) * perBeat + s) / rate;
      const float lead = std::sin(6.2831853f * melody[i] * t) * std::exp(-6.f * t);
      const float low = std::sin(6.2831853f * bass[(i / 4) % 8] * tb) * std::exp(-1.5f * tb);
      // The two voices together reach at most 0.75, about 24575, which stays below the 16-bit
      // limit of 32767. Factors that add up to more than 1 could overflow the cast.
      samples[size_t(i * perBeat + s)] = static_cast<int16_t>((0.45f * lead + 0.3f * low) * 32767.f);
    }
  return std::make_shared<AudioClip>("battle-theme", 1, rate, std::move(samples));
}

// The HUD list of the room's players, top right, with the room controls that keep it.
MultiplayerControlsManager* BuildRoomControls(InterfaceManager* hud) {
  Canvas* canvas = UIFactory::CreateCanvas("PlayersCanvas", 6);
  RectTransform* list = UIFactory::CreateElement("PlayersList", canvas->transform(), {240.f, 300.f});
  Anchor(list, {1.f, 1.f}, {-16.f, -70.f});
  auto* v = list->gameObject()->AddComponent<VerticalLayoutGroup>();
  v->spacing = 6.f;
  // Rows keep the height of 34 that BuildPlayerRow gives them; the list only stacks them 6 apart.
  v->childControlHeight = false;
  v->childForceExpandHeight = false;
  GameObject* go = GameObject::Create("MultiplayerControlsManager");
  auto* view = go->AddComponent<NetworkView>();
  view->synchronization = ViewSynchronization::Off;
  SceneViews::Register(MultiplayerControlsManager::kSceneViewId, view);
  auto* controls = go->AddComponent<MultiplayerControlsManager>();
  controls->playersList = list->transform();
  controls->playerPrefab = Template{"ui/RoomPlayerRow"};
  // Without a HUD the flash stays unset, while the controls still get their list and row template.
  if (hud) controls->flashFade = hud->flashFade;
  return controls;
}

// The shared game scene comes first because the later steps look up the injector and the HUD
// through their Instance. An absent injector, or one without a view, just skips the registration.
void BuildRoomScene() {
  ShellScenes::BuildGameScene(false);
  BuildMechanismPopupsForSceneHud();
  if (DependencyInjector* injector = DependencyInjector::Instance.get())
    if (auto* view = injector->GetComponent<NetworkView>()) SceneViews::Register(kInjectorView, view);
  BuildRoomControls(InterfaceManager::Instance.get());

  GameObject* managerObject = GameObject::Create("MultiplayerGameManager");
  auto* manager = managerObject->AddComponent<MultiplayerGameManager>();
  manager->spawnOffset = Vector3(2.f, 0.f, 2.f);
  GameObject* safe = GameObject::Create("SafeSpawnPoint");
  safe->transform()->SetPosition({0.f, 1.f, -6.f});
  manager->safeSpawnPoint = safe->transform();
  // What the player sees while the room's machines arrive.
  GameObject* temp = GameObject::Create("TempCamera");
  temp->transform()->SetPosition({0.f, 6.f, -12.f});
  // From 6 up and 12 back to a point 1 above the centre, the view drops 5 over 12, a tilt of about
  // 23 degrees.
  temp->transform()->LookAt(Vector3(0.f, 1.f, 0.f));
  auto* cam = temp->AddComponent<Camera>();
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = Color(0.72f, 0.8f, 0.88f, 1.f);
  manager->tempCamera = temp;
}

void BuildBattleScene() {
  RenderSettings::fog = true;
  RenderSettings::fogColor = Color(0.85f, 0.9f, 0.96f, 1.f);
  RenderSettings::fogDensity = 0.012f;
  auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
  sun->transform()->SetEulerAngles({45, -30, 0});
  sun->intensity = 1.1f;
  // Just above the shared game scene's own map grounds, which stay hidden under the snow.
  GameObject* ground = Solid("Ground", {0, -0.48f, 0}, {80, 1, 80}, Color(0.93f, 0.95f, 0.98f));
  ground->SetTag("Terrain");
  // Snow walls to hide behind, and a fort in the middle.
  const Vector3 walls[] = {{6, 0.75f, 0}, {-6, 0.75f, 0}, {0, 0.75f, 6}, {0, 0.75f, -6}};
  // Exactly one of x and z is zero in each entry, so testing x is enough to pick the shape: walls
  // beside the fort are thin along x, the other two thin along z, and each turns its broad side to
  // the middle.
  for (const Vector3& at : walls)
    Solid("SnowWall", at, at.x != 0 ? Vector3(0.8f, 1.5f, 3.5f) : Vector3(3.5f, 1.5f, 0.8f), Color(0.86f, 0.9f, 0.97f));
  Solid("Fort", {0, 1.f, 0}, {2.f, 2.f, 2.f}, Color(0.78f, 0.85f, 0.95f));
  Instantiate("items/ProductsManager");

  // The order matters: the HUD takes the item widgets, and the environment and the room controls
  // take the finished HUD.
  ItemsHud items = ItemsContent::BuildHud();
  InterfaceManager* hud = ShellScenes::BuildHud(items);
  EnvironmentContent::BuildGameScene(hud);
  BuildRoomControls(hud);

  Canvas* canvas = UIFactory::CreateCanvas("BattleCanvas", 7);
  Transform* root = canvas->transform();
  Fade* ui = Panel(root, "BattleHud", {300.f, 120.f}, {0.f, 0.f});
  // Replaces the zero position given to Panel and pins the HUD 16 units in from the top left
  // corner.
  Anchor(ui->GetComponent<RectTransform>(), {0.f, 1.f}, {16.f, -16.f});
  Text* score = Label(ui->transform(), "", 26, {270.f, 34.f}, {0.f, 32.f}, TextAnchor::MiddleLeft);
  Text* place = Label(ui->transform(), "", 26, {270.f, 34.f}, {0.f, -2.f}, TextAnchor::MiddleLeft);
  // Three lines of height 34 at 32, -2 and -36 touch without overlapping. The opening text matches
  // the battle->time of 30 set below, so change the two together.
  Text* clock = Label(ui->transform(), "00:30", 26, {270.f, 34.f}, {0.f, -36.f}, TextAnchor::MiddleLeft);
  ui->gameObject()->SetActive(false);
  Fade* countdown = Panel(root, "Countdown", {360.f, 180.f}, {0.f, 80.f}, Color(0.1f, 0.14f, 0.22f, 0.75f));
  Text* countdownText = Label(countdown->transform(), "", 96, {340.f, 160.f}, {0.f, 0.f});
  countdown->gameObject()->SetActive(false);

  GameObject* spawns = GameObject::Create("SpawnPoints");
  constexpr int kSpawnPoints = 8;
  for (int i = 0; i < kSpawnPoints; ++i) {
    // Spreads the points evenly on a circle of radius 16, 45 degrees apart, outside the walls at 6
    // and well inside the ground's edge at 40. Point 0 lands at (0, 2, 16) and point 2 at (16, 2,
    // 0).
    const float a = 6.2831853f * float(i) / kSpawnPoints;
    GameObject* p = GameObject::Create("SpawnPoint" + std::to_string(i));
    p->transform()->SetParent(spawns->transform(), false);
    p->transform()->SetLocalPosition({16.f * std::sin(a), 2.f, 16.f * std::cos(a)});
  }

  GameObject* battleObject = GameObject::Create("SnowBattleDependencyInjector");
  auto* view = battleObject->AddComponent<NetworkView>();
  view->synchronization = ViewSynchronization::UnreliableOnChange;
  SceneViews::Register(SnowBattleDependencyInjector::kSceneViewId, view);
  auto* music = battleObject->AddComponent<AudioSource>();
  music->playOnAwake = false;
  music->loop = true;
  // Even once it is played, the loop is not heard until something raises the volume.
  music->SetVolume(0.f);
  // Added after the view and the audio source, so both are already on the object when this
  // component is made.
  auto* battle = battleObject->AddComponent<SnowBattleDependencyInjector>();
  battle->battleTheme = BattleTheme();
  battle->scoreText = score;
  battle->placeText = place;
  battle->timeText = clock;
  battle->countdownText = countdownText;
  battle->countdownFade = countdown;
  battle->uIFade = ui;
  battle->spawnPointsList = spawns->transform();
  battle->time = 30;
}

// A room scene played inside the program by the given players, for screenshots of its HUD.
void PreviewInRoom(std::vector<std::string> players, std::initializer_list<const char*> roomObjects) {
  // The dialog and loading screen come with the title scene in the game.
  ShellScenes::BuildPersistentServices();
  auto* preview = GameObject::Create("RoomScenePreview")->AddComponent<RoomScenePreview>();
  preview->nicknames = std::move(players);
  for (const char* name : roomObjects)
    if (GameObject* go = GameObject::Find(name)) {
      // The preview receives the room objects switched off. A name that Find does not resolve is
      // skipped without a message.
      go->SetActive(false);
      preview->roomObjects.emplace_back(go);
    }
}

}  // namespace

// Has to run before these scenes or templates are asked for by name. The keys of the networked and
// the local hit differ in one letter, showballhit and snowballhit, and that spelling alone decides
// which one a caller gets.
void RegisterBattleContent() {
  TemplateRegistry::Register("ui/RoomPlayerRow", BuildPlayerRow);
  // In a room: networked and driven by the thrower, stuck to what it hit for everyone.
  TemplateRegistry::Register("miscs/showballhit", [](GameObject& root) {
    root.AddComponent<NetworkView>()->synchronization = ViewSynchronization::Off;
    root.AddComponent<Sync>();
    root.AddComponent<MonoBehaviourWithSetParent>();
    BuildHitLook(root);
  });
  // Offline: the same look, on this machine only.
  TemplateRegistry::Register("miscs/snowballhit", BuildHitLook);
  SceneRegistry::Register("level1 (multiplayer)", 2, BuildRoomScene);
  SceneRegistry::Register("SnowBattle", 3, BuildBattleScene);
  SceneRegistry::Register("test_room_preview", 130, [] {
    BuildRoomScene();
    PreviewInRoom({"Ann", "Bob", "Cid"}, {"MultiplayerControlsManager", "MultiplayerGameManager"});
  });
  SceneRegistry::Register("test_battle_preview", 131, [] {
    BuildBattleScene();
    // The time goes from 30 to 8 before PreviewInRoom switches the object off, while it can still
    // be found as an active object.
    if (GameObject* go = GameObject::Find("SnowBattleDependencyInjector"))
      go->GetComponent<SnowBattleDependencyInjector>()->time = 8;
    PreviewInRoom({"Ann"}, {"SnowBattleDependencyInjector", "MultiplayerControlsManager"});
  });
}

}  // namespace game
