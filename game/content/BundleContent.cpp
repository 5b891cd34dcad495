#include "game/content/BundleContent.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/platform/Files.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/web/BundleBuilder.h"
#include "game/multiplayer/OnlineLinks.h"
#include "game/shell/Fade.h"
#include "game/shell/Loading.h"
#include "game/shell/WarningWindow.h"
#include "game/world/AssetBundlesManager.h"
#include "game/world/AssetsLoadingWindow.h"
#include "game/world/LoadFromAssetBundle.h"
#include "game/world/MapsManager.h"

namespace game {

using namespace engine;

namespace {

constexpr const char* kSettings = "world/content";
// The last resort, used when the caller, configuredUrl and the settings text all give no address.
constexpr const char* kDefaultUrl = "http://127.0.0.1:8090/content/forest";
const Color kPanel(0.1f, 0.12f, 0.16f, 1.f);
const Color kLight(0.92f, 0.94f, 0.97f, 1.f);
const Color kAccent(0.98f, 0.66f, 0.18f, 1.f);

// A soft noise texture made in code: the same seed always gives the same picture.
std::shared_ptr<Texture2D> NoiseTexture(Color base, Color spot, int size, unsigned seed) {
  auto t = std::make_shared<Texture2D>(size, size);
  unsigned state = seed;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // A linear congruential step; the unsigned value is meant to wrap at 32 bits. The state runs
      // on through all pixels, so changing the size or the loop order changes the picture for the
      // same seed.
      state = state * 1664525u + 1013904223u;
      // Takes bits 8 to 15, because the lowest bits of such a generator repeat after very few
      // steps.
      const float n = float((state >> 8) & 0xFF) / 255.f;
      const float wave = 0.5f + 0.5f * std::sin(float(x) * 0.4f + float(y) * 0.25f);
      // The weights add up to 1, so k stays between 0 and 1. With n = 0 at the crest of a wave it
      // is 0.45, a little nearer to base than to spot.
      const float k = std::clamp(0.55f * n + 0.45f * wave, 0.f, 1.f);
      t->SetPixel(x, y, Color::Lerp(base, spot, k));
    }
  t->Apply();
  return t;
}

// A pine: a trunk and three stacked cones, one mesh.
std::shared_ptr<Mesh> PineMesh() {
  auto mesh = std::make_shared<Mesh>();
  auto cone = [&](float y0, float height, float radius, int segments) {
    // The index of the apex is read before it is pushed, so each cone's triangles point at its own
    // vertices although all four share one mesh.
    const unsigned apex = unsigned(mesh->vertices.size());
    mesh->vertices.push_back({0.f, y0 + height, 0.f});
    mesh->uv.push_back({0.5f, 1.f});
    // Runs one step past the last segment: the final vertex repeats the first position with u = 1
    // instead of 0, so the texture does not run backwards across the seam. A cone of 12 segments
    // thus has 14 vertices with its apex.
    for (int i = 0; i <= segments; ++i) {
      const float a = float(i) / float(segments) * 6.2831853f;
      mesh->vertices.push_back({radius * std::cos(a), y0, radius * std::sin(a)});
      mesh->uv.push_back({float(i) / float(segments), 0.f});
    }
    for (int i = 0; i < segments; ++i) {
      // The later ring vertex comes before the earlier one, which makes the face normal point
      // outward and up. Swapping them would turn the cone inside out. The base gets no triangles
      // and stays open.
      mesh->triangles.push_back(apex);
      mesh->triangles.push_back(apex + 2 + unsigned(i));
      mesh->triangles.push_back(apex + 1 + unsigned(i));
    }
  };
  cone(0.f, 1.6f, 0.25f, 8);
  // Each cone starts below the tip of the one before, 1.2 against 1.6 for the trunk, so no gap
  // shows between them. The last ends at 3.5 + 1.5 = 5, the height of the collider in the
  // forest/tree template.
  cone(1.2f, 2.0f, 1.6f, 12);
  cone(2.4f, 1.8f, 1.2f, 12);
  cone(3.5f, 1.5f, 0.8f, 12);
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}

// A boulder: a squashed, dented sphere.
std::shared_ptr<Mesh> BoulderMesh() {
  // Works on a copy, so the sphere that CreateSphere returned is not changed.
  auto mesh = std::make_shared<Mesh>(*Mesh::CreateSphere(1.f, 14, 9));
  for (size_t i = 0; i < mesh->vertices.size(); ++i) {
    Vector3& v = mesh->vertices[i];
    // Lies between 0.7 and 1 and depends on position alone, so vertices that share a place on the
    // sphere's seam move together and no crack opens.
    const float dent = 0.85f + 0.15f * std::sin(v.x * 5.f + v.z * 3.f);
    // Everything below -0.3 is raised to it and then scaled to -0.24, which gives the boulder a
    // flat underside; the top comes down from 1 to 0.8.
    v = Vector3(v.x * 1.3f * dent, std::max(v.y, -0.3f) * 0.8f, v.z * dent);
  }
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}

std::shared_ptr<Material> NewMaterial(const std::string& name, Color color) {
  auto m = std::make_shared<Material>();
  m->SetName(name);
  m->SetColor(color);
  return m;
}

Text* Label(Transform* parent, const std::string& text, int size, Vector2 box, Vector2 at) {
  Text* t = UIFactory::CreateText("Text", parent, text, size, box, TextAnchor::MiddleCenter, kLight);
  t->rectTransform()->SetAnchoredPosition(at);
  return t;
}

Fade* Window(Transform* parent, const std::string& name, Vector2 size) {
  Image* panel = UIFactory::CreateImage(name, parent, kPanel, size, Sprite::RoundedBox(16));
  panel->type = ImageType::Sliced;
  Fade* fade = panel->gameObject()->AddComponent<Fade>();
  fade->interactive = true;
  return fade;
}

Button* WindowButton(Transform* parent, const std::string& label, Vector2 at) {
  Button* b = UIFactory::CreateButton("Button", parent, label, {200.f, 50.f});
  b->GetComponent<RectTransform>()->SetAnchoredPosition(at);
  if (Image* img = b->GetComponent<Image>()) img->SetColor(kAccent);
  return b;
}

void BuildWindows() {
  Canvas* canvas = UIFactory::CreateCanvas("ContentCanvas", 160);
  // The windows outlive the title scene, so a download can still report after another scene has
  // loaded.
  Object::DontDestroyOnLoad(canvas->gameObject());
  Transform* root = canvas->transform();

  // The download window: a line of text over a bar. The window switches itself off when made,
  // so it is added last.
  Fade* fade = Window(root, "AssetsLoadingWindow", {560.f, 220.f});
  Transform* panel = fade->transform();
  Label(panel, "Downloading content", 28, {520.f, 40.f}, {0.f, 70.f});
  Text* status = Label(panel, "", 24, {520.f, 36.f}, {0.f, 20.f});
  Image* barBack = UIFactory::CreateImage("Bar", panel, Color(0.2f, 0.22f, 0.27f, 1.f), {460.f, 22.f});
  barBack->rectTransform()->SetAnchoredPosition({0.f, -25.f});
  Image* fill = UIFactory::CreateImage("Fill", barBack->transform(), kAccent, {460.f, 22.f});
  // With pivot and anchors on the left middle, a change of width moves only the right edge, so the
  // bar fills from left to right.
  fill->rectTransform()->SetPivot({0.f, 0.5f});
  fill->rectTransform()->SetAnchorMin({0.f, 0.5f});
  fill->rectTransform()->SetAnchorMax({0.f, 0.5f});
  fill->rectTransform()->SetAnchoredPosition({0.f, 0.f});
  auto* bar = barBack->gameObject()->AddComponent<BarScript>();
  bar->barRect = barBack->rectTransform();
  bar->fillRect = fill->rectTransform();
  Button* close = WindowButton(panel, "Close", {0.f, -75.f});
  close->onClick.AddPersistentListener([fade] { fade->Close(); }, fade);
  // Hidden at first, but handed to the window below, which can bring it out when the player may
  // leave.
  close->gameObject()->SetActive(false);
  auto* window = fade->gameObject()->AddComponent<AssetsLoadingWindow>();
  window->loadingFade = fade;
  window->loadingText = status;
  window->loading = bar;
  window->closeButton = close;

  // Warnings about the download, with one button whose action the manager sets.
  Fade* warningFade = Window(root, "WarningWindow", {620.f, 240.f});
  auto* warning = warningFade->gameObject()->AddComponent<WarningWindow>();
  warning->warningWindow = warningFade;
  warning->warningText = Label(warningFade->transform(), "", 24, {580.f, 120.f}, {0.f, 35.f});
  Button* cont = WindowButton(warningFade->transform(), "Continue", {0.f, -75.f});
  cont->onClick.AddPersistentListener([warningFade] { warningFade->Close(); }, warningFade);
  warning->warningContinueButton = cont;
}

struct ContentSettings {
  std::string url = kDefaultUrl;
  uint32_t version = 0;
};

// Falls back to the defaults piece by piece: without the text, or when it does not parse, both
// stay; a key that is absent or of the wrong type leaves only its own value unchanged. Errors are
// logged and never reach the caller.
ContentSettings ReadSettings() {
  ContentSettings settings;
  const auto text = Resources::LoadText(kSettings);
  if (!text) return settings;
  try {
    const auto json = nlohmann::json::parse(*text);
    if (json.contains("url") && json["url"].is_string()) {
      const std::string url = json["url"].get<std::string>();
      if (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0)
        settings.url = url;
      else
        Debug::LogWarning("[AssetBundle] The content address must be an http(s) address: " + url);
    }
    // Takes whole numbers from zero up; -1, 1.5 or a quoted 3 leaves the version at 0.
    if (json.contains("version") && json["version"].is_number_unsigned())
      settings.version = json["version"].get<uint32_t>();
  } catch (const std::exception& e) {
    Debug::LogWarning(std::string("[AssetBundle] The content settings could not be read: ") + e.what());
  }
  return settings;
}

}  // namespace

void BundleContent::BuildForestProps() {
  MapsManager* maps = MapsManager::Instance.get();
  // Does nothing on other maps, or when no map has been chosen. The tests go from left to right,
  // so id is read only once a current map is known to exist.
  if (!maps || !maps->currentMap || maps->currentMap->id != "forest") return;
  if (GameObject* ground = GameObject::Find("Ground"))
    if (MeshRenderer* r = ground->GetComponent<MeshRenderer>()) r->SetSharedMaterial(BundleContent::GroundMaterial());
  // Trees: stand-in cubes until the bundle's pine mesh arrives.
  const Vector3 trees[] = {{-14, 0, 18}, {-9, 0, 24}, {12, 0, 22}, {18, 0, 12}, {-20, 0, 6}, {4, 0, 30}};
  for (const Vector3& at : trees) {
    GameObject* tree = GameObject::Create("Tree");
    tree->transform()->SetPosition(at);
    auto* filter = tree->AddComponent<MeshFilter>();
    filter->SetSharedMesh(Mesh::Primitive("Cube"));
    tree->AddComponent<MeshRenderer>()->SetSharedMaterial(BundleContent::BarkMaterial());
    // Gets no mesh here; it is passed to the loader together with the filter, so the drawn shape
    // and the solid one can be replaced as a pair.
    auto* collider = tree->AddComponent<MeshCollider>();
    auto* loader = tree->AddComponent<LoadMeshFromAssetBundle>();
    loader->name = "pineTree";
    loader->meshFilter = filter;
    loader->meshCollider = collider;
  }
  // Boulders: placeholders that the bundle's template replaces.
  const Vector3 rocks[] = {{-6, 0.4f, 16}, {9, 0.4f, 17}};
  for (const Vector3& at : rocks) {
    GameObject* rock = GameObject::Create("RockPlaceholder");
    // Off while the loader is added and named, so that whatever it does when it becomes active
    // already sees mossRock as its name.
    rock->SetActive(false);
    rock->transform()->SetPosition(at);
    rock->AddComponent<LoadPrefabFromAssetBundle>()->name = "mossRock";
    rock->SetActive(true);
  }
}

// Made on the first call and the same object ever after. The texture list in BuildTitleObjects and
// the ground both have to hold this one, or the downloaded texture would not show.
std::shared_ptr<Material> BundleContent::GroundMaterial() {
  static auto m = NewMaterial("ForestGround", Color(0.55f, 0.7f, 0.5f, 1.f));
  return m;
}

std::shared_ptr<Material> BundleContent::BarkMaterial() {
  static auto m = NewMaterial("Bark", Color(0.5f, 0.75f, 0.5f, 1.f));
  return m;
}

std::shared_ptr<Material> BundleContent::RockMaterial() {
  static auto m = NewMaterial("Rock", Color(0.85f, 0.85f, 0.85f, 1.f));
  return m;
}

// Returns at once if a manager exists, so coming back to the title makes no second set of windows;
// a different url passed then has no effect.
void BundleContent::BuildTitleObjects(const std::string& url) {
  if (AssetBundlesManager::Instance) return;
  BuildWindows();
  const ContentSettings settings = ReadSettings();
  GameObject* object = GameObject::Create("AssetBundlesManager");
  object->SetActive(false);
  auto* manager = object->AddComponent<AssetBundlesManager>();
  // The caller's address wins, then configuredUrl, then the settings. The version comes from the
  // settings whichever address is used.
  manager->url = !url.empty()                                  ? url
                 : !AssetBundlesManager::configuredUrl.empty() ? AssetBundlesManager::configuredUrl
                                                               : settings.url;
  manager->version = settings.version;
  auto* fill = object->AddComponent<LoadFromAssetBundle>();
  // The texture names on the right have to match those that BuildForestBundle passes to
  // AddTexture.
  fill->materialsAndTexutures = {
      {"", GroundMaterial(), {{"_MainTex", "forestGround"}}},
      {"", BarkMaterial(), {{"_MainTex", "pineBark"}}},
      {"", RockMaterial(), {{"_MainTex", "moss"}}},
  };
  fill->UpdateNames();
  // Switched on only now, with address, version and texture list in place, so both components
  // become active fully set up.
  object->SetActive(true);
}

// Writes the bundle as forest inside the folder, which is made if needed. The error text is
// optional and is set only on failure. The fixed seeds 7, 11 and 13 give the same pictures on each
// run.
bool BundleContent::BuildForestBundle(const std::string& folder, std::string* error) {
  if (!Files::IsFolder(folder) && !Files::CreateFolder(folder)) {
    if (error) *error = "cannot make the folder " + folder;
    return false;
  }
  BundleBuilder builder;
  builder.AddTexture("forestGround",
                     NoiseTexture(Color(0.28f, 0.42f, 0.2f), Color(0.42f, 0.36f, 0.22f), 64, 7)->EncodeToPNG());
  builder.AddTexture("pineBark",
                     NoiseTexture(Color(0.12f, 0.32f, 0.14f), Color(0.2f, 0.45f, 0.2f), 32, 11)->EncodeToPNG());
  builder.AddTexture("moss",
                     NoiseTexture(Color(0.45f, 0.45f, 0.42f), Color(0.3f, 0.45f, 0.25f), 32, 13)->EncodeToPNG());
  builder.AddMesh("pineTreeMesh", *PineMesh());
  builder.AddMesh("mossRockMesh", *BoulderMesh());
  // Joins an entry name that the loaders ask for, a template key from RegisterBundleContent and a
  // mesh added above; a change to one of the three has to be made at its other end too.
  builder.AddTemplate("pineTree", "forest/tree", "pineTreeMesh");
  builder.AddTemplate("mossRock", "forest/rock", "mossRockMesh");
  const auto result = builder.Build(folder + "/forest");
  if (!result.ok && error) *error = result.error;
  return result.ok;
}

void RegisterBundleContent() {
  // The bundle's templates name these: what a copy is made of, the bundle's mesh put on it.
  TemplateRegistry::Register("forest/tree", [](GameObject& root) {
    root.AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive("Cube"));
    root.AddComponent<MeshRenderer>()->SetSharedMaterial(BundleContent::BarkMaterial());
    // A plain box instead of the mesh: as high as the pine at 5, but only 1.2 wide where the
    // lowest branches reach 3.2 across, so things can pass under their tips.
    root.AddComponent<BoxCollider>()->SetSize({1.2f, 5.f, 1.2f});
  });
  TemplateRegistry::Register("forest/rock", [](GameObject& root) {
    root.AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive("Sphere"));
    root.AddComponent<MeshRenderer>()->SetSharedMaterial(BundleContent::RockMaterial());
    root.AddComponent<BoxCollider>()->SetSize({2.4f, 1.4f, 1.8f});
  });
}

}  // namespace game
