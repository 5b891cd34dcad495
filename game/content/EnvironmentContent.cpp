/*
 * Builds the surroundings of play in code: the grounds, the shared scene services, the graphics
 * panel and the world selection menu. Register supplies templates that the other methods name only
 * by path, so it has to run before those paths are instantiated. BuildGrounds makes one root per
 * map, and BuildGameScene adds the day cycle, sounds, music and decorations, then hangs the
 * graphics panel on the interface if there is one. Buttons are wired with listeners that hold Refs
 * and check them, so a click after its target is gone does nothing. The networked objects take
 * fixed view ids, which must not overlap.
 */
#include "game/content/EnvironmentContent.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneViews.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIFactory.h"
#include "game/construction/Root.h"
#include "game/construction/TerrainRootProxy.h"
#include "game/shell/ButtonScript.h"
#include "game/shell/DependencyInjector.h"
#include "game/shell/Fade.h"
#include "game/shell/InterfaceManager.h"
#include "game/world/AssignGroundRoot.h"
#include "game/world/AtmosphereController.h"
#include "game/world/AudioSourceManager.h"
#include "game/world/CamerasCollector.h"
#include "game/world/DayNightManager.h"
#include "game/world/Fade3D.h"
#include "game/world/GraphicsSettings.h"
#include "game/world/MapButton.h"
#include "game/world/MusicController.h"
#include "game/world/Rotate.h"
#include "game/world/SelectWorldMenu.h"
#include "game/world/Spiner.h"
#include "game/world/WorldLinks.h"
#include "game/world/csDestroyEffect.h"

namespace game {

using namespace engine;

namespace {

// Fixed scene view ids of the world's services, the same in every game scene.
constexpr int kDayNightViewId = 900;
// Must also stay clear of the ids BuildGrounds hands out, which count up from kFirstGroundViewId.
constexpr int kAudioViewId = 901;

// Opaque: a panel on top hides the panels under it.
const Color kPanel(0.16f, 0.19f, 0.25f, 1.f);
const Color kLight(0.95f, 0.96f, 0.98f, 1.f);
// Marks the main action of a window, such as Apply or Buy; the other buttons keep the factory's
// default colour.
const Color kAccent(0.98f, 0.62f, 0.18f, 1.f);

// A tune of plucked notes (semitones from A4; -100 is a rest), each `beat` seconds long.
std::shared_ptr<AudioClip> Tune(const std::string& name, const std::vector<int>& notes, float beat) {
  // Mono at 22050 samples a second. A beat of 0.3 gives 6615 samples a note, so 16 notes make
  // 105840 samples, or 4.8 seconds. A fraction is cut off: 0.25 gives 5512, not 5512.5.
  const int rate = 22050;
  const int perNote = int(beat * rate);
  std::vector<int16_t> samples(size_t(perNote) * notes.size());
  for (size_t n = 0; n < notes.size(); ++n) {
    // The samples start at zero, so skipping a rest leaves silence of the same length as a note.
    if (notes[n] == -100) continue;
    // Twelve semitones double the pitch: 0 is 440 Hz, 12 is 880 Hz and -5 is about 330 Hz.
    const double hz = 440.0 * std::pow(2.0, notes[n] / 12.0);
    for (int i = 0; i < perNote; ++i) {
      const double t = double(i) / rate;
      // The pluck: loudness falls from 1 to e^-3, about 0.05, by the end of the beat whatever its
      // length, so one note fades before the next begins.
      const double env = std::exp(-3.0 * t / beat);
      // The base tone plus a quieter octave above it. Together they cannot pass 0.75, so after the
      // factor of 9000 a sample stays within 6750 and fits in 16 bits.
      const double v = std::sin(2 * M_PI * hz * t) * 0.6 + std::sin(4 * M_PI * hz * t) * 0.15;
      samples[n * size_t(perNote) + size_t(i)] = int16_t(v * env * 9000.0);
    }
  }
  return std::make_shared<AudioClip>(name, 1, rate, std::move(samples));
}

// The colour is written to the general colour and to both named properties, so the lit and the
// glowing part agree. Each call makes a new material, so tinting one object leaves the others
// alone.
std::shared_ptr<Material> Glow(const Color& color) {
  auto m = std::make_shared<Material>(ShaderKind::Emissive);
  m->SetColor(color);
  m->SetColor("_BaseColor", color);
  m->SetColor("_EmissionColor", color);
  return m;
}

// A row of radio buttons with values 0..n-1, feeding the group on a click.
ButtonsGroup* Row(Transform* parent, const std::string& name, const std::vector<std::string>& labels, float y,
                  std::function<void(int)> onPick = {}) {
  // The row's own image is fully transparent and serves only as a holder for the group and its
  // buttons.
  GameObject* rowObject = UIFactory::CreateImage(name, parent, Color(0, 0, 0, 0), {520.f, 40.f})->gameObject();
  rowObject->GetComponent<RectTransform>()->SetAnchoredPosition({60.f, y});
  auto* group = rowObject->AddComponent<ButtonsGroup>();
  // The buttons share 400 units whatever their number, so long lists get narrower ones. A row
  // needs at least one label, or this divides by zero.
  const float width = 400.f / float(labels.size());
  for (size_t i = 0; i < labels.size(); ++i) {
    Button* b = UIFactory::CreateButton(labels[i], rowObject->transform(), labels[i], {width - 8.f, 36.f});
    // Centres each button in its slot. With four labels a slot is 100 wide and the centres are at
    // -90, 10, 110 and 210 within the row; with three they are at about -73, 60 and 193.
    b->GetComponent<RectTransform>()->SetAnchoredPosition({-200.f + width * (float(i) + 0.5f) + 60.f, 0.f});
    auto* sb = b->gameObject()->AddComponent<SettingsButton>();
    // The value is the label's place in the list, so reordering labels changes what a choice means
    // to whoever reads the group.
    sb->value = int(i);
    Ref<ButtonsGroup> g(group);
    Ref<SettingsButton> s(sb);
    b->onClick.AddPersistentListener(
        [g, s, onPick] {
          if (!g || !s) return;
          // The group hears of the click before onPick does, so the callback runs once the group
          // has handled the choice.
          g->OnButtonClicked(s.get());
          // Rows made without a callback, such as Shadows and Textures, only inform their group.
          if (onPick) onPick(s->value);
        },
        group);
  }
  // The caption hangs on the parent, not on the row, so its x of -250 is not shifted by the row's
  // offset of 60.
  Text* label = UIFactory::CreateText("Label", parent, name, 20, {140.f, 36.f}, TextAnchor::MiddleLeft, kLight);
  label->rectTransform()->SetAnchoredPosition({-250.f, y});
  return group;
}

// Needs a valid interface. With a pause window the panel becomes its sibling and not its child, so
// it does not depend on that window being shown; without one it goes directly under the interface.
GraphicsSettings* BuildGraphicsPanel(InterfaceManager* hud) {
  Transform* parent = hud->pauseFade ? hud->pauseFade->transform()->parent() : hud->transform();
  Image* img = UIFactory::CreateImage("GraphicsPanel", parent, kPanel, {700.f, 520.f}, Sprite::RoundedBox(18));
  img->type = ImageType::Sliced;
  GameObject* panel = img->gameObject();
  panel->AddComponent<CanvasGroup>();
  auto* fade = panel->AddComponent<Fade>();
  // Switched off before the settings and controls are added, so the half-built panel is not shown;
  // it appears when its Fade is opened.
  panel->SetActive(false);
  Transform* t = panel->transform();
  Text* title = UIFactory::CreateText("Title", t, "Graphics", 32, {400.f, 44.f}, TextAnchor::MiddleCenter, kLight);
  title->rectTransform()->SetAnchoredPosition({0.f, 220.f});

  auto* g = panel->AddComponent<GraphicsSettings>();
  Ref<GraphicsSettings> gr(g);
  g->postProcessing = std::make_shared<PostProcessProfile>();
  // The tests follow the order of the labels. Custom, value 3, matches none of them, so picking it
  // changes no setting here.
  g->pressets = Row(t, "Preset", {"Low", "Medium", "High", "Custom"}, 165.f, [gr](int v) {
    if (!gr) return;
    if (v == 0) gr->SetLowGraphics();
    if (v == 1) gr->SetMediumGraphics();
    if (v == 2) gr->SetHighGraphics();
  });
  // The render row applies its scale at once; a named preset leaves the scale to this row.
  g->render = Row(t, "Render", {"0.5", "0.75", "1.0"}, 115.f, [gr](int v) {
    if (gr) gr->SetRenderQuality(v);
  });
  // Both rows run from lowest to highest: Off is 0 and High is 3, 1/8 is 0 and Full is 3.
  g->shadows = Row(t, "Shadows", {"Off", "Low", "Medium", "High"}, 65.f);
  g->textures = Row(t, "Textures", {"1/8", "1/4", "1/2", "Full"}, 15.f);
  // The switches form two columns centred at -150 and 150; at 280 wide they leave 20 units between
  // them.
  auto toggle = [t](const char* name, const char* label, Vector2 at) {
    Toggle* tg = UIFactory::CreateToggle(name, t, label, {280.f, 32.f});
    tg->GetComponent<RectTransform>()->SetAnchoredPosition(at);
    return tg;
  };
  g->bloom = toggle("Bloom", "Bloom", {-150.f, -45.f});
  g->colorCorrection = toggle("ColorCorrection", "Colour correction", {150.f, -45.f});
  g->antialiasing = toggle("Antialiasing", "Antialiasing", {-150.f, -90.f});
  g->vsync = toggle("VSync", "Vertical sync", {150.f, -90.f});

  Button* apply = UIFactory::CreateButton("Apply", t, "Apply", {220.f, 50.f}, kAccent);
  apply->GetComponent<RectTransform>()->SetAnchoredPosition({-120.f, -200.f});
  Ref<Fade> f(fade);
  // Settings are applied before the panel closes. The Close button skips that step, but a preset
  // or render scale already picked has made its call by then and is not taken back.
  apply->onClick.AddPersistentListener(
      [gr, f] {
        if (gr) gr->ApplySettings();
        if (f) f->Close();
      },
      panel);
  Button* close = UIFactory::CreateButton("Close", t, "Close", {220.f, 50.f});
  close->GetComponent<RectTransform>()->SetAnchoredPosition({120.f, -200.f});
  close->onClick.AddPersistentListener(
      [f] {
        if (f) f->Close();
      },
      panel);

  // The button that opens the panel lives in the pause window. Without that window no button is
  // made, though the panel is still built and returned.
  if (Fade* pause = hud->pauseFade.get()) {
    Button* open = UIFactory::CreateButton("Graphics", pause->transform(), "Graphics", {360.f, 36.f});
    open->GetComponent<RectTransform>()->SetAnchoredPosition({0.f, -172.f});
    open->onClick.AddPersistentListener(
        [f] {
          if (f) f->Open();
        },
        pause);
  }
  return g;
}

void BuildDecorations() {
  // A turning beacon and a spinning top beside the spawn.
  GameObject* beacon = CreatePrimitive("Cube", Glow(Color(0.3f, 0.8f, 1.f, 1.f)));
  beacon->SetName("Beacon");
  beacon->transform()->SetPosition({-6.f, 1.5f, 12.f});
  beacon->transform()->SetLocalScale({0.8f, 0.8f, 0.8f});
  // Turning about two axes at different rates makes the cube tumble instead of spinning flat.
  beacon->AddComponent<Rotate>()->speed = Vector3(20.f, 45.f, 0.f);
  GameObject* top = CreatePrimitive("Cylinder", Glow(Color(1.f, 0.55f, 0.2f, 1.f)));
  top->SetName("Top");
  top->transform()->SetPosition({10.f, 0.3f, 10.f});
  top->transform()->SetLocalScale({1.2f, 0.15f, 1.2f});
  top->AddComponent<Spiner>()->spinForce = 9.f;
}

// The panel is returned still switched on, so the caller fills it and then hides it. The
// CanvasGroup is added before the Fade, so it is already there when the Fade arrives.
Fade* MenuPanel(Transform* parent, const std::string& name, Vector2 size) {
  Image* img = UIFactory::CreateImage(name, parent, kPanel, size, Sprite::RoundedBox(18));
  img->type = ImageType::Sliced;
  img->gameObject()->AddComponent<CanvasGroup>();
  auto* fade = img->gameObject()->AddComponent<Fade>();
  fade->interactive = true;
  return fade;
}

}  // namespace

// Each template is a function that fills the root it is given. The paths are repeated as plain
// strings where they are used, "ui/MapButton" in BuildWorldMenu and "world/AudioSource" in
// BuildGameScene, so rename both ends together.
void EnvironmentContent::Register() {
  // A map of the world list: picture, name and the price block of a locked map.
  TemplateRegistry::Register("ui/MapButton", [](GameObject& root) {
    // The same size as a grid cell in BuildWorldMenu; change the two together.
    root.AddComponent<RectTransform>()->SetSizeDelta({250.f, 210.f});
    Image* face = root.AddComponent<Image>();
    face->SetColor(Color(0.24f, 0.28f, 0.36f, 1.f));
    face->sprite = Sprite::RoundedBox(14);
    face->type = ImageType::Sliced;
    root.AddComponent<Button>();
    auto* mb = root.AddComponent<MapButton>();
    Image* icon = UIFactory::CreateImage("Icon", root.transform(), Color::white, {230.f, 120.f});
    icon->rectTransform()->SetAnchoredPosition({0.f, 35.f});
    // The picture ignores the pointer, so a click on it reaches the button on the root. The name,
    // gears and price texts are set the same way.
    icon->raycastTarget = false;
    mb->iconImage = icon;
    Text* name =
        UIFactory::CreateText("Name", root.transform(), "", 24, {230.f, 32.f}, TextAnchor::MiddleCenter, kLight);
    name->rectTransform()->SetAnchoredPosition({0.f, -45.f});
    name->raycastTarget = false;
    mb->mapNameText = name;
    Image* info = UIFactory::CreateImage("BuyingInfo", root.transform(), Color(0.f, 0.f, 0.f, 0.55f), {230.f, 36.f});
    info->rectTransform()->SetAnchoredPosition({0.f, -82.f});
    // The map button gets the whole price block as one object, so the icon, price and Buy button
    // can be shown or hidden together.
    mb->buyingInfo = info->gameObject();
    Image* gears = UIFactory::CreateImage("Gears", info->transform(), kAccent, {26.f, 26.f}, Sprite::Circle(32));
    gears->rectTransform()->SetAnchoredPosition({-90.f, 0.f});
    gears->raycastTarget = false;
    mb->gearsIcon = gears->gameObject();
    Text* price =
        UIFactory::CreateText("Price", info->transform(), "", 20, {120.f, 30.f}, TextAnchor::MiddleLeft, kLight);
    price->rectTransform()->SetAnchoredPosition({-10.f, 0.f});
    price->raycastTarget = false;
    mb->priceText = price;
    Button* buy = UIFactory::CreateButton("Buy", info->transform(), "Buy", {60.f, 28.f}, kAccent);
    buy->GetComponent<RectTransform>()->SetAnchoredPosition({80.f, 0.f});
    Ref<MapButton> self(mb);
    // The template cannot know which menu will show it, so the menu is looked up at the click. If
    // there is none, the click does nothing.
    buy->onClick.AddPersistentListener(
        [self] {
          if (!self) return;
          if (SelectWorldMenu* menu = FindObjectOfType<SelectWorldMenu>()) menu->OpenBuyingWindow(self.get());
        },
        mb);
  });
  TemplateRegistry::Register("world/AudioSource", [](GameObject& root) {
    auto* source = root.AddComponent<AudioSource>();
    // Silent until it is told to play, since the template carries no clip. A spatial blend of 1
    // makes the sound fully positional.
    source->playOnAwake = false;
    source->spatialBlend = 1.f;
  });
  // A glowing flash that brightens, fades and is gone after a second.
  TemplateRegistry::Register("fx/flash", [](GameObject& root) {
    // The sphere is a child while the Fade3D sits on the root, so the fade is handed the child's
    // renderer explicitly.
    GameObject* ball = CreatePrimitive("Sphere", Glow(Color(1.f, 0.8f, 0.4f, 1.f)));
    ball->transform()->SetParent(root.transform());
    auto* fade = root.AddComponent<Fade3D>();
    fade->renderer = ball->GetComponent<MeshRenderer>();
  });
  // A blast of sparks whose light rises and falls over the sparks' lifetime.
  TemplateRegistry::Register("fx/blast", [](GameObject& root) {
    auto* sparks = root.AddComponent<ParticleSystem>();
    sparks->main.loop = false;
    // Sparks are emitted for 0.3 seconds and live up to 1.5, so the last can still be in the air
    // 1.8 seconds after the start.
    sparks->main.duration = 0.3f;
    sparks->main.startLifetime = MinMax(0.6f, 1.5f);
    sparks->main.startSpeed = MinMax(2.f, 6.f);
    sparks->main.startSize = MinMax(0.1f, 0.3f);
    sparks->main.startColor = MinMaxColor(Color(1.f, 0.7f, 0.2f, 1.f), Color(1.f, 0.3f, 0.1f, 1.f));
    GameObject* lamp = GameObject::Create("Light");
    lamp->transform()->SetParent(root.transform());
    auto* light = lamp->AddComponent<Light>();
    light->type = LightType::Point;
    light->color = Color(1.f, 0.6f, 0.3f, 1.f);
    light->intensity = 3.f;
    light->range = 8.f;
    root.AddComponent<csDestroyEffect>();
  });
}

// Builds one root per table row. None is given a position of its own, so the grounds lie over each
// other at the same place.
void EnvironmentContent::BuildGrounds() {
  const struct {
    const char* id;
    Color ground, fog;
    float density;
  } maps[] = {{"island", Color(0.45f, 0.6f, 0.4f), Color(0.70f, 0.80f, 0.90f), 0.6f},
              {"superflat", Color(0.78f, 0.74f, 0.58f), Color(0.86f, 0.84f, 0.78f), 0.3f},
              {"forest", Color(0.26f, 0.42f, 0.24f), Color(0.62f, 0.72f, 0.66f), 1.2f}};
  // Ids follow the table's order: island gets kFirstGroundViewId, superflat the next and forest
  // the one after. Add new maps at the end, since inserting one shifts the ids after it and a part
  // would then name the wrong ground.
  int viewId = kFirstGroundViewId;
  for (const auto& m : maps) {
    GameObject* root = GameObject::Create(m.id);
    root->SetTag("Terrain");
    // In a room a part built on the ground names this Root by its view, so the others' copies
    // join their own ground's grid too (and the backups hold what was built on the ground).
    auto* view = root->AddComponent<NetworkView>();
    // The view only lends the ground an id that peers can name; it sends no state of its own.
    view->synchronization = ViewSynchronization::Off;
    SceneViews::Register(viewId++, view);
    // Parts built on the ground join this Root, which has no body, so they stay put.
    root->AddComponent<Root>();
    root->AddComponent<AssignGroundRoot>();
    // Each map carries its own sun as a child, so the light goes on and off with its ground.
    GameObject* sunObject = GameObject::Create("Sun");
    sunObject->transform()->SetParent(root->transform(), false);
    sunObject->transform()->SetEulerAngles({50, -30, 0});
    auto* sun = sunObject->AddComponent<Light>();
    sun->intensity = 1.1f;
    sun->shadows = LightShadows::Soft;
    auto material = std::make_shared<Material>();
    material->SetColor(m.ground);
    GameObject* plane = CreatePrimitive("Cube", material);
    plane->SetName("Ground");
    plane->SetTag("Terrain");
    plane->transform()->SetParent(root->transform(), false);
    // The cube is one unit thick and centred at -0.5, so the ground's surface lies at y = 0.
    plane->transform()->SetLocalPosition({0, -0.5f, 0});
    plane->transform()->SetLocalScale({200, 1, 200});
    // The collider's size is in local units, so the scale above stretches it to 200 by 1 by 200,
    // the same as the visible slab.
    plane->AddComponent<BoxCollider>()->SetSize(Vector3::one);
    // The collider sits on this child but the Root on its parent; the proxy holds the link, so
    // code that hits the slab can find where to attach parts.
    plane->AddComponent<TerrainRootProxy>()->Root = root;
    // The air of the map: a haze over a sky of the same colour; the chosen ground switches it on.
    GameObject* air = GameObject::Create("Atmosphere");
    // Off before the controller is added, so building all the maps does not set several hazes
    // against each other.
    air->SetActive(false);
    air->transform()->SetParent(root->transform(), false);
    auto* atmosphere = air->AddComponent<AtmosphereController>();
    // Fog colour and density differ by map, from 0.3 on superflat to 1.2 in the forest; the
    // ambient and night light below are the same for all of them.
    atmosphere->fogColor = m.fog;
    atmosphere->ambientColor = Color(0.52f, 0.56f, 0.62f, 1.f);
    atmosphere->dynamicAmbient = true;
    atmosphere->nightLight = 0.18f;
    atmosphere->SetDensity(m.density);
  }
}

// Call this after the main camera exists, or the collector starts empty. The interface may be
// null, in which case no graphics panel is built.
void EnvironmentContent::BuildGameScene(InterfaceManager* hud) {
  GameObject* collectorObject = GameObject::Create("CamerasCollector");
  auto* collector = collectorObject->AddComponent<CamerasCollector>();
  if (Camera* main = Camera::main()) collector->Add(main);

  GameObject* cycleObject = GameObject::Create("DayNightManager");
  auto* view = cycleObject->AddComponent<NetworkView>();
  // As with the grounds, the view is only an address: its fixed id lets the same service be found
  // in every copy of the scene without being spawned over the network.
  view->synchronization = ViewSynchronization::Off;
  SceneViews::Register(kDayNightViewId, view);
  auto* cycle = cycleObject->AddComponent<DayNightManager>();
  cycle->rotationSpeed = 1.f;
  cycle->time = 40.f;
  GameObject* audioObject = GameObject::Create("AudioSourceManager");
  auto* audioView = audioObject->AddComponent<NetworkView>();
  audioView->synchronization = ViewSynchronization::Off;
  SceneViews::Register(kAudioViewId, audioView);
  auto* sounds = audioObject->AddComponent<AudioSourceManager>();
  sounds->audioSourcePrefab = Template{"world/AudioSource"};
  // A sound is named across the room by its place in this list: explosion is 0 and pop is 1. Add
  // new ones at the end, and keep the list alike on all sides.
  sounds->sounds = {AudioClip::Noise("explosion", 1.2f, 7), AudioClip::Tone("pop", 180.f, 0.3f)};

  GameObject* musicObject = GameObject::Create("Music");
  auto* source = musicObject->AddComponent<AudioSource>();
  // Starting the music is left to the MusicController, which gets this source and the tunes below.
  source->playOnAwake = false;
  source->SetVolume(0.4f);
  auto* music = musicObject->AddComponent<MusicController>();
  music->Source = source;
  // Sixteen steps each, with a rest after every seven notes that splits the tune into two phrases.
  // At 0.3 a step the first lasts 4.8 seconds, and at 0.25 the second about 4.
  music->Music = {Tune("meadow", {0, 4, 7, 12, 7, 4, 0, -100, 2, 5, 9, 14, 9, 5, 2, -100}, 0.3f),
                  Tune("workshop", {-5, -1, 2, 7, 2, -1, -5, -100, -3, 0, 4, 9, 4, 0, -3, -100}, 0.25f)};

  BuildDecorations();
  // The panel builder uses the interface without checking it, so the check has to be made here.
  if (hud) hud->graphicsSettings = BuildGraphicsPanel(hud);
}

// Builds the map list and the purchase window as siblings under the given root, both hidden, and
// returns the menu that links them. The purchase window is made second, so it is drawn over the
// list.
SelectWorldMenu* EnvironmentContent::BuildWorldMenu(Transform* root) {
  Fade* listFade = MenuPanel(root, "SelectWorld", {900.f, 560.f});
  listFade->closeble = true;
  GameObject* listObject = listFade->gameObject();
  Text* title = UIFactory::CreateText("Title", listObject->transform(), "Choose a world", 34, {600.f, 50.f},
                                      TextAnchor::MiddleCenter, kLight);
  title->rectTransform()->SetAnchoredPosition({0.f, 235.f});
  RectTransform* list = UIFactory::CreateElement("Maps", listObject->transform(), {820.f, 430.f});
  list->SetAnchoredPosition({0.f, -10.f});
  auto* grid = list->gameObject()->AddComponent<GridLayoutGroup>();
  // Three cells and two gaps take 3 * 250 + 2 * 20 = 790 of the 820 available, so a row holds
  // three maps; a fourth would need 1060.
  grid->cellSize = {250.f, 210.f};
  grid->spacing = {20.f, 16.f};

  Fade* buying = MenuPanel(root, "BuyingWindow", {520.f, 360.f});
  GameObject* buyingObject = buying->gameObject();
  Image* icon = UIFactory::CreateImage("Icon", buyingObject->transform(), Color::white, {300.f, 150.f});
  icon->rectTransform()->SetAnchoredPosition({0.f, 75.f});
  // The name and price stay empty here; the menu receives both texts below, so one window can
  // serve every map.
  Text* mapName = UIFactory::CreateText("MapName", buyingObject->transform(), "", 28, {460.f, 40.f},
                                        TextAnchor::MiddleCenter, kLight);
  mapName->rectTransform()->SetAnchoredPosition({0.f, -25.f});
  Text* price = UIFactory::CreateText("Price", buyingObject->transform(), "", 22, {460.f, 36.f},
                                      TextAnchor::MiddleCenter, kLight);
  price->rectTransform()->SetAnchoredPosition({0.f, -70.f});
  // Confirm gets no listener here, unlike Cancel and Back; the button itself is handed to the menu
  // as buyingConfirm.
  Button* confirm = UIFactory::CreateButton("Confirm", buyingObject->transform(), "Buy", {200.f, 50.f}, kAccent);
  confirm->GetComponent<RectTransform>()->SetAnchoredPosition({-110.f, -130.f});
  Button* cancel = UIFactory::CreateButton("Cancel", buyingObject->transform(), "Cancel", {200.f, 50.f});
  cancel->GetComponent<RectTransform>()->SetAnchoredPosition({110.f, -130.f});
  buyingObject->SetActive(false);

  Button* back = UIFactory::CreateButton("Back", listObject->transform(), "Back", {200.f, 44.f});
  back->GetComponent<RectTransform>()->SetAnchoredPosition({0.f, -252.f});

  // The list is switched off before the menu is added, so the menu cannot be shown while the
  // fields below are still empty.
  listObject->SetActive(false);
  auto* menu = listObject->AddComponent<SelectWorldMenu>();
  menu->buyingWindow = buying;
  menu->mapNameText = mapName;
  menu->mapPriceText = price;
  menu->buyingConfirm = confirm;
  menu->mapIcon = icon;
  menu->mapPrefab = Template{"ui/MapButton"};
  // The container with the grid, not the panel, so map buttons placed under it are laid out
  // automatically and stay apart from the title and the Back button.
  menu->mapsList = list->transform();
  Ref<SelectWorldMenu> m(menu);
  cancel->onClick.AddPersistentListener(
      [m] {
        if (m) m->OnBuyCancel();
      },
      menu);
  back->onClick.AddPersistentListener(
      [m] {
        if (m) m->OnBackClicked();
      },
      menu);
  return menu;
}

}  // namespace game
