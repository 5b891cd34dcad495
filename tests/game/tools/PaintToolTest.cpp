/*
 * Drives the paint tool and the colour changer against a local build world and checks what they
 * paint, how the tool's model glows, which particles appear and which HUD panels open or close.
 * Most tests equip a tool through the build controller, aim the camera, ask for a placement and
 * step the world, then read the block's Colorful, the nozzle's material and the list of bursts.
 * The glow and the bursts outlast a single use, so checks that follow several uses reset the one
 * and count the other from a fresh starting number. The last two tests work on tools made on the
 * stack, without the controller.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/ControlsKit.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/construction/Bearing.h"
#include "game/construction/Colorful.h"
#include "game/construction/MultiBlockProxy.h"
#include "game/shell/Fade.h"
#include "game/shell/GameManager.h"
#include "game/shell/GameSceneLinks.h"
#include "game/shell/InterfaceManager.h"
#include "game/shell/Palette.h"
#include "game/tools/ColorChangerTool.h"
#include "game/tools/PaintTool.h"
#include "tests/game/construction/BuildFixture.h"

using namespace engine;
using namespace game;
using game::Brassmoth::Interface::InterfaceManager;
using game::Brassmoth::Interface::PaletteColor;

namespace {

// The colour the block has before it is painted, which a restore has to bring back exactly.
const Color kTemplate(0.78f, 0.78f, 0.78f, 1.f);
const Color kRed(1, 0, 0, 1);
const Color kBlue(0, 0, 1, 1);

class PaintTools : public build_testing::BuildWorld {
 protected:
  void SetUp() override {
    BuildWorld::SetUp();
    GameSceneLinks::Reset();
    TemplateRegistry::Register("fx/testpaint", [](GameObject& root) { root.AddComponent<ParticleSystem>(); });
    auto* manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
    manager->gameObjects = {Template{"fx/testpaint"}};
    manager->paintParticles = Template{"fx/testpaint"};
    // Restore queues presses of this control, and TearDown removes it again.
    ControlsKit::Current().Add("Delete", KitControlType::Button);
    model = GameObject::Create("PaintModel");
    auto* holder = GameObject::Create("Nozzle");
    holder->transform()->SetParent(model->transform(), false);
    renderer = holder->AddComponent<MeshRenderer>();
    // Kept by the fixture so a test can tell a change to the shared material from a change to the
    // renderer's own copy.
    shared = std::make_shared<Material>();
    renderer->SetSharedMaterial(shared);
    // The model starts hidden; selecting a tool shows it and deselecting hides it.
    model->SetActive(false);
    Inject();
    // Looks along +z at the block's front face, which the ray meets at z = -0.5.
    Aim(Vector3(0, 0.5f, -3), Vector3(0, 0.5f, 0));
  }
  void TearDown() override {
    ControlsKit::Current().Remove("Delete");
    TemplateRegistry::Unregister("fx/testpaint");
    GameSceneLinks::Reset();
    BuildWorld::TearDown();
  }

  // Makes a tool of type T ready for use: model and camera are set before Init, then the tool is
  // registered under a new item's id and that item is selected. The item is also kept in
  // `selected`, so a test can put the tool away and take it up again.
  template <class T>
  std::shared_ptr<T> Equip() {
    auto tool = std::make_shared<T>();
    tool->toolObject = model;
    tool->cameraTransform = camera;
    tool->Init();
    // A fresh id each time: the controller keeps the first tool registered under an id.
    InventoryItem* item = Item("paint.test" + std::to_string(++equipped), ItemKind::colorChanger);
    build->SetupTool(item->id, tool);
    selected = item;
    build->selectedItem = item;
    return tool;
  }
  // The swatch's colour lives in the Image on the same object, which is why the Image is added
  // beside the PaletteColor.
  PaletteColor* Swatch(const Color& c) {
    auto* go = GameObject::Create("Swatch");
    go->AddComponent<Image>()->SetColor(c);
    return go->AddComponent<PaletteColor>();
  }
  // Place just files the request; the controller carries it out in the step that follows.
  void Use() {
    build->Place();
    Step();
  }
  // Press and release each get a step of their own, because the restore happens on the release and
  // the controls must first be seen held down.
  void Restore() {
    ControlsKit::QueuePress("Delete");
    Step();
    ControlsKit::QueueRelease("Delete");
    Step();
  }
  // The paint bursts spawned so far, oldest first.
  static std::vector<ParticleSystem*> Bursts() { return FindObjectsOfType<ParticleSystem>(true); }
  // Reads the renderer's own material, not `shared`, as the tools leave the shared one untouched.
  Color Glow() const { return renderer->firstMaterial()->GetColor("_EmissionColor"); }
  // Compares channel by channel with a tolerance, for glow values that come out of multiplication
  // and easing; painted colours are compared exactly.
  static void ExpectColor(const Color& actual, const Color& expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-4f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-4f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-4f) << what;
  }

  int equipped = 0;
  InventoryItem* selected = nullptr;
  GameObject* model = nullptr;
  MeshRenderer* renderer = nullptr;
  std::shared_ptr<Material> shared;
};

// Follows one paint and one restore through the glow: with red it flashes at 2.5, settles at 1.5,
// and the restore lifts it to 2.25.
TEST_F(PaintTools, UsePaintsTheSwatchColourAndFlashesThenDeleteRestoresTheTemplateColour) {
  auto tool = Equip<PaintTool>();
  EXPECT_EQ(PaintTool::Instance, tool.get());
  tool->palette = Swatch(kRed);
  Use();
  EXPECT_EQ(block->colorful()->color(), kRed);
  EXPECT_EQ(block->colorful()->baseColor, kTemplate) << "the first paint captures the template colour";
  ExpectColor(Glow(), kRed * 2.5f, "the flash");
  EXPECT_FALSE(shared->HasProperty("_EmissionColor")) << "only the model's own copy glows";
  std::vector<ParticleSystem*> bursts = Bursts();
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_EQ(bursts[0]->main.startColor.max, kRed);
  // The burst sits where the ray met the block, on its front face, and faces back towards the
  // camera.
  EXPECT_LT((bursts[0]->transform()->position() - Vector3(0, 0.5f, -0.5f)).magnitude(), 1e-4f);
  EXPECT_LT((bursts[0]->transform()->forward() - Vector3(0, 0, -1)).magnitude(), 1e-4f) << "out of the face";

  Step();
  // One step after the flash the glow has moved by this fraction towards the steady value. With a
  // frame of 0.02 seconds t would be 0.1, taking red from 2.5 to 2.4.
  const float t = 5.f * Time::deltaTime();
  ExpectColor(Glow(), Color::Lerp(kRed * 2.5f, kRed * 1.5f, t), "the flash eases back");
  // A hundred steps leave the easing within the tolerance of its end value, which it nears by a
  // fraction each frame.
  Step(100);
  ExpectColor(Glow(), kRed * 1.5f, "the steady glow");

  Restore();
  EXPECT_EQ(block->colorful()->color(), kTemplate);
  bursts = Bursts();
  ASSERT_EQ(bursts.size(), 2u);
  ExpectColor(bursts[1]->main.startColor.max, kRed * 1.5f, "restore particles take the glow, not the paint");
  // The factor of 1.5 applies to the glow as it stands, so 1.5 becomes 2.25; a restore straight
  // after a paint would start from a brighter value.
  ExpectColor(Glow(), kRed * 1.5f * 1.5f, "restore brightens the glow");
  EXPECT_TRUE(block) << "a colour tool's delete never removes the part";
}

TEST_F(PaintTools, WithoutASwatchThePaintIsWhiteAndTheRainbowSwatchChangesWithTime) {
  auto tool = Equip<PaintTool>();
  Use();
  EXPECT_EQ(block->colorful()->color(), Color::white);
  PaletteColor* rainbow = Swatch(kRed);
  // With this component on the swatch, its red no longer decides the paint; the time of use does.
  rainbow->gameObject()->AddComponent<Brassmoth::Interface::RandomColor>();
  tool->palette = rainbow;
  Use();
  const Color first = block->colorful()->color();
  // The pause is needed because two uses at the same moment would give the same hue.
  StepSeconds(0.3);
  Use();
  EXPECT_NE(block->colorful()->color(), first) << "two uses a moment apart paint two hues";
}

// What Use does with each kind of target, for both tools.
TEST_F(PaintTools, UseByTargetForBothTools) {
  MultiBlock* bare = Part("blocks/block", Vector3(-3, 0.5f, 0));
  // Leaves a part that can still be hit but has nothing to paint, for the case that flashes
  // without a colour change.
  Object::Destroy(bare->colorful());
  GameObject* wheel = GameObject::Create("Wheel");
  wheel->transform()->SetPosition(Vector3(6, 0.5f, 0));
  wheel->AddComponent<BoxCollider>()->SetSize(Vector3::one);
  // The real part stands 6 units behind the wheel, so a ray down x = 6 meets the wheel's box first
  // and the paint can reach the part just through the proxy.
  MultiBlock* proxied = Part("blocks/block", Vector3(6, 0.5f, 6));
  wheel->AddComponent<MultiBlockProxy>()->MultiBlock = proxied;
  GameObject* bearingGo = Instantiate("blocks/BearingPrefab", Vector3(3, 0.57f, 0));
  Colorful* bearingPaint = bearingGo->GetComponent<Bearing>()->colorful();
  Step();
  // The bearing's own colour is read from the object, as it is not assumed to equal kTemplate.
  const Color bearingBase = bearingPaint->color();
  // Capture every template colour, so resetting between cases paints it back.
  for (Colorful* paint : {block->colorful(), proxied->colorful(), bearingPaint}) paint->SetColor(paint->color(), false);

  // One target along the x axis with its expected outcome. Paint and flash are listed apart
  // because a hit can flash without painting anything.
  struct Case {
    const char* what;
    float x;
    bool aimUp;
    Colorful* painted;  // what PaintTool paints there
    // Marks the target that the colour changer flashes at but leaves unpainted, although its
    // restore does work on bearings.
    bool bearingForChanger;
    bool flash;
  };
  const std::vector<Case> cases = {
      {"empty sky", 0, true, nullptr, false, false},
      {"a part", 0, false, block->colorful(), false, true},
      {"a part without paint", -3, false, nullptr, false, true},
      {"a proxy of a part", 6, false, proxied->colorful(), false, true},
      {"a bearing", 3, false, bearingPaint, true, true},
  };
  // Runs the five targets once with each tool, ten cases in one world, so whatever a case changes
  // has to be reset before the next.
  for (bool changer : {false, true}) {
    std::shared_ptr<HandTool> tool;
    if (changer) {
      auto c = Equip<ColorChangerTool>();
      c->color = kBlue;
      tool = c;
    } else {
      auto p = Equip<PaintTool>();
      p->palette = Swatch(kBlue);
      tool = p;
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(changer ? "colour changer, " : "paint tool, ") + c.what);
      for (Colorful* paint : {block->colorful(), proxied->colorful(), bearingPaint})
        paint->SetColor(paint->baseColor, false);
      // Clears the glow left by the case before, which would otherwise let the flash check pass
      // without a new flash.
      renderer->material()->SetColor("_EmissionColor", Color(0, 0, 0, 0));
      // The upward ray starts beside the targets at z = -3 and rises straight up, so it meets none
      // of them.
      if (c.aimUp)
        Aim(Vector3(c.x, 0.5f, -3), Vector3(c.x, 10.5f, -3));
      else
        Aim(Vector3(c.x, 0.5f, -3), Vector3(c.x, 0.5f, 0));
      // Bursts from earlier cases are still in the world, so each case compares with its own
      // starting count.
      const size_t before = Bursts().size();
      build->Place();
      Step();
      // Null when nothing is to be painted; the loop below then requires the three colours to be
      // unchanged. Otherwise it also proves that the paint did not spill onto a neighbour.
      Colorful* expected = changer && c.bearingForChanger ? nullptr : c.painted;
      for (Colorful* paint : {block->colorful(), proxied->colorful(), bearingPaint}) {
        const Color untouched = paint == bearingPaint ? bearingBase : kTemplate;
        EXPECT_EQ(paint->color(), paint == expected ? kBlue : untouched);
      }
      EXPECT_EQ(Bursts().size(), before + (c.flash ? 1u : 0u));
      if (c.flash) ExpectColor(Glow(), kBlue * 2.5f, "flash");
    }
  }
}

TEST_F(PaintTools, TheColourChangerRestoresBearingsAndTakesTheHudsColourButtons) {
  auto tool = Equip<ColorChangerTool>();
  EXPECT_EQ(ColorChangerTool::Instance, tool.get());
  EXPECT_EQ(tool->color, Color::white);
  GameObject* bearingGo = Instantiate("blocks/BearingPrefab", Vector3(3, 0.57f, 0));
  Colorful* bearingPaint = bearingGo->GetComponent<Bearing>()->colorful();
  Step();
  const Color bearingBase = bearingPaint->color();
  // Painted directly, since using the colour changer on a bearing would not colour it. This first
  // call also captures the base colour that the restore returns to.
  bearingPaint->SetColor(kRed, false);

  Aim(Vector3(3, 0.5f, -3), Vector3(3, 0.5f, 0));
  Restore();
  EXPECT_EQ(bearingPaint->color(), bearingBase);

  // A never-painted part still gets its colour sent and its particles.
  Aim(Vector3(0, 0.5f, -3), Vector3(0, 0.5f, 0));
  const size_t before = Bursts().size();
  Restore();
  EXPECT_EQ(block->colorful()->color(), kTemplate);
  EXPECT_EQ(Bursts().size(), before + 1);

  // A colour button works while the tool is put away; the next use paints with it.
  build->selectedItem = nothing;
  // Gives the controller a step to notice the new selection before the button is pressed.
  Step();
  auto* hud = GameObject::Create("HUD")->AddComponent<InterfaceManager>();
  auto* button = GameObject::Create("Green")->AddComponent<Image>();
  button->SetColor(Color(0, 1, 0, 1));
  // The colour is taken from the button's Image and goes to the tool through its Instance, so it
  // arrives without the tool being selected.
  hud->SetPaintToolColor(button);
  EXPECT_EQ(tool->color, Color(0, 1, 0, 1));
  build->selectedItem = selected;
  Use();
  EXPECT_EQ(block->colorful()->color(), Color(0, 1, 0, 1));
}

TEST_F(PaintTools, ReleasingDeleteDoesNothingWhileTheToolIsNotSelected) {
  auto tool = Equip<PaintTool>();
  tool->palette = Swatch(kRed);
  Use();
  build->selectedItem = nothing;
  // Lets the controller drop the tool first; otherwise the restore below could still reach it.
  Step();
  const size_t before = Bursts().size();
  Restore();
  EXPECT_EQ(block->colorful()->color(), kRed);
  EXPECT_EQ(Bursts().size(), before);
}

// The inner scope ends the life of both tools, and their Instance pointers must then be null
// instead of pointing at dead stack objects.
TEST_F(PaintTools, TheInstanceGoesWithItsTool) {
  {
    PaintTool paint;
    paint.Init();
    ColorChangerTool changer;
    changer.Init();
    EXPECT_EQ(PaintTool::Instance, &paint);
    EXPECT_EQ(ColorChangerTool::Instance, &changer);
  }
  EXPECT_EQ(PaintTool::Instance, nullptr);
  EXPECT_EQ(ColorChangerTool::Instance, nullptr);
  GameSceneLinks::setPaintToolColor(kRed);  // no tool: nothing to colour, no crash
}

TEST_F(PaintTools, EachToolOpensItsOwnButtonPanelAndClosesItsSwatchPanel) {
  auto* hud = GameObject::Create("HUD")->AddComponent<InterfaceManager>();
  std::vector<std::string> events;
  // Builds a named panel whose Fade logs its opening and closing into `events`, so the order
  // across the four panels can be compared as one list.
  auto panel = [&](const char* name) {
    auto* go = GameObject::Create(name);
    go->AddComponent<CanvasGroup>();
    auto* fade = go->AddComponent<Fade>();
    fade->onOpenEvents.AddListener([&events, name] { events.push_back(std::string("open ") + name); }, fade);
    fade->onCloseEvents.AddListener([&events, name] { events.push_back(std::string("close ") + name); }, fade);
    return fade;
  };
  hud->rainbowButtonFade = panel("rainbowButton");
  hud->rainbowToolFade = panel("rainbowTool");
  hud->paintColorButtonFade = panel("colorButton");
  hud->paintToolFade = panel("colorTool");
  PaintTool paint;
  paint.toolObject = model;
  ColorChangerTool changer;
  changer.toolObject = model;

  paint.Select();
  EXPECT_TRUE(model->activeSelf());
  paint.Deselect();
  EXPECT_FALSE(model->activeSelf());
  changer.Select();
  changer.Deselect();
  // Each tool adds four entries: selecting opens its button panel and closes its swatch panel,
  // deselecting closes both. The swatch panel is thus closed twice, and neither tool touches the
  // other's panels.
  EXPECT_EQ(events, (std::vector<std::string>{"open rainbowButton", "close rainbowTool", "close rainbowButton",
                                              "close rainbowTool", "open colorButton", "close colorTool",
                                              "close colorButton", "close colorTool"}));
}

}  // namespace
