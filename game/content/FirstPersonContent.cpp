#include "game/content/FirstPersonContent.h"

#include <cmath>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/ControlsKit.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/KitView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIFactory.h"
#include "game/construction/Root.h"
#include "game/items/Customisation.h"
#include "game/items/ItemPreview.h"
#include "game/player/BodyAnimator.h"
#include "game/player/BriskInputManager.h"
#include "game/player/CameraHeadBob.h"
#include "game/player/CustomSurface.h"
#include "game/player/DummyIKHands.h"
#include "game/player/DummyPlayer.h"
#include "game/player/FPTouchLook.h"
#include "game/player/FirstPersonController.h"
#include "game/player/FirstPersonExample.h"
#include "game/player/FirstPersonLinks.h"
#include "game/player/FootstepSFXManager.h"
#include "game/player/Ladder.h"
#include "game/player/MenuElements.h"
#include "game/player/RyCameraController.h"
#include "game/player/SurfaceDetector.h"
#include "game/player/TouchLook.h"
#include "game/settings/GameSettings.h"
#include "game/shell/Fade.h"

namespace game {

using namespace engine;
using namespace BriskFPController;

namespace {

constexpr int kIgnoreRaycast = 2;

// "Demo 1" comes with "Demo_11" added to it: the reload loads both, a start in "Demo 1" alone
// adds the second one here.
class DemoCompanionLoader : public Behaviour {
  TINKER_COMPONENT(DemoCompanionLoader)
 public:
  void Start() override {
    if (!SceneManager::GetSceneByName("Demo_11").isLoaded())
      SceneManager::LoadScene("Demo_11", LoadSceneMode::Additive);
  }
};
const Color kGrass(0.36f, 0.58f, 0.3f, 1.f);
const Color kGravel(0.62f, 0.6f, 0.56f, 1.f);
const Color kPanel(0.13f, 0.15f, 0.2f, 0.94f);
const Color kLight(0.95f, 0.96f, 0.98f, 1.f);

// The surfaces' render materials and terrain textures: the catalogue files them by identity, so
// every scene uses these same objects.
struct Assets {
  std::shared_ptr<Material> wood, metal, stone, crate;
  std::shared_ptr<Texture2D> grassTexture, gravelTexture;
  std::shared_ptr<Material> terrain;
};

Assets& A() {
  static Assets a = [] {
    Assets s;
    auto colored = [](const char* name, Color c) {
      auto m = std::make_shared<Material>();
      m->SetName(name);
      m->SetColor(c);
      return m;
    };
    s.wood = colored("Wood", Color(0.62f, 0.42f, 0.24f, 1.f));
    s.metal = colored("Metal", Color(0.55f, 0.6f, 0.66f, 1.f));
    s.stone = colored("Stone", Color(0.5f, 0.5f, 0.52f, 1.f));
    s.crate = colored("Crate", Color(0.85f, 0.55f, 0.2f, 1.f));
    s.terrain = colored("Terrain", Color::white);
    s.grassTexture = std::make_shared<Texture2D>(2, 2, Color32(92, 148, 76, 255));
    s.grassTexture->SetName("Grass");
    s.gravelTexture = std::make_shared<Texture2D>(2, 2, Color32(158, 153, 143, 255));
    s.gravelTexture->SetName("Gravel");
    return s;
  }();
  return a;
}

std::unique_ptr<SurfaceDetector> BuildSurfaceCatalogue() {
  auto d = std::make_unique<SurfaceDetector>();
  d->m_Materials = {{"Wood", A().wood}, {"Metal", A().metal}};
  d->m_Textures = {{"Grass", A().grassTexture}, {"Gravel", A().gravelTexture}};
  d->m_Names = {"Wood", "Metal", "Grass", "Gravel", "Stone"};
  return d;
}

// Clip sets made in code until recorded sounds exist: a pitch per surface, three steps each.
SurfaceData Surface(const std::string& name, float hz, uint32_t seed) {
  SurfaceData s;
  s.name = name;
  s.jumpingSFX = AudioClip::Noise(name + "_jump", 0.08f, seed);
  s.landingSFX = AudioClip::Tone(name + "_land", hz * 0.5f, 0.15f);
  for (int i = 0; i < 3; ++i)
    s.footstepSounds.push_back(AudioClip::Tone(name + "_step" + std::to_string(i), hz * (1.f + 0.12f * i), 0.07f));
  return s;
}

GameObject* Child(Transform* parent, const char* name, Vector3 at = Vector3::zero) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetParent(parent, false);
  go->transform()->SetLocalPosition(at);
  return go;
}

GameObject* Box(const char* name, Vector3 at, Vector3 size, std::shared_ptr<Material> m) {
  GameObject* go = CreatePrimitive("Cube", std::move(m));
  go->SetName(name);
  go->transform()->SetPosition(at);
  go->transform()->SetLocalScale(size);
  go->AddComponent<BoxCollider>()->SetSize(Vector3::one);
  return go;
}

void BuildPlayer(GameObject& root) {
  root.SetLayer(kIgnoreRaycast);  // the player's own floor and ceiling probes pass through it
  auto* cc = root.AddComponent<CharacterController>();
  cc->SetHeight(1.8f);
  cc->SetRadius(0.35f);
  auto* audio = root.AddComponent<AudioSource>();
  audio->playOnAwake = false;
  auto* input = root.AddComponent<BriskInputManager>();
  input->menuPrefab = FirstPersonContent::kMenu;
  input->touchUIElements = FirstPersonContent::kTouchControls;
  auto* steps = root.AddComponent<FootstepSFXManager>();
  steps->generic = Surface("Generic", 300.f, 1);
  steps->surfaces = {Surface("Wood", 420.f, 2), Surface("Metal", 900.f, 3), Surface("Grass", 220.f, 4),
                     Surface("Gravel", 520.f, 5), Surface("Stone", 640.f, 6)};
  root.AddComponent<CameraHeadBob>();
  auto* fp = root.AddComponent<FirstPersonController>();
  // The eyes sit a little below the top of the capsule.
  fp->cameraOffset = {0.f, -0.15f, 0.f};
  GameObject* cam = Child(root.transform(), "Camera", {0.f, 1.65f, 0.f});
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>()->fieldOfView = 70.f;
  GameObject* body = Child(root.transform(), "Body");
  auto* animator = body->AddComponent<Animator>();
  for (const char* b : {"IsMoving", "IsCrouched", "IsClimbing", "IsFalling"})
    animator->AddParameter(b, AnimatorControllerParameterType::Bool);
  for (const char* f : {"Turn", "Radians", "NormalizedSpeed", "FloorDistance"})
    animator->AddParameter(f, AnimatorControllerParameterType::Float);
  body->AddComponent<BodyAnimator>();
}

Button* MenuButton(Transform* parent, const char* name, const char* label, Vector2 at) {
  Button* b = UIFactory::CreateButton(name, parent, label, {220.f, 46.f});
  b->GetComponent<RectTransform>()->SetAnchoredPosition(at);
  return b;
}

Slider* LabelledSlider(Transform* parent, const char* label, Vector2 at, float min, float max) {
  Text* t = UIFactory::CreateText(std::string(label) + "Label", parent, label, 20, {180.f, 30.f},
                                  TextAnchor::MiddleLeft, kLight);
  t->rectTransform()->SetAnchoredPosition({at.x - 150.f, at.y});
  Slider* s = UIFactory::CreateSlider(label, parent, {240.f, 24.f});
  s->SetMinValue(min);
  s->SetMaxValue(max);
  s->GetComponent<RectTransform>()->SetAnchoredPosition({at.x + 70.f, at.y});
  return s;
}

// The menu of the first-person player: shown when the player dies, with the makers' links and the
// way back to the title or into a fresh demo. The settings pages and the save toast live on the
// pause page of the scene, which wires them in.
void BuildMenu(GameObject& root) {
  auto* canvas = root.AddComponent<Canvas>();
  canvas->sortingOrder = 40;
  auto* menu = root.AddComponent<MenuElements>();
  Image* panel = UIFactory::CreateImage("Panel", root.transform(), kPanel, {520.f, 420.f}, Sprite::RoundedBox(18));
  UIFactory::CreateText("Title", panel->transform(), "You are out", 34, {480.f, 60.f}, TextAnchor::MiddleCenter, kLight)
      ->rectTransform()
      ->SetAnchoredPosition({0.f, 160.f});
  Button* reload = MenuButton(panel->transform(), "Reload", "Play again", {0.f, 70.f});
  reload->onClick.AddPersistentListener([menu] { menu->StartReloadScene(); }, menu);
  Button* title = MenuButton(panel->transform(), "MainMenu", "Title", {0.f, 10.f});
  title->onClick.AddPersistentListener([menu] { menu->MainMenu(); }, menu);
  Button* youtube = MenuButton(panel->transform(), "Youtube", "Videos", {0.f, -60.f});
  youtube->onClick.AddPersistentListener([menu] { menu->OnYoutubeGroupClicked(); }, menu);
  Button* vk = MenuButton(panel->transform(), "VkGroup", "Our group", {0.f, -120.f});
  vk->onClick.AddPersistentListener([menu] { menu->OnVkGroupClicked(); }, menu);
  Button* twitter = MenuButton(panel->transform(), "TwitterGroup", "Follow us", {0.f, -120.f});
  twitter->onClick.AddPersistentListener([menu] { menu->OnTwitterGroupClicked(); }, menu);
  menu->VkGroup = vk->gameObject();
  menu->TwitterGroup = twitter->gameObject();
  menu->youtubeLink = "https://www.youtube.com/results?search_query=brassmoth+tinker";
  menu->vkLink = "https://vk.com/search?c%5Bq%5D=brassmoth";
  menu->twitterLink = "https://twitter.com/search?q=brassmoth";
}

void BuildTouchControls(GameObject& root) {
  ControlsKit& kit = ControlsKit::Current();
  struct PadLayout {
    const char* name;
    KitControlType type;
    float x, y, w, h;
  };
  // Screen pixels of a 1280x720 layout, origin at the bottom left.
  const PadLayout pads[] = {{"Move Joystick", KitControlType::Joystick, 40, 40, 220, 220},
                            {"Look Touchpad", KitControlType::Touchpad, 640, 250, 600, 400},
                            {"Jump", KitControlType::Button, 1140, 40, 100, 100},
                            {"Crouch", KitControlType::Button, 1020, 40, 100, 100},
                            {"Run", KitControlType::Button, 280, 40, 90, 90},
                            {"Place", KitControlType::Button, 900, 40, 100, 100},
                            {"Pause", KitControlType::Button, 1180, 650, 60, 60}};
  for (const PadLayout& s : pads) {
    if (kit.Exists(s.name)) continue;
    KitControl& c = kit.Add(s.name, s.type);
    c.areaX = s.x, c.areaY = s.y, c.areaWidth = s.w, c.areaHeight = s.h;
  }
  root.AddComponent<KitView>();
}

// The touch example controller: an object with its own capsule, input manager and head bob. Its
// head bob reads a first-person controller on the same object, which stays switched off.
void BuildTouchExample(GameObject& root) {
  root.SetLayer(kIgnoreRaycast);
  auto* cc = root.AddComponent<CharacterController>();
  cc->SetHeight(1.8f);
  cc->SetRadius(0.35f);
  root.AddComponent<AudioSource>()->playOnAwake = false;
  auto* input = root.AddComponent<BriskInputManager>();
  input->inputType = InputType::Touch;
  input->menuPrefab = FirstPersonContent::kMenu;
  input->touchUIElements = FirstPersonContent::kTouchControls;
  root.AddComponent<FootstepSFXManager>();
  root.AddComponent<CameraHeadBob>();
  root.AddComponent<FirstPersonController>()->SetEnabled(false);
  GameObject* cam = Child(root.transform(), "Camera", {0.f, 1.8f, 0.f});
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>()->fieldOfView = 70.f;
  GameObject* tool = Child(cam->transform(), "ToolInHand", {0.35f, -0.35f, 0.6f});
  GameObject* model = CreatePrimitive("Cube", A().metal);
  model->transform()->SetParent(tool->transform(), false);
  model->transform()->SetLocalScale({0.08f, 0.08f, 0.4f});
  auto* example = root.AddComponent<Examples::FirstPersonExample>();
  example->toolInHand = tool->transform();
}

void BuildHat(GameObject& root, Color color, float height, float brim) {
  auto m = std::make_shared<Material>();
  m->SetColor(color);
  GameObject* crown = CreatePrimitive("Cylinder", m);
  crown->transform()->SetParent(root.transform(), false);
  crown->transform()->SetLocalPosition({0.f, height * 0.5f, 0.f});
  crown->transform()->SetLocalScale({0.26f, height * 0.5f, 0.26f});
  GameObject* rim = CreatePrimitive("Cylinder", m);
  rim->transform()->SetParent(root.transform(), false);
  rim->transform()->SetLocalScale({brim, 0.01f, brim});
}

// A figure for the showcase: body, head and arms, the hat anchor on top of the head, and the hands
// pinned to two grips in front of the chest.
void BuildAvatar(GameObject& root) {
  auto skin = std::make_shared<Material>();
  skin->SetColor(Color(0.95f, 0.78f, 0.62f, 1.f));
  auto suit = std::make_shared<Material>();
  suit->SetColor(Color(0.2f, 0.42f, 0.75f, 1.f));
  auto part = [&](const char* shape, std::shared_ptr<Material> m, Vector3 at, Vector3 scale) {
    GameObject* go = CreatePrimitive(shape, std::move(m));
    go->transform()->SetParent(root.transform(), false);
    go->transform()->SetLocalPosition(at);
    go->transform()->SetLocalScale(scale);
    return go;
  };
  auto trousers = std::make_shared<Material>();
  trousers->SetColor(Color(0.22f, 0.22f, 0.26f, 1.f));
  part("Capsule", trousers, {-0.12f, 0.4f, 0.f}, {0.18f, 0.4f, 0.18f});
  part("Capsule", trousers, {0.12f, 0.4f, 0.f}, {0.18f, 0.4f, 0.18f});
  part("Capsule", suit, {0.f, 1.05f, 0.f}, {0.5f, 0.4f, 0.32f});
  part("Sphere", skin, {0.f, 1.68f, 0.f}, {0.36f, 0.38f, 0.36f});
  part("Capsule", suit, {-0.33f, 1.2f, 0.12f}, {0.13f, 0.3f, 0.13f})->transform()->SetLocalEulerAngles({-40, 0, 10});
  part("Capsule", suit, {0.33f, 1.2f, 0.12f}, {0.13f, 0.3f, 0.13f})->transform()->SetLocalEulerAngles({-40, 0, -10});
  GameObject* anchor = Child(root.transform(), "HatAnchor", {0.f, 1.83f, 0.f});
  auto* dummy = root.AddComponent<DummyPlayer>();
  dummy->hat = anchor->transform();
  root.AddComponent<Animator>();
  auto* hands = root.AddComponent<DummyIKHands>();
  hands->leftHandTarget = Child(root.transform(), "LeftGrip", {-0.18f, 1.2f, 0.35f})->transform();
  hands->rightHandTarget = Child(root.transform(), "RightGrip", {0.18f, 1.2f, 0.35f})->transform();
}

// Terrain of two painted layers: grass everywhere, a gravel path along x = 0 and a gravel patch
// where the walk begins. Drawn as a mesh coloured by the same weights.
GameObject* BuildTerrain() {
  auto data = std::make_shared<TerrainData>();
  data->size = {60.f, 4.f, 60.f};
  data->SetResolution(33);
  for (int z = 0; z < 33; ++z)
    for (int x = 0; x < 33; ++x) {
      const float fx = float(x) / 32.f, fz = float(z) / 32.f;
      // Flat in the middle where the demo stands, gentle hills towards the edges.
      const float edge = std::max(std::fabs(fx - 0.5f), std::fabs(fz - 0.5f)) * 2.f;
      const float hill = std::max(0.f, edge - 0.55f) * (0.6f + 0.4f * std::sin(fx * 9.f) * std::cos(fz * 7.f));
      data->SetHeight(x, z, 0.25f + hill * 0.9f);
    }
  data->SetAlphamapSize(32, 32, 2);
  for (int z = 0; z < 32; ++z)
    for (int x = 0; x < 32; ++x) {
      const bool path = std::abs(x - 16) <= 1 && z >= 8;
      const bool patch = std::abs(x - 16) <= 3 && z >= 14 && z <= 17;
      const float gravel = path || patch ? 1.f : 0.f;
      data->SetAlphamap(x, z, {1.f - gravel, gravel});
    }
  data->terrainLayers = {{"Grass", A().grassTexture}, {"Gravel", A().gravelTexture}};

  GameObject* go = GameObject::Create("Terrain");
  go->transform()->SetPosition({-30.f, -1.f, -30.f});
  go->AddComponent<TerrainCollider>()->SetTerrainData(data);

  auto mesh = std::make_shared<Mesh>();
  const int res = data->heightmapResolution;
  for (int z = 0; z < res; ++z)
    for (int x = 0; x < res; ++x) {
      const float fx = float(x) / float(res - 1), fz = float(z) / float(res - 1);
      mesh->vertices.push_back({fx * data->size.x, data->GetHeight(x, z) * data->size.y, fz * data->size.z});
      mesh->uv.push_back({fx, fz});
      const int ax = std::min(int(fx * float(data->alphamapWidth)), data->alphamapWidth - 1);
      const int az = std::min(int(fz * float(data->alphamapHeight)), data->alphamapHeight - 1);
      const auto w = data->GetAlphamap(ax, az);
      mesh->colors.push_back(Color::Lerp(kGrass, kGravel, w.size() > 1 ? w[1] : 0.f));
    }
  for (unsigned z = 0; z + 1 < unsigned(res); ++z)
    for (unsigned x = 0; x + 1 < unsigned(res); ++x) {
      const unsigned i = z * unsigned(res) + x, w = unsigned(res);
      mesh->triangles.insert(mesh->triangles.end(), {i, i + w, i + w + 1, i, i + w + 1, i + 1});
    }
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
  go->AddComponent<MeshRenderer>()->SetSharedMaterial(A().terrain);
  return go;
}

// Ground level of the flat middle of the terrain.
constexpr float kGround = 0.f;

void BuildLadder(Vector3 foot) {
  GameObject* ladder = GameObject::Create("Ladder");
  ladder->transform()->SetPosition(foot + Vector3(0.f, 2.5f, 0.f));
  // The climbable volume reaches above the loft, so the climb carries the player onto it.
  auto* volume = ladder->AddComponent<BoxCollider>();
  volume->SetSize({1.2f, 6.f, 0.8f});
  volume->SetCenter({0.f, 0.5f, 0.f});
  auto* l = ladder->AddComponent<Ladder>();
  for (int i = 0; i < 3; ++i)
    l->footstepSounds.push_back(AudioClip::Tone("ladder" + std::to_string(i), 700.f + 60.f * i, 0.06f));
  for (float side : {-0.5f, 0.5f}) {
    GameObject* rail = CreatePrimitive("Cube", A().wood);
    rail->transform()->SetParent(ladder->transform(), false);
    rail->transform()->SetLocalPosition({side, 0.f, 0.3f});
    rail->transform()->SetLocalScale({0.08f, 5.f, 0.08f});
  }
  for (int r = 0; r < 12; ++r) {
    GameObject* rung = CreatePrimitive("Cube", A().wood);
    rung->transform()->SetParent(ladder->transform(), false);
    rung->transform()->SetLocalPosition({0.f, -2.3f + 0.4f * float(r), 0.3f});
    rung->transform()->SetLocalScale({1.f, 0.05f, 0.06f});
  }
  // The loft the ladder leads up to, its front edge just behind the rungs, on a stone wall.
  Box("Loft", foot + Vector3(0.f, 4.8f, 3.65f), {4.f, 0.3f, 6.f}, A().wood);
  Box("LoftWall", foot + Vector3(0.f, 2.4f, 0.75f), {4.f, 4.8f, 0.3f}, A().stone)
      ->AddComponent<CustomSurface>()
      ->m_SurfaceName = "Stone";
}

// The pause page, its settings pages and the save toast, wired to the player's input manager and
// to the scene's one menu.
void BuildPausePage(BriskInputManager* input, MenuElements* menu) {
  Canvas* canvas = UIFactory::CreateCanvas("PauseCanvas", 30);
  Image* page =
      UIFactory::CreateImage("PausePage", canvas->transform(), kPanel, {420.f, 470.f}, Sprite::RoundedBox(18));
  page->rectTransform()->SetAnchoredPosition({-330.f, 0.f});
  UIFactory::CreateText("Title", page->transform(), "Paused", 34, {380.f, 60.f}, TextAnchor::MiddleCenter, kLight)
      ->rectTransform()
      ->SetAnchoredPosition({0.f, 190.f});
  MenuButton(page->transform(), "Resume", "Resume", {0.f, 120.f})
      ->onClick.AddPersistentListener([menu] { menu->UnPause(); }, menu);
  MenuButton(page->transform(), "Save", "Save world", {0.f, 65.f})
      ->onClick.AddPersistentListener([menu] { menu->SaveGame(); }, menu);
  MenuButton(page->transform(), "Gameplay", "Gameplay", {0.f, 10.f})
      ->onClick.AddPersistentListener([input] { input->OnSettings(true); }, input);
  MenuButton(page->transform(), "Audio", "Audio", {0.f, -45.f})
      ->onClick.AddPersistentListener([input] { input->OnSettings(false); }, input);
  MenuButton(page->transform(), "Reload", "Restart demo", {0.f, -100.f})
      ->onClick.AddPersistentListener([menu] { menu->StartReloadScene(); }, menu);
  MenuButton(page->transform(), "Title", "Title", {0.f, -155.f})
      ->onClick.AddPersistentListener([input] { input->OnMainMenu(); }, input);

  Image* gameplay =
      UIFactory::CreateImage("GameplayPage", canvas->transform(), kPanel, {520.f, 300.f}, Sprite::RoundedBox(18));
  gameplay->rectTransform()->SetAnchoredPosition({170.f, 60.f});
  menu->lookSens = LabelledSlider(gameplay->transform(), "Look", {0.f, 80.f}, 0.1f, 3.f);
  menu->lookSens->onValueChanged.AddPersistentListener([menu](float v) { menu->SetLookSens(v); }, menu);
  input->sensetivitySlider = menu->lookSens;
  menu->lookSens->onValueChanged.AddPersistentListener([input](float) { input->SetSensetivity(); }, input);
  Toggle* invX = UIFactory::CreateToggle("InvertX", gameplay->transform(), "Invert X", {200.f, 32.f});
  invX->GetComponent<RectTransform>()->SetAnchoredPosition({-110.f, 0.f});
  Toggle* invY = UIFactory::CreateToggle("InvertY", gameplay->transform(), "Invert Y", {200.f, 32.f});
  invY->GetComponent<RectTransform>()->SetAnchoredPosition({110.f, 0.f});
  menu->invLookX = invX;
  menu->invLookY = invY;
  invX->onValueChanged.AddPersistentListener([menu](bool on) { menu->SetInvLookXIsOn(on); }, menu);
  invY->onValueChanged.AddPersistentListener([menu](bool on) { menu->SetInvLookYIsOn(on); }, menu);
  input->invertLookX = invX->gameObject();
  input->invertLookY = invY->gameObject();
  invX->onValueChanged.AddPersistentListener([input](bool) { input->InvertLook(); }, input);
  invY->onValueChanged.AddPersistentListener([input](bool) { input->InvertLook(); }, input);

  Image* audio =
      UIFactory::CreateImage("AudioPage", canvas->transform(), kPanel, {520.f, 300.f}, Sprite::RoundedBox(18));
  audio->rectTransform()->SetAnchoredPosition({170.f, 60.f});
  menu->masterVol = LabelledSlider(audio->transform(), "Master", {0.f, 90.f}, -80.f, 0.f);
  menu->musicVol = LabelledSlider(audio->transform(), "Music", {0.f, 30.f}, -80.f, 0.f);
  menu->SFXVol = LabelledSlider(audio->transform(), "Effects", {0.f, -30.f}, -80.f, 0.f);
  menu->voiceVol = LabelledSlider(audio->transform(), "Voice", {0.f, -90.f}, -80.f, 0.f);
  menu->masterVol->onValueChanged.AddPersistentListener([menu](float v) { menu->SetMasterVolume(v); }, menu);
  menu->musicVol->onValueChanged.AddPersistentListener([menu](float v) { menu->SetMusicVolume(v); }, menu);
  menu->SFXVol->onValueChanged.AddPersistentListener([menu](float v) { menu->SetSFXVolume(v); }, menu);
  menu->voiceVol->onValueChanged.AddPersistentListener([menu](float v) { menu->SetVoiceVolume(v); }, menu);
  menu->gameplayPanel = gameplay->gameObject();
  menu->audioPanel = audio->gameObject();
  input->gameSettingsMenuPrefab = gameplay->gameObject();
  input->musicSettingsMenuPrefab = audio->gameObject();

  Button* toast =
      UIFactory::CreateButton("Toast", page->transform(), "", {380.f, 44.f}, Color(0.85f, 0.88f, 0.92f, 1.f));
  toast->GetComponent<RectTransform>()->SetAnchoredPosition({0.f, -215.f});
  menu->Toast = toast->gameObject();
  menu->ToastMessage = UIFactory::LabelOf(toast);
  if (menu->ToastMessage) menu->ToastMessage->fontSize = 18;
  toast->onClick.AddPersistentListener([menu] { menu->CloseSaveToast(); }, menu);
  toast->gameObject()->SetActive(false);

  // The pages open showing the stored settings; the menu's own enabling sets them again.
  menu->lookSens->SetValueWithoutNotify(GameSettings::LookSensitivity());
  invX->SetIsOnWithoutNotify(GameSettings::InvertLookX());
  invY->SetIsOnWithoutNotify(GameSettings::InvertLookY());
  menu->masterVol->SetValueWithoutNotify(GameSettings::MasterVolume());
  menu->musicVol->SetValueWithoutNotify(GameSettings::MusicVolume());
  menu->SFXVol->SetValueWithoutNotify(GameSettings::SFXVolume());
  menu->voiceVol->SetValueWithoutNotify(GameSettings::VoiceVolume());

  // The black screen the way back to the title fades through.
  Canvas* blackCanvas = UIFactory::CreateCanvas("BlackScreenCanvas", 120);
  Image* black = UIFactory::CreateImage("BlackScreen", blackCanvas->transform(), Color::black);
  UIFactory::Stretch(black->rectTransform());
  black->gameObject()->AddComponent<CanvasGroup>();
  auto* fade = black->gameObject()->AddComponent<Fade>();
  fade->scale = false;
  fade->scaleFactor = 1.f;
  black->gameObject()->SetActive(false);
  input->blackScreen = fade;

  input->pauseMenuPrefab = page->gameObject();
  page->gameObject()->SetActive(false);
  gameplay->gameObject()->SetActive(false);
  audio->gameObject()->SetActive(false);
}

void BuildDemo1() {
  RenderSettings::fog = true;
  RenderSettings::fogColor = Color(0.74f, 0.82f, 0.9f, 1.f);
  RenderSettings::fogDensity = 0.012f;
  auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
  sun->transform()->SetEulerAngles({48, -35, 0});
  sun->intensity = 1.15f;

  BuildTerrain();
  // The ground body of the map, so the world save has its ground root.
  GameObject* ground = GameObject::Create("Ground");
  ground->AddComponent<Root>();

  // Surfaces the footsteps tell apart: wood and metal by material, stone by its own name.
  Box("WoodDeck", {0.f, kGround + 0.05f, 6.f}, {3.f, 0.1f, 4.f}, A().wood);
  Box("MetalPlate", {0.f, kGround + 0.05f, 10.f}, {3.f, 0.1f, 3.f}, A().metal);
  Box("StonePad", {-4.f, kGround + 0.05f, 6.f}, {3.f, 0.1f, 3.f}, A().stone)
      ->AddComponent<CustomSurface>()
      ->m_SurfaceName = "Stone";
  BuildLadder({0.f, kGround, 13.f});

  // Room for a crouched player under the slab, not for a standing one.
  Box("LowCeiling", {4.5f, kGround + 1.55f, 6.f}, {3.f, 0.3f, 3.f}, A().stone);
  for (float x : {3.2f, 5.8f})
    for (float z : {4.7f, 7.3f}) Box("CeilingPost", {x, kGround + 0.7f, z}, {0.2f, 1.4f, 0.2f}, A().stone);

  // Loose bodies to push about.
  for (int i = 0; i < 4; ++i) {
    GameObject* crate = Box("LooseCrate", {-3.f + 0.9f * float(i % 2), kGround + 0.4f + 0.8f * float(i / 2), 2.f},
                            {0.7f, 0.7f, 0.7f}, A().crate);
    crate->AddComponent<Rigidbody>()->SetMass(2.f);
  }

  GameObject* player = Instantiate(FirstPersonContent::kPlayer, {0.f, kGround + 0.1f, 0.f});
  GameObject* menuObject = Instantiate(FirstPersonContent::kMenu);
  auto* input = player ? player->GetComponent<BriskInputManager>() : nullptr;
  auto* menu = menuObject ? menuObject->GetComponent<MenuElements>() : nullptr;
  if (input && menu) BuildPausePage(input, menu);
  // The player a world save of this scene records (the scene has no local player of the game's own).
  if (player) FirstPersonLinks::setPlayerTransform(player->transform());
  GameObject::Create("DemoCompanionLoader")->AddComponent<DemoCompanionLoader>();
}

// Added to "Demo 1": the touch pads, the touch example (switched on by a phone scene), and the
// showcase with its avatar.
void BuildDemo11() {
  Canvas* pads = UIFactory::CreateCanvas("TouchPads", 5);
  RectTransform* look = UIFactory::CreateElement("TouchLookArea", pads->transform(), {520.f, 360.f});
  look->SetAnchoredPosition({330.f, 40.f});
  look->gameObject()->AddComponent<Image>()->SetColor(Color(1.f, 1.f, 1.f, 0.f));
  look->gameObject()->AddComponent<TouchLook>()->zoom = true;
  GameObject* seatCamera = GameObject::Create("SeatCameraRig");
  auto* rig = seatCamera->AddComponent<RyCameraController>();
  RectTransform* drag = UIFactory::CreateElement("SeatLookArea", pads->transform(), {520.f, 360.f});
  drag->SetAnchoredPosition({-330.f, 40.f});
  drag->gameObject()->AddComponent<Image>()->SetColor(Color(1.f, 1.f, 1.f, 0.f));
  drag->gameObject()->AddComponent<FPTouchLook>()->ryCameraController = rig;
  // The pads answer fingers; with a mouse the desktop player looks with it instead.
  pads->gameObject()->SetActive(KitView::PhoneLayout());

  if (GameObject* example = Instantiate(FirstPersonContent::kExample, {20.f, kGround + 0.1f, -20.f}))
    example->SetActive(false);

  // The showcase: the avatar beside the path, and a hat to try on.
  GameObject* avatar =
      Instantiate(FirstPersonContent::kAvatar, {2.4f, kGround + 0.05f, 4.6f}, Quaternion::Euler(0.f, 200.f, 0.f));
  Box("ShowcaseStand", {2.4f, kGround + 0.02f, 4.6f}, {1.f, 0.04f, 1.f}, A().metal);
  // A small card of the showcase: the previewed item's name and description, and the button that
  // tries the hat on.
  Canvas* card = UIFactory::CreateCanvas("Showcase", 6);
  auto* preview = card->gameObject()->AddComponent<ItemPreview>();
  preview->avatar = avatar;
  Image* panel = UIFactory::CreateImage("Card", card->transform(), kPanel, {330.f, 96.f}, Sprite::RoundedBox(14));
  panel->rectTransform()->SetAnchoredPosition({455.f, 300.f});
  preview->nameLabel =
      UIFactory::CreateText("Name", panel->transform(), "Showcase", 24, {300.f, 32.f}, TextAnchor::MiddleLeft, kLight);
  preview->nameLabel->rectTransform()->SetAnchoredPosition({0.f, 26.f});
  preview->descriptionLabel =
      UIFactory::CreateText("Description", panel->transform(), "A hat for the figure by the path", 16, {300.f, 26.f},
                            TextAnchor::MiddleLeft, kLight);
  preview->descriptionLabel->rectTransform()->SetAnchoredPosition({0.f, -2.f});
  GameObject* hatItem = GameObject::Create("tophat");
  auto* hat = hatItem->AddComponent<Customisation>();
  hat->id = "tophat";
  hat->storedName = "Top hat";
  hat->storedDescription = "Tall, black and very proper";
  hat->prefabPath = "hats/tophat";
  Button* tryOn = UIFactory::CreateButton("TryOn", panel->transform(), "Try on the hat", {160.f, 28.f});
  tryOn->GetComponent<RectTransform>()->SetAnchoredPosition({70.f, -32.f});
  tryOn->onClick.AddPersistentListener([preview, hat] { preview->PreviewItem(hat); }, preview);
}

}  // namespace

void FirstPersonContent::Register() {
  SurfaceDetector::RegisterResource("SurfaceDetector", BuildSurfaceCatalogue);
  TemplateRegistry::Register(kPlayer, BuildPlayer);
  TemplateRegistry::Register(kMenu, BuildMenu);
  TemplateRegistry::Register(kTouchControls, BuildTouchControls);
  TemplateRegistry::Register(kExample, BuildTouchExample);
  TemplateRegistry::Register(kAvatar, BuildAvatar);
  // The catalogue's hats, unless the items content already made them.
  if (!TemplateRegistry::Has("hats/tophat"))
    TemplateRegistry::Register("hats/tophat",
                               [](GameObject& r) { BuildHat(r, Color(0.08f, 0.08f, 0.1f, 1.f), 0.3f, 0.4f); });
  if (!TemplateRegistry::Has("hats/cap"))
    TemplateRegistry::Register("hats/cap",
                               [](GameObject& r) { BuildHat(r, Color(0.85f, 0.2f, 0.2f, 1.f), 0.1f, 0.32f); });
  if (!TemplateRegistry::Has("hats/hardhat"))
    TemplateRegistry::Register("hats/hardhat",
                               [](GameObject& r) { BuildHat(r, Color(0.98f, 0.8f, 0.1f, 1.f), 0.16f, 0.36f); });
  SceneRegistry::Register("Demo 1", 110, BuildDemo1);
  SceneRegistry::Register("Demo_11", 111, BuildDemo11);
}

void FirstPersonContent::Unregister() {
  SurfaceDetector::UnregisterResource("SurfaceDetector");
  SurfaceDetector::Unload();
  for (const char* path : {kPlayer, kMenu, kTouchControls, kExample, kAvatar}) TemplateRegistry::Unregister(path);
}

}  // namespace game
