/*
 * Builds the daily rewards UI from a JSON calendar and hands its parts to a DailyController.
 * BuildWindow parses the calendar, Month turns each calendar into a hidden grid, and Tile makes
 * one tappable day in it. Objects whose components need their fields first are created inactive,
 * filled in, and only then switched on. The controller comes last of all, once the months, popups
 * and prefab it points to exist. Missing or unreadable data still gives a working window, just
 * without days.
 */
#include "game/content/DailyContent.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/services/DailyController.h"
#include "game/services/DailyMonth.h"
#include "game/services/DailyPresent.h"
#include "game/shell/Fade.h"

namespace game {

using namespace engine;

namespace {

// The root object holds "regular", one month, and "special", an array of months. Each month lists
// its "days"; special ones also carry "start" and "end".
constexpr const char* kCalendars = "services/daily";
const Color kWindow(0.1f, 0.12f, 0.16f, 0.97f);
const Color kLight(0.95f, 0.96f, 0.98f, 1.f);
const Color kAccent(0.98f, 0.66f, 0.18f, 1.f);
const Color kTab(0.62f, 0.68f, 0.78f, 1.f);
// Seven columns take 7 * (120 + 12) = 924 units, which fits the 980 wide window; a wider tile or
// gap needs a wider window too.
constexpr float kTileW = 120.f, kTileH = 150.f, kGap = 12.f;

// Alpha is dropped: the pixels are always opaque. Channels must lie in 0..1, since the cast
// truncates, as 0.32 * 255 = 81.6 becomes 81.
std::shared_ptr<Sprite> Tinted(Color c) {
  auto t = std::make_shared<Texture2D>(4, 4);
  std::vector<Color32> px(16, Color32(uint8_t(c.r * 255), uint8_t(c.g * 255), uint8_t(c.b * 255), 255));
  t->SetPixels32(px);
  t->Apply();
  return Sprite::Create(t);
}

// The tiles' panels: an empty day, gears, an item or a map; and the gears icon.
std::vector<std::shared_ptr<Sprite>> TileSprites() {
  // Made on the first call and shared by all tiles and the prefab. The order matters: Tile takes 0
  // as the starting panel and 3 as the icon.
  static std::vector<std::shared_ptr<Sprite>> sprites = {Tinted(Color(0.32f, 0.35f, 0.42f, 1.f)),
                                                         Tinted(Color(0.36f, 0.5f, 0.62f, 1.f)),
                                                         Tinted(Color(0.62f, 0.45f, 0.72f, 1.f)), Sprite::Circle(64)};
  return sprites;
}

// Takes no pointer hits, so a tap on the text reaches the button beneath it.
Text* Label(Transform* parent, const std::string& text, int size, Vector2 box, Vector2 at) {
  Text* t = UIFactory::CreateText("Text", parent, text, size, box, TextAnchor::MiddleCenter, kLight);
  t->rectTransform()->SetAnchoredPosition(at);
  t->raycastTarget = false;
  return t;
}

Button* Action(Transform* parent, const std::string& label, Vector2 at, Vector2 size, Color color) {
  Button* b = UIFactory::CreateButton(label, parent, label, size, color);
  b->GetComponent<RectTransform>()->SetAnchoredPosition(at);
  return b;
}

// Sliced drawing keeps the rounded corners the same size whatever the window's size. The window is
// left active; callers hide it when they have filled it.
Fade* Window(Transform* parent, const std::string& name, Vector2 size, Vector2 at) {
  Image* panel = UIFactory::CreateImage(name, parent, kWindow, size, Sprite::RoundedBox(18));
  panel->type = ImageType::Sliced;
  panel->rectTransform()->SetAnchoredPosition(at);
  Fade* fade = panel->gameObject()->AddComponent<Fade>();
  fade->interactive = true;
  return fade;
}

// Carries one parsed day from Month to Tile. A day without any keys ends up as these defaults: no
// rarity, no gears, empty names.
struct TileData {
  Rarity type = Rarity::None;
  int gears = 0;
  std::string id, name;
  bool itemPrize = true;
};

// Matching is exact and case-sensitive; an unknown kind counts as an empty day.
Rarity RarityOf(const std::string& kind) {
  if (kind == "gears") return Rarity::Silver;
  if (kind == "item") return Rarity::Gold;
  if (kind == "map") return Rarity::Platinum;
  return Rarity::None;
}

// One day's tile: its panel, the prize icon with a count badge, the day label and the taken mark.
DailyPresent* Tile(Transform* month, const TileData& data, int index) {
  Image* panel = UIFactory::CreateImage("Day" + std::to_string(index + 1), month, Color::white, {kTileW, kTileH},
                                        TileSprites()[0]);
  // Columns are centred on the fourth and rows grow downwards. Index 9 is column 2, row 1: x = (2
  // - 3) * 132 = -132, y = -162.
  panel->rectTransform()->SetAnchoredPosition(
      {(float(index % 7) - 3.f) * (kTileW + kGap), float(index / 7) * -(kTileH + kGap)});
  GameObject* tile = panel->gameObject();
  // Inactive until the end, so the component starts up with its fields set rather than with
  // defaults.
  tile->SetActive(false);
  auto* present = tile->AddComponent<DailyPresent>();
  present->type = data.type;
  present->gearsCount = data.gears;
  present->id = data.id;
  present->itemName = data.name;
  present->itemPrize = data.itemPrize;
  present->rewardSprites = TileSprites();
  present->rewardPanel = panel;
  present->rewardText = Label(tile->transform(), "", 20, {kTileW, 30.f}, {0.f, 55.f});
  Image* icon = UIFactory::CreateImage("Icon", tile->transform(), Color::white, {64.f, 64.f}, TileSprites()[3]);
  icon->raycastTarget = false;
  icon->rectTransform()->SetAnchoredPosition({0.f, 0.f});
  if (data.type == Rarity::Silver) icon->SetColor(kAccent);
  // The badge and its text are reachable only through the icon's children, as no field of the tile
  // points to them; keep this nesting.
  Image* badge = UIFactory::CreateImage("Badge", icon->transform(), Color(0.f, 0.f, 0.f, 0.6f), {56.f, 26.f},
                                        Sprite::RoundedBox(8));
  badge->rectTransform()->SetAnchoredPosition({22.f, -30.f});
  Label(badge->transform(), "", 16, {56.f, 26.f}, {0.f, 0.f});
  present->rewardIcon = icon;
  Label(tile->transform(), data.type == Rarity::Silver ? "Gears" : data.name, 16, {kTileW - 8.f, 28.f}, {0.f, -52.f});
  // Created after the icon and labels so that it draws over them, and it ignores the pointer so
  // the tile underneath still gets the tap.
  Image* taken = UIFactory::CreateImage("Taken", tile->transform(), Color(0.f, 0.f, 0.f, 0.55f), {kTileW, kTileH});
  taken->raycastTarget = false;
  Label(taken->transform(), "Taken", 22, {kTileW, 40.f}, {0.f, 0.f});
  taken->gameObject()->SetActive(false);
  present->passedText = taken->gameObject();
  Button* tap = tile->AddComponent<Button>();
  // The reference is tested on each tap, so a tile that has been destroyed is not called.
  Ref<DailyPresent> self(present);
  tap->onClick.AddPersistentListener(
      [self] {
        if (self) self->OnPointerUp();
      },
      present);
  // The month is still inactive here, so this only marks the tile as on; it becomes active in the
  // scene when Month switches its own object on.
  tile->SetActive(true);
  return present;
}

DailyMonth* Month(Transform* parent, const std::string& name, const nlohmann::json& data, bool regular) {
  RectTransform* rect = UIFactory::CreateElement(name, parent, {7.f * (kTileW + kGap), 2.f * (kTileH + kGap)});
  rect->SetAnchoredPosition({0.f, 40.f});
  GameObject* object = rect->gameObject();
  object->SetActive(false);
  auto* month = object->AddComponent<DailyMonth>();
  month->isRegular = regular;
  if (!regular) {
    // Accepts exactly three integers in year, month, day order. Anything else leaves the month's
    // own default values untouched.
    auto date = [&](const char* key, int32_t& y, int32_t& m, int32_t& d) {
      const auto& v = data.value(key, nlohmann::json::array());
      if (v.is_array() && v.size() == 3 && v[0].is_number_integer() && v[1].is_number_integer() &&
          v[2].is_number_integer()) {
        y = v[0].get<int32_t>();
        m = v[1].get<int32_t>();
        d = v[2].get<int32_t>();
      }
    };
    date("start", month->startYear, month->startMonth, month->startDay);
    date("end", month->endYear, month->endMonth, month->endDay);
  }
  int index = 0;
  for (const auto& day : data.value("days", nlohmann::json::array())) {
    // A skipped entry uses up no index, so later days move up: with a null between two valid days,
    // the second becomes "Day2". Days past the limit are dropped.
    if (!day.is_object() || index >= DailyMonth::kMaxPresents) continue;
    TileData t;
    t.type = RarityOf(day.value("kind", std::string("none")));
    t.gears = day.value("gears", 0);
    t.id = day.value("id", std::string());
    // A day without a name shows its id.
    t.name = day.value("name", t.id);
    t.itemPrize = day.value("itemPrize", true);
    Tile(object->transform(), t, index++);
  }
  // Switching on once lets the month and its tiles start up with everything in place; it then
  // stays hidden until shown. This needs the window to be still active, which is why BuildWindow
  // hides it only at the end.
  object->SetActive(true);
  object->SetActive(false);
  return month;
}

}  // namespace

DailyController* DailyContent::BuildWindow(Transform* root) {
  const auto text = Resources::LoadText(kCalendars);
  nlohmann::json data = nlohmann::json::object();
  // A missing resource is passed over silently and a parse error is logged; either way data stays
  // the empty object.
  if (text) {
    try {
      data = nlohmann::json::parse(*text);
    } catch (const std::exception& e) {
      Debug::LogError(std::string("[Daily] The calendars could not be read: ") + e.what());
    }
  }
  // Valid JSON may still be an array or a number, on which value() would throw.
  if (!data.is_object()) data = nlohmann::json::object();

  Fade* window = Window(root, "Daily", {980.f, 560.f}, {0.f, -10.f});
  window->closeble = true;
  Transform* w = window->transform();
  // Beside the window, not in it: the calendars are set up at the title's start, window shut or not.
  GameObject* controllerObject = GameObject::Create("DailyController");
  // Held inactive until every field below is filled.
  controllerObject->SetActive(false);
  auto* daily = controllerObject->AddComponent<DailyController>();
  daily->fade = window;
  Label(w, "Daily rewards", 32, {600.f, 44.f}, {0.f, 240.f});
  daily->daysLeft = Label(w, "", 20, {240.f, 30.f}, {340.f, 240.f});
  // The controller lives outside the window, so the tab buttons may outlast it; hence the checked
  // reference.
  Ref<DailyController> d(daily);
  Button* regularTab = Action(w, "Every day", {-110.f, 195.f}, {200.f, 40.f}, kTab);
  regularTab->onClick.AddPersistentListener(
      [d] {
        if (d) d->ShowRegularDaily();
      },
      daily);
  Button* specialTab = Action(w, "Special", {110.f, 195.f}, {200.f, 40.f}, kTab);
  specialTab->onClick.AddPersistentListener(
      [d] {
        if (d) d->ShowSpecialDaily();
      },
      daily);
  daily->regularGO = regularTab->gameObject();
  daily->specialGO = specialTab->gameObject();
  // Without a "regular" entry this still builds a month, with no tiles, so regularDaily is set in
  // that case too.
  daily->regularDaily = Month(w, "Regular", data.value("regular", nlohmann::json::object()), true);
  for (const auto& special : data.value("special", nlohmann::json::array()))
    if (special.is_object()) daily->specialDaily.emplace_back(Month(w, "Special", special, false));
  GameObject* empty = Label(w, "Come back tomorrow for a new present", 24, {600.f, 40.f}, {0.f, 40.f})->gameObject();
  empty->SetActive(false);
  daily->emptyText = empty;
  // The raw pointer is enough here: the button is the window's own child and goes with it.
  Action(w, "Close", {0.f, -240.f}, {180.f, 48.f}, kAccent)
      ->onClick.AddPersistentListener([window] { window->Close(); }, window);

  // A child of the window, created after the months and buttons, so it covers them and shows only
  // while the window does.
  Fade* loading = Window(w, "Loading", {600.f, 200.f}, {0.f, 0.f});
  Label(loading->transform(), "Connecting…", 26, {560.f, 40.f}, {0.f, 0.f});
  loading->gameObject()->SetActive(false);
  daily->loadingFade = loading;

  // The result of a claim.
  Fade* result = Window(root, "DailyResult", {520.f, 360.f}, {0.f, 0.f});
  // This panel and the choice below hang on the root, so they can show while the main window is
  // hidden.
  daily->resultName = Label(result->transform(), "", 28, {480.f, 40.f}, {0.f, 130.f});
  daily->resultIcon = UIFactory::CreateImage("Icon", result->transform(), Color::white, {120.f, 120.f});
  daily->resultIcon->rectTransform()->SetAnchoredPosition({0.f, 30.f});
  daily->resultText = Label(result->transform(), "", 22, {480.f, 40.f}, {0.f, -60.f});
  daily->resultPreview = GameObject::Create("Preview");
  daily->resultPreview->transform()->SetParent(result->transform(), false);
  daily->resultPreview->SetActive(false);
  Action(result->transform(), "OK", {0.f, -130.f}, {160.f, 48.f}, kAccent)
      ->onClick.AddPersistentListener([result] { result->Close(); }, result);
  result->gameObject()->SetActive(false);
  daily->resultPanel = result;

  // The choice between an item and its price.
  Fade* choice = Window(root, "DailyChoice", {560.f, 360.f}, {0.f, 0.f});
  Label(choice->transform(), "Take the prize or its price?", 26, {520.f, 40.f}, {0.f, 130.f});
  daily->choiseImage = UIFactory::CreateImage("Prize", choice->transform(), Color::white, {120.f, 120.f});
  daily->choiseImage->rectTransform()->SetAnchoredPosition({0.f, 30.f});
  // Unlike "OK" and "Close", these two buttons get no listener here; the controller just receives
  // them.
  daily->choiseItem = Action(choice->transform(), "The prize", {-120.f, -110.f}, {200.f, 50.f}, kAccent);
  daily->choiseGears = Action(choice->transform(), "The gears", {120.f, -110.f}, {200.f, 50.f}, kTab);
  choice->gameObject()->SetActive(false);
  daily->choiseWindow = choice;

  // What a duplicate paying an owned item's price is made from.
  GameObject* prefabObject = GameObject::Create("DailyPrefab");
  // Never switched on here, so it stays a hidden pattern. Only its type and sprites are set; the
  // panel, icon and text fields are left as they are.
  prefabObject->SetActive(false);
  prefabObject->transform()->SetParent(w, false);
  auto* prefab = prefabObject->AddComponent<DailyPresent>();
  prefab->type = Rarity::Silver;
  prefab->rewardSprites = TileSprites();
  daily->dailyPrefab = prefab;

  // Hidden only now, after the months had their start, and before the controller gets its own.
  window->gameObject()->SetActive(false);
  controllerObject->SetActive(true);
  return daily;
}

}  // namespace game
