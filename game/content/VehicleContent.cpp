/*
 * Assembles the vehicle parts from simple meshes, colliders and joints, and adds what a game scene
 * needs for driving. Register hands the builders, the save hooks and the test scene to their
 * registries, where they are found later by path, kind or scene name. BuildGameScene works on the
 * InterfaceManager and DependencyInjector singletons, so it has to run after both exist; a missing
 * one skips the steps that depend on it. BuildCameraRig serves both the game scene and the test
 * scene, and its callers read the camera and the target from the rig it returns.
 */
#include "game/content/VehicleContent.h"

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/input/ControlsKit.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/construction/Block.h"
#include "game/construction/Colorful.h"
#include "game/construction/Connection.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/content/ConstructionContent.h"
#include "game/logic/ButtonCarUIButton.h"
#include "game/logic/SwitcherCarUIButton.h"
#include "game/multiplayer/Sync.h"
#include "game/persistence/PartSaveRegistry.h"
#include "game/player/CameraController.h"
#include "game/player/RyCameraController.h"
#include "game/propulsion/CarUI.h"
#include "game/propulsion/DriverSeat.h"
#include "game/propulsion/Suspension.h"
#include "game/propulsion/SuspensionSetupPopup.h"
#include "game/shell/DependencyInjector.h"
#include "game/shell/Fade.h"
#include "game/shell/InterfaceManager.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// Used for both the tyre mesh and the sphere collider, so that the wheel touches the ground where
// it is drawn to.
constexpr float kWheelRadius = 0.7f;
constexpr float kWheelOffset = 0.25f;

// The position is set after parenting, so `at` is read in the parent's space.
GameObject* Child(GameObject& parent, const std::string& name, const Vector3& at = Vector3::zero) {
  GameObject* c = GameObject::Create(name);
  c->transform()->SetParent(parent.transform(), false);
  c->transform()->SetLocalPosition(at);
  return c;
}

// Makes a new material on each call, so recolouring one model through its material leaves the
// others as they are.
std::shared_ptr<engine::Material> Flat(const Color& color) {
  auto m = std::make_shared<engine::Material>();
  m->SetColor(color);
  return m;
}

// The mesh goes on a child of its own, so `scale` shapes the picture without stretching the
// parent's colliders or other children. The renderer is returned for callers that pass it to
// PartRoot as the paintable one.
engine::MeshRenderer* Model(GameObject& parent, const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                            const Color& color, const Vector3& at = Vector3::zero,
                            const Vector3& scale = Vector3::one) {
  GameObject* m = Child(parent, name, at);
  m->transform()->SetLocalScale(scale);
  m->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
  auto* r = m->AddComponent<engine::MeshRenderer>();
  r->SetSharedMaterial(Flat(color));
  return r;
}

// The part's view and kind on its root, and its one grid cell under "Blocks".
Block* PartRoot(GameObject& root, ItemKind kind, engine::MeshRenderer* colourOf) {
  // Added here with its default ownership rule. A part that needs another rule sets it after this
  // call, as BuildSeat does.
  root.AddComponent<engine::NetworkView>();
  root.AddComponent<MultiBlock>()->ItemType = kind;
  // With a null `colourOf` the part gets no Colorful component at all.
  if (colourOf) root.AddComponent<Colorful>()->colorfulRenderers.push_back({colourOf, 0});
  GameObject* blocks = Child(root, "Blocks");
  // The returned Block sits on this cell, not on the root, so callers reach the place for the
  // part's collider through its gameObject().
  GameObject* cell = Child(*blocks, "Block0");
  cell->SetLayer(engine::LayerMask::NameToLayer("Default"));
  auto* block = cell->AddComponent<Block>();
  block->mass = 0.5f;
  // The kind is kept twice, on the MultiBlock and on its cell, and the two have to agree.
  block->ItemType = kind;
  return block;
}

// The body fills y -0.5 to 0 and the back y 0 to 0.5 at z -0.5 to -0.3, so the seat stays inside
// its cell and faces +z.
void BuildSeat(GameObject& root) {
  engine::MeshRenderer* body = Model(root, "Model", engine::Mesh::CreateCube(1.f), Color(0.69f, 0.23f, 0.19f, 1.f),
                                     {0.f, -0.25f, 0.f}, {1.f, 0.5f, 1.f});
  Model(root, "Back", engine::Mesh::CreateCube(1.f), Color(0.5f, 0.16f, 0.14f, 1.f), {0.f, 0.25f, -0.4f},
        {1.f, 0.5f, 0.2f});
  // Only the body is registered as paintable; the back keeps its own colour.
  Block* cell = PartRoot(root, ItemKind::DriverSeat, body);
  // The collider fills the whole cell, although the model leaves the space above the body open.
  cell->gameObject()->AddComponent<engine::BoxCollider>()->SetSize(Vector3::one);
  // Whoever drives takes the seat's view over, to stream the steering angle.
  root.GetComponent<engine::NetworkView>()->ownershipRule = engine::OwnershipRule::Takeover;
  auto* seat = root.AddComponent<DriverSeat>();
  seat->center = Vector3(0.f, 0.f, 0.f);
  // The first-person view sits at the driver's eyes, just above the seat.
  seat->FPCAmeraPos = Vector3(0.f, 1.1f, 0.f);
  // Kept on the seat so that a wire can be drawn from it, as the test scene does toward its
  // engine.
  seat->Connection = AddWireEnd(root, &root, {0.35f, 0.1f, 0.35f}, Color(1.f, 0.5f, 0.1f, 1.f));
}

// The wheel is built with its outer side toward +x. One hung on a left face has to be turned by
// 180 degrees about y, or its offset would point into the vehicle.
void BuildWheel(GameObject& root) {
  // Taller than a cell and set out along its axle (the part's x, as the mesh's), so it clears the
  // face it turns on.
  engine::MeshRenderer* tyre = Model(root, "Model", engine::Mesh::CreateWheel(kWheelRadius, 0.5f),
                                     Color(0.19f, 0.2f, 0.22f, 1.f), {kWheelOffset, 0.f, 0.f});
  Block* cell = PartRoot(root, ItemKind::Wheel, tyre);
  // A sphere meets flat ground at one point whichever way the wheel is steered or rolled, so there
  // are no edges to bump over.
  auto* c = cell->gameObject()->AddComponent<engine::SphereCollider>();
  c->SetRadius(kWheelRadius);
  c->SetCenter({kWheelOffset, 0.f, 0.f});
}

// Base cell, turnable head, the spring between base and plate, and the plate: a body of its own
// held to the base by the leg's joint.
void BuildSuspension(GameObject& root) {
  // The base is a thin slab at the bottom of the cell, y -0.5 to -0.3, and the cell's collider
  // matches it. The space above is left to the spring and the plate.
  engine::MeshRenderer* base = Model(root, "Model", engine::Mesh::CreateCube(1.f), Color(0.35f, 0.5f, 0.63f, 1.f),
                                     {0.f, -0.4f, 0.f}, {1.f, 0.2f, 1.f});
  // The spring, its collider and the collider root all hang from this one transform, so turning it
  // turns the three together while the base stays put.
  GameObject* head = Child(root, "Head");
  Block* cell = PartRoot(root, ItemKind::suspension, base);
  auto* cellCollider = cell->gameObject()->AddComponent<engine::BoxCollider>();
  cellCollider->SetSize({1.f, 0.2f, 1.f});
  cellCollider->SetCenter({0.f, -0.4f, 0.f});

  // The pivot lies at the top of the base slab, and the coil is centred half a unit above it.
  // Scaling this object along y therefore lengthens the coil upward and leaves its foot on the
  // base.
  GameObject* spring = Child(*head, "Spring", {0.f, -0.3f, 0.f});
  // Whoever takes the machine takes the spring's stream over with it.
  spring->AddComponent<engine::NetworkView>()->ownershipRule = engine::OwnershipRule::Takeover;
  auto* springSync = spring->AddComponent<Sync>();
  // The spring's length shows in its scale, so the scale has to be part of what is synchronised.
  springSync->syncScale = true;
  Model(*spring, "Coil", engine::Mesh::CreateCylinder(0.2f, 1.f), Color(0.8f, 0.8f, 0.3f, 1.f), {0.f, 0.5f, 0.f});

  // Same pivot as the spring. The box runs from y 0 to 1 in its own space, so at scale 1 it
  // reaches from -0.3 to 0.7 under the head; at a y scale of 2 the top would be at 1.7 and the
  // bottom still at -0.3.
  GameObject* springCollider = Child(*head, "SpringCollider", {0.f, -0.3f, 0.f});
  auto* sc = springCollider->AddComponent<engine::BoxCollider>();
  sc->SetSize({0.3f, 1.f, 0.3f});
  sc->SetCenter({0.f, 0.5f, 0.f});

  // The leg gets this parent and the box below it as separate references, so the box can be moved
  // through the one and resized through the other.
  GameObject* colliderRoot = Child(*head, "ColliderRoot", {0.f, -0.3f, 0.f});
  GameObject* mainCollider = Child(*colliderRoot, "collider");
  auto* mc = mainCollider->AddComponent<engine::BoxCollider>();
  mc->SetSize({0.5f, 0.5f, 0.5f});
  mc->SetCenter({0.f, 0.25f, 0.f});

  // The plate starts on top of the base; the leg detaches it when it makes its joint.
  GameObject* plate = Child(root, "Plate", {0.f, 0.5f, 0.f});
  // The plate needs a body of its own to move against the base; the mass, drag and angular drag
  // are set here because it does not share the base's.
  auto* body = plate->AddComponent<engine::Rigidbody>();
  body->SetMass(0.5f);
  body->SetDrag(0.1f);
  body->SetAngularDrag(1.f);
  plate->AddComponent<engine::NetworkView>()->ownershipRule = engine::OwnershipRule::Takeover;
  plate->AddComponent<Sync>();
  auto* joint = plate->AddComponent<engine::ConfigurableJoint>();
  // Keeps the connected anchor as it is set, where the joint would otherwise work it out from the
  // pose of the two bodies.
  joint->SetAutoConfigureConnectedAnchor(false);
  joint->SetXMotion(engine::ConfigurableJointMotion::Locked);
  // Y is the only free axis, so the plate can slide in and out along the leg but can neither shift
  // sideways nor tilt.
  joint->SetYMotion(engine::ConfigurableJointMotion::Free);
  joint->SetZMotion(engine::ConfigurableJointMotion::Locked);
  joint->SetAngularXMotion(engine::ConfigurableJointMotion::Locked);
  joint->SetAngularYMotion(engine::ConfigurableJointMotion::Locked);
  joint->SetAngularZMotion(engine::ConfigurableJointMotion::Locked);
  // Makes the plate a construction root, which the leg keeps as jointRoot. Its identifier goes
  // into the save, see RegisterSaves.
  plate->AddComponent<Root>();
  auto* plateCollider = plate->AddComponent<engine::BoxCollider>();
  plateCollider->SetSize({0.9f, 0.1f, 0.9f});
  // The slab hangs just below the plate's origin. With the plate at y 0.5 it fills y 0.4 to 0.5,
  // so its top is level with the top of the cell and meets a block placed above.
  plateCollider->SetCenter({0.f, -0.05f, 0.f});
  Model(*plate, "PlateModel", engine::Mesh::CreateCube(1.f), Color(0.3f, 0.32f, 0.35f, 1.f), {0.f, -0.05f, 0.f},
        {0.9f, 0.1f, 0.9f});

  // Added once all its pieces exist. The leg is given direct references to them, so every field
  // below must be kept in step when the hierarchy above changes.
  auto* s = root.AddComponent<Suspension>();
  s->height = 1;
  s->force = 1000.f;
  s->damper = 20.f;
  s->suspension = true;
  s->spring = spring->transform();
  s->springSync = springSync;
  s->springCollider = springCollider->transform();
  s->colliderTransform = colliderRoot->transform();
  s->collider = mc;
  s->joint = joint;
  s->jointTransform = plate->transform();
  s->jointRoot = plate->GetComponent<Root>();
  // Its wire end, with the number an input gives it, on the base beside the spring.
  Connection* end = AddWireEnd(root, &root, {0.35f, -0.2f, 0.35f}, Color(0.4f, 0.8f, 1.f, 1.f));
  GameObject* label = Child(*end->gameObject(), "Index", {0.f, 0.12f, 0.f});
  // Lays the text flat, so the number is read from above.
  label->transform()->SetLocalRotation(engine::Quaternion::Euler(90.f, 0.f, 0.f));
  label->AddComponent<engine::TextMesh>()->characterSize = 0.1f;
}

// A panel button: a rounded box with its number in the middle.
GameObject* PanelButton(GameObject& root, const Color& color) {
  auto* rt = root.AddComponent<engine::RectTransform>();
  rt->SetSizeDelta({70.f, 70.f});
  root.AddComponent<engine::Image>()->SetColor(color);
  engine::UIFactory::CreateText("Label", root.transform(), "", 28, {70.f, 70.f});
  return &root;
}

void Arrow(engine::ControlsKit& kit, const char* action, const char* label, float x, float y, float size) {
  // A control that already exists under this action is changed in place, so building a game scene
  // again does not add a second one.
  engine::KitControl& c = kit.Exists(action) ? *kit.Find(action) : kit.Add(action, engine::KitControlType::Button);
  c.label = label;
  c.areaX = x, c.areaY = y, c.areaWidth = size, c.areaHeight = size;
  // Shown only in a driver seat; the HUD's control sets switch them.
  c.enabled = false;
}

// The suspension's setup window: the force or the height field, and the up button.
SuspensionSetupPopup* BuildSuspensionPopup(engine::Transform* hudRoot) {
  const Color panelColor(0.16f, 0.19f, 0.25f, 0.94f), light(0.95f, 0.96f, 0.98f, 1.f);
  engine::Image* panel = engine::UIFactory::CreateImage("SuspensionSetupPopup", hudRoot, panelColor, {460.f, 300.f},
                                                        engine::Sprite::RoundedBox(18));
  panel->type = engine::ImageType::Sliced;
  panel->gameObject()->AddComponent<engine::CanvasGroup>();
  Fade* fade = panel->gameObject()->AddComponent<Fade>();
  fade->closeble = true;
  fade->interactive = true;
  auto* popup = panel->gameObject()->AddComponent<SuspensionSetupPopup>();
  // The listeners below capture this Ref and test it before use, instead of holding the raw
  // pointer, so that a call arriving after the popup is gone does nothing.
  engine::Ref<SuspensionSetupPopup> p(popup);
  engine::Transform* t = panel->transform();
  popup->caption =
      engine::UIFactory::CreateText("Caption", t, "", 28, {380.f, 40.f}, engine::TextAnchor::MiddleCenter, light);
  popup->caption->rectTransform()->SetAnchoredPosition({0.f, 116.f});
  // Lays out one labelled row. In the 400 wide box the label covers x -190 to -50 and the input
  // -20 to 180, which leaves a gap of 30 between them. It captures by reference and must not
  // outlive this function.
  auto field = [&](const char* name, const char* label, float y) {
    engine::RectTransform* box = engine::UIFactory::CreateElement(name, t, {400.f, 50.f});
    box->SetAnchoredPosition({0.f, y});
    engine::Text* text = engine::UIFactory::CreateText("Label", box->transform(), label, 22, {140.f, 40.f},
                                                       engine::TextAnchor::MiddleLeft, light);
    text->rectTransform()->SetAnchoredPosition({-120.f, 0.f});
    engine::InputField* input = engine::UIFactory::CreateInputField("Field", box->transform(), "", {200.f, 40.f});
    input->GetComponent<engine::RectTransform>()->SetAnchoredPosition({80.f, 0.f});
    return input;
  };
  // Both boxes take the same spot at y 30, because the window is meant to show one of them at a
  // time.
  popup->inputField = field("ForceBox", "Force", 30.f);
  popup->heightInputField = field("HeightBox", "Height", 30.f);
  popup->inputField->onValueChanged.AddPersistentListener(
      [p](const std::string&) {
        if (p) p->U();
      },
      popup);
  // Runs when editing ends, unlike the listener above, which runs with each change, so UpdateValue
  // sees the finished text and not a half-typed number.
  popup->inputField->onEndEdit.AddPersistentListener(
      [p](const std::string&) {
        if (p) p->UpdateValue();
      },
      popup);
  popup->heightInputField->onValueChanged.AddPersistentListener(
      [p](const std::string&) {
        if (p) p->UH();
      },
      popup);
  popup->heightInputField->onEndEdit.AddPersistentListener(
      [p](const std::string&) {
        if (p) p->UpdateHeight();
      },
      popup);
  popup->buttonUp = engine::UIFactory::CreateButton("Up", t, "Connect up", {220.f, 48.f});
  popup->buttonUp->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0.f, -50.f});
  popup->buttonUp->onClick.AddPersistentListener(
      [p] {
        if (p) p->ConnectUpside();
      },
      popup);
  engine::Button* close = engine::UIFactory::CreateButton("Close", t, "X", {44.f, 44.f});
  close->GetComponent<engine::RectTransform>()->SetAnchoredPosition({198.f, 118.f});
  close->onClick.AddPersistentListener(
      [p] {
        // One test covers both calls. The popup is still used after Close, so Close must not
        // destroy it.
        if (!p) return;
        p->Close();
        p->TutorialAction();
      },
      popup);
  // The window starts hidden, and is switched off only after its children and listeners are in
  // place.
  panel->gameObject()->SetActive(false);
  return popup;
}

// The seat and the suspension in a world or blueprint file: the steering wheel's angle, and the
// leg's settings with the identifiers of what it carries, so that a load joins it again.
void RegisterSaves() {
  auto restoreFirst = [](MultiBlock& part, const MultiblockSave& record) {
    for (auto* restorer : part.GetComponents<ISetupFromSave>()) return restorer->SetupFromSave(record);
  };
  PartSaveRegistry::Register(
      ItemKind::DriverSeat,
      [](MultiBlock& part, MultiblockSave& record) {
        // A part without a DriverSeat leaves this field of the record untouched.
        if (auto* seat = part.GetComponent<DriverSeat>()) record.DriverSeat = DriverSeatSave{seat->WheelRotation};
      },
      restoreFirst);
  PartSaveRegistry::Register(
      ItemKind::suspension,
      [](MultiBlock& part, MultiblockSave& record) {
        auto* leg = part.GetComponent<Suspension>();
        if (!leg) return;
        SuspensionSave save;
        save.eulerAngles = leg->eulerAngles;
        // Rounds to the nearest whole number where a plain cast would cut off: a force of 999.6 is
        // saved as 1000, not 999.
        save.force = static_cast<int>(std::lround(leg->force));
        save.height = leg->height;
        save.connectedRootBaseUp = leg->connectedRootBaseUp;
        save.connectedRootBaseRight = leg->connectedRootBaseRight;
        MultiBlock* carried = leg->connectedMultiblock.get();
        // An empty string means that the leg carries nothing; the same holds for the joint root
        // below.
        save.connectedMultiblockGUID = carried ? carried->GUID.ToString() : std::string();
        save.jointRootGUID = leg->jointRoot ? leg->jointRoot->GUID.ToString() : std::string();
        // Stored only after every field is filled; a part without a leg has returned above and
        // writes no suspension data.
        record.suspension = save;
      },
      restoreFirst);
}

}  // namespace

// Builds the follow camera first, then the rig that refers to it. Either argument may be an
// existing scene object, which is then reused and reparented or extended, not copied.
RyCameraController* VehicleContent::BuildCameraRig(GameObject* carCamera, GameObject* carCameraTarget) {
  // The follow camera carries the scene's vehicle camera as its holder.
  GameObject* follow = GameObject::Create("VehicleFollowCamera");
  // Kept inactive while it is put together, so the follow controller does not wake before its
  // camera, its children and its settings are there.
  follow->SetActive(false);
  GameObject* holder = carCamera ? carCamera : GameObject::Create("CarCamera");
  // An object passed in keeps the camera it has; one is added only if there is none. The rig's
  // camera list below relies on it.
  if (!holder->GetComponent<engine::Camera>()) holder->AddComponent<engine::Camera>();
  holder->transform()->SetParent(follow->transform(), false);
  // The vehicle's view stays off until driving switches it on.
  holder->SetActive(false);
  Child(*follow, "Raw");
  Child(*follow, "CollisionTarget");
  auto* followCamera = follow->AddComponent<CameraController>();
  followCamera->zoom = 8.f;
  followCamera->cameraHeight = 3.f;
  // The casts start inside the vehicle, whose own blocks would pull the camera onto the driver.
  followCamera->collisions = false;
  followCamera->collisionsMask = engine::LayerMask::GetMask({"Terrain"});
  follow->SetActive(true);

  // The rig rides at the seat: it is the vehicle camera's target point.
  GameObject* rigObject = carCameraTarget ? carCameraTarget : GameObject::Create("CarCameraTarget");
  // The height of 1.1 is the same as FPCAmeraPos in BuildSeat; change the two together.
  GameObject* firstPerson = Child(*rigObject, "FPCamera", {0.f, 1.1f, 0.f});
  auto* fpCamera = firstPerson->AddComponent<engine::Camera>();
  fpCamera->SetEnabled(false);  // the seated player's own camera shows this view
  const bool wasActive = rigObject->activeSelf();
  // Switched off for the same reason as the follow camera: the rig must not wake before its fields
  // are set. The earlier state is remembered for the end.
  rigObject->SetActive(false);
  auto* rig = rigObject->AddComponent<RyCameraController>();
  rig->ajustTheLayers = false;
  rig->cameraController = followCamera;
  rig->FPCamera = firstPerson->transform();
  // The follow view comes first and the first-person view second, each with the rotation type that
  // suits it.
  rig->cameras = {{holder->GetComponent<engine::Camera>(), RyCameraController::RotationType::LookAtThePlayer, 1.f},
                  {fpCamera, RyCameraController::RotationType::FirstPerson, 1.f}};
  // A target passed in inactive stays inactive, while one made here ends up active.
  rigObject->SetActive(wasActive || !carCameraTarget);
  return rig;
}

// The list is built on the first call and lives until the program ends, so the reference may be
// kept. A template added in Register needs its path here too.
const std::vector<std::string>& VehicleContent::TemplatePaths() {
  static const std::vector<std::string> paths{"blocks/suspension", "blocks/driverseat", "blocks/wheel",
                                              "ui/CarSwitcherButton", "ui/CarPushButton"};
  return paths;
}

void VehicleContent::Register() {
  RegisterSaves();
  engine::TemplateRegistry::Register("blocks/suspension", BuildSuspension);
  engine::TemplateRegistry::Register("blocks/driverseat", BuildSeat);
  // A wheel template that is already registered wins, so the order of registration decides which
  // wheel is used. The other templates are registered without this test.
  if (!engine::TemplateRegistry::Has("blocks/wheel")) engine::TemplateRegistry::Register("blocks/wheel", BuildWheel);
  engine::TemplateRegistry::Register("ui/CarSwitcherButton", [](GameObject& root) {
    PanelButton(root, Color(0.93f, 0.93f, 0.95f, 1.f));
    // The lamp that shows the switch's state.
    engine::Image* lamp = engine::UIFactory::CreateImage("Status", root.transform(), Color::red, {16.f, 16.f});
    // On the 70 wide button the lamp covers 14 to 30 from the centre both ways, which leaves 5 to
    // the edges in the upper right corner.
    lamp->rectTransform()->SetAnchoredPosition({22.f, 22.f});
    root.AddComponent<SwitcherCarUIButton>();
  });
  engine::SceneRegistry::Register("test_car", 102, BuildTestCarScene);
  engine::TemplateRegistry::Register("ui/CarPushButton", [](GameObject& root) {
    PanelButton(root, Color(0.93f, 0.93f, 0.95f, 1.f));
    root.AddComponent<ButtonCarUIButton>();
  });
}

// The three steps are independent: the panel and the popup need the HUD, the on-screen controls
// need neither singleton, and the cameras need the injector.
void VehicleContent::BuildGameScene() {
  DependencyInjector* injector = DependencyInjector::Instance.get();
  InterfaceManager* hud = InterfaceManager::Instance.get();

  // The driving panel: arrows for the directions the seat can use, and a row for its buttons.
  if (hud && hud->CarUI) {
    GameObject* panel = hud->CarUI.get();
    auto* car = panel->GetComponent<CarUI>();
    // A panel that already has its CarUI keeps it, and only the references below are replaced.
    if (!car) car = panel->AddComponent<CarUI>();
    auto arrow = [&](const char* name, const char* glyph, Vector2 at) {
      engine::Image* img =
          engine::UIFactory::CreateImage(name, panel->transform(), Color(1.f, 1.f, 1.f, 0.35f), {90.f, 90.f});
      img->rectTransform()->SetAnchoredPosition(at);
      engine::UIFactory::CreateText("Glyph", img->transform(), glyph, 40, {90.f, 90.f});
      return img->gameObject();
    };
    car->leftArrow = arrow("LeftArrow", "<", {-560.f, -250.f});
    car->rightArrow = arrow("RightArrow", ">", {-440.f, -250.f});
    car->forwardArrow = arrow("ForwardArrow", "^", {520.f, -190.f});
    car->backwardArrow = arrow("BackwardArrow", "v", {520.f, -300.f});
    engine::RectTransform* row = engine::UIFactory::CreateElement("Buttons", panel->transform(), {800.f, 80.f});
    row->SetAnchoredPosition({0.f, 250.f});
    auto* layout = row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = 8.f;
    // Lets each button keep its own 70 by 70 size instead of being resized by the row.
    layout->childControlWidth = layout->childControlHeight = false;
    car->ButtonsRoot = row->transform();
    // These paths have to match the ones used in Register.
    car->SwitcherButtonPrefab = engine::Template{"ui/CarSwitcherButton"};
    car->ButtonButtonPrefab = engine::Template{"ui/CarPushButton"};
  }

  // Built only when the HUD has no popup yet, so one supplied earlier is kept.
  if (hud && !hud->suspensionSetupPopup) hud->suspensionSetupPopup = BuildSuspensionPopup(hud->transform());

  // The phone's driving controls sit where the arrows are drawn (screen pixels from bottom left).
  engine::ControlsKit& kit = engine::ControlsKit::Current();
  // The seat's buttons sit below the chat and pause buttons, clear of the steering and pedals.
  Arrow(kit, "CarLeft", "<", 40.f, 65.f, 90.f);
  // On a 1280 by 720 canvas with positions measured from its centre, the right arrow's (-440,
  // -250) lies at (200, 110) from the bottom left; this area is centred on (205, 110). Move the
  // arrow and its area together.
  Arrow(kit, "CarRight", ">", 160.f, 65.f, 90.f);
  Arrow(kit, "CarUp", "Gas", 1120.f, 125.f, 90.f);
  Arrow(kit, "CarDown", "Brake", 1120.f, 15.f, 90.f);
  Arrow(kit, "CarExit", "Exit", 1190.f, 260.f, 70.f);
  Arrow(kit, "ChangeCamera", "View", 1100.f, 260.f, 70.f);

  if (!injector) return;
  // A missing camera or target becomes null, which BuildCameraRig takes as a request to make one.
  GameObject* holder = injector->CarCamera ? injector->CarCamera.get() : nullptr;
  GameObject* target = injector->CarCameraTarget ? injector->CarCameraTarget->gameObject() : nullptr;
  RyCameraController* rig = BuildCameraRig(holder, target);
  // Written back because either object may have been made just now. BuildCameraRig never assigns
  // `camera` itself, so the follow controller must have found it by the time its object was
  // activated.
  injector->CarCamera = rig->cameraController->camera->gameObject();
  injector->CarCameraTarget = rig->transform();
}

}  // namespace game
