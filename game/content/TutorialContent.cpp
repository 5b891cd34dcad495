#include "game/content/TutorialContent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Localization.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/items/InventoryPopup.h"
#include "game/items/QuickAccessPanel.h"
#include "game/services/HighlightOnEnable.h"
#include "game/services/Tutorial.h"
#include "game/shell/Fade.h"
#include "game/shell/InterfaceManager.h"

namespace game {

using namespace engine;
using Brassmoth::Interface::InterfaceManager;

namespace {

const Color kPanel(0.08f, 0.1f, 0.14f, 0.88f);
const Color kLight(0.95f, 0.96f, 0.98f, 1.f);

// A banner with one line of text, opened and closed with a fade.
Text* Banner(Transform* parent, const std::string& name, Vector2 at, Color back, Fade** fade) {
  Image* panel = UIFactory::CreateImage(name, parent, back, {720.f, 64.f}, Sprite::RoundedBox(16));
  panel->type = ImageType::Sliced;
  panel->rectTransform()->SetAnchorMin({0.5f, 1.f});
  panel->rectTransform()->SetAnchorMax({0.5f, 1.f});
  panel->rectTransform()->SetAnchoredPosition(at);
  panel->raycastTarget = false;
  *fade = panel->gameObject()->AddComponent<Fade>();
  Text* text =
      UIFactory::CreateText("Text", panel->transform(), "", 26, {690.f, 56.f}, TextAnchor::MiddleCenter, kLight);
  text->raycastTarget = false;
  panel->gameObject()->SetActive(false);
  return text;
}

GameObject* Of(Component* c) { return c ? c->gameObject() : nullptr; }

// Controls the tutorial makes pulse carry a highlight.
GameObject* Highlighted(GameObject* control) {
  if (control && !control->GetComponent<HighlightOnEnable>()) control->AddComponent<HighlightOnEnable>();
  return control;
}

Substep Task(const std::string& key, std::vector<std::string> tasks) {
  Substep s;
  s.task = key;
  s.tasks = std::move(tasks);
  s.onCompleteReplic = "/r";
  return s;
}

std::vector<std::string> Times(const std::string& name, int n) { return std::vector<std::string>(size_t(n), name); }

// Move and look; place and delete a block; in the second world wire a button to a lamp, build and
// drive a machine; the shop.
std::vector<game::Step> TutorialSteps() {
  using S = TutorialElementState;
  std::vector<game::Step> steps;

  game::Step basics{"Basics", "", {}, {}};
  Substep move = Task("Tutorial.Move", Times("Move", 40));
  move.respawn = true;
  move.pos = Vector3(0.f, 1.f, 0.f);
  move.size = Vector3(40.f, 20.f, 40.f);
  move.sprint = S::Active;
  basics.substeps.push_back(move);
  Substep look = Task("Tutorial.Look", Times("Look", 10));
  look.sprint = S::Legasy;
  basics.substeps.push_back(look);
  Substep jump = Task("Tutorial.Jump", {"Jump"});
  jump.jump = S::Active;
  basics.substeps.push_back(jump);
  steps.push_back(basics);

  game::Step build{"Build", "", {}, {}};
  Substep select = Task("Tutorial.Select", {"Select_block"});
  select.hotbar = S::Active;
  // The block waits in the second slot, so filling the bar does not pick it for the player.
  select.hotbarSlot = 0;
  select.hotbarItems = {"", "block", ""};
  build.substeps.push_back(select);
  Substep place = Task("Tutorial.Place", Times("Build", 3));
  place.hotbar = S::Legasy;
  place.jump = S::Legasy;
  place.hotbarSlot = 1;
  build.substeps.push_back(place);
  Substep remove = Task("Tutorial.Delete", {"Delete"});
  remove.hotbar = S::Legasy;
  remove.jump = S::Legasy;
  remove.delete_ = S::Active;
  remove.delayOnComplete = 1.f;
  build.substeps.push_back(remove);
  steps.push_back(build);

  game::Step wire{"Wire", "tutorial_wire", {}, {}};
  Substep parts = Task("Tutorial.PlaceParts", {"Build", "Build"});
  parts.hotbar = S::Active;
  parts.delete_ = S::Legasy;
  parts.hotbarItems = {"", "block", "tool.connector", "button", "flashlight"};
  parts.hotbarSlot = 3;
  parts.respawn = true;
  parts.pos = Vector3(0.f, 1.f, -4.f);
  wire.substeps.push_back(parts);
  Substep connect = Task("Tutorial.Connect", {"Connect"});
  connect.hotbar = S::Legasy;
  connect.delete_ = S::Legasy;
  connect.hotbarSlot = 2;
  wire.substeps.push_back(connect);
  Substep press = Task("Tutorial.Press", {"TurnOn"});
  press.hotbar = S::Legasy;
  press.delete_ = S::Legasy;
  wire.substeps.push_back(press);
  steps.push_back(wire);

  // The core of the game, in the same world: a wheel on a bearing, an engine wired to it, the
  // machine freed from the ground, then a seat to drive it from.
  game::Step drive{"Drive", "", {}, {}};
  auto core = [&](const std::string& key, std::vector<std::string> tasks, int slot) {
    Substep s = Task(key, std::move(tasks));
    s.hotbar = S::Legasy;
    s.delete_ = S::Legasy;
    s.hotbarSlot = slot;
    drive.substeps.push_back(s);
    return &drive.substeps.back();
  };
  Substep* bearing = core("Tutorial.Bearing", {"Build", "Build"}, 1);
  bearing->hotbar = S::Active;
  bearing->hotbarItems = {"", "block", "tool.connector", "bearing", "wheel", "engine", "driverseat", "tool.controller"};
  core("Tutorial.Wheel", {"Build"}, 4);
  core("Tutorial.Engine", {"Build", "Build"}, 5);
  core("Tutorial.WireEngine", {"Connect_Engine", "Connect_bearing"}, 2);
  core("Tutorial.WireSeat", {"Connect_DriverSeat", "Connect_Engine"}, 2);
  core("Tutorial.Lift", {"ControllerPick", "ControllerDrop"}, 7);
  core("Tutorial.Sit", {"SitDown"}, 0)->sitdown = S::Active;
  core("Tutorial.Drive", {"StandUp"}, -1);
  steps.push_back(drive);

  // The last task opens the shop, where the rest of the parts are.
  game::Step shop{"Shop", "", {}, {}};
  Substep open = Task("Tutorial.Shop", {"OpenShop"});
  open.inventory = S::Active;
  open.shop = S::Active;
  open.hotbar = S::Legasy;
  open.delete_ = S::Legasy;
  // A praise other than "/r" is shown as it stands, so it is looked up here.
  open.onCompleteReplic = Localization::Get("Tutorial.Done");
  // Long enough to read the last praise before the title comes back.
  open.delayOnComplete = 2.f;
  shop.substeps.push_back(open);
  steps.push_back(shop);
  return steps;
}

}  // namespace

void TutorialContent::BuildGameScene(InterfaceManager* hud) {
  if (!hud) return;
  GameObject* object = GameObject::Create("Tutorial");
  // Fields are set before Awake reads the preference and prepares the HUD.
  object->SetActive(false);
  object->transform()->SetParent(hud->transform(), false);
  auto* tutorial = object->AddComponent<Tutorial>();
  tutorial->steps = TutorialSteps();
  Fade* taskFade = nullptr;
  Fade* praiseFade = nullptr;
  // The banners sit above the item windows, so a task and its praise stay readable while the
  // inventory or the shop is open; below the pause menu.
  Transform* banners = UIFactory::CreateCanvas("TutorialCanvas", 25)->transform();
  tutorial->task = Banner(banners, "TutorialTask", {0.f, -90.f}, kPanel, &taskFade);
  tutorial->taskFade = taskFade;
  tutorial->onTaskCompleteText =
      Banner(banners, "TutorialPraise", {0.f, -160.f}, Color(0.2f, 0.5f, 0.25f, 0.9f), &praiseFade);
  tutorial->onTaskCompleteFade = praiseFade;
  tutorial->onCompleteReplics = {"Tutorial.Praise1", "Tutorial.Praise2", "Tutorial.Praise3"};
  tutorial->jump = Highlighted(Of(hud->jumpButton.get()));
  tutorial->sitdown = Highlighted(Of(hud->crouchButton.get()));
  tutorial->delete_ = Highlighted(Of(hud->removeButton.get()));
  tutorial->massiveBuilding = Highlighted(Of(hud->massiveButton.get()));
  tutorial->hotbar = Highlighted(Of(hud->QuickAccessPanel.get()));
  tutorial->time = Of(hud->timeText.get());
  if (GameObject* run = GameObject::Find("Run")) tutorial->sprint = Highlighted(run);
  if (GameObject* gears = GameObject::Find("Gears")) tutorial->gears = gears;
  if (InventoryPopup* inventory = hud->InventoryPopup.get(); inventory && inventory->window)
    if (Transform* toShop = inventory->window->transform()->Find("ShopButton"))
      tutorial->shop = Highlighted(toShop->gameObject());
  object->SetActive(true);
}

}  // namespace game
