/*
 * Saves a machine carrying thirteen functional parts, rebuilds it from that save and checks that
 * settings, wires and joined screens survive. SetUp registers the templates and a catalogue that
 * pairs every part id used here with its template. The test gives the parts known values, turns
 * the world into a LevelSave and then into text, passes the save to Rebuild and looks the new
 * objects up by type. Pointers taken before Rebuild are dead after it, so identities needed later
 * are copied as GUIDs first. At the end the world is written once more and must give the same
 * text.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "game/content/FunctionalContent.h"
#include "game/content/MechanismsContent.h"
#include "game/functional/Cannon.h"
#include "game/functional/Flashlight.h"
#include "game/functional/GoPro.h"
#include "game/functional/PlasmaGun.h"
#include "game/functional/Radio.h"
#include "game/functional/TV.h"
#include "game/functional/TVCamera.h"
#include "game/functional/Teleporter.h"
#include "game/functional/TextSign.h"
#include "game/logic/ItemsConnector.h"
#include "tests/game/persistence/RestoreFixture.h"

using engine::GameObject;
using engine::Vector3;
using namespace game;

namespace {

// A machine holding one of each functional part, saved and rebuilt the way a world is.
class FunctionalSave : public restore_testing::RestoreWorld {
 protected:
  void SetUp() override {
    RestoreWorld::SetUp();
    // Gravity is one setting for the whole process. It is read before the test zeroes it, so that
    // TearDown can put it back.
    gravity = engine::Physics::gravity();
    RegisterMechanismsContent();
    RegisterFunctionalContent();
    Catalogue catalogue;
    // The id doubles as the object name. entry("gopro", ItemKind::camera, "blocks/gopro") gives id
    // and object "gopro", so two entries of one kind, such as camera and gopro, differ by id and
    // prefab.
    auto entry = [&](const char* id, ItemKind kind, const char* prefab) {
      CatalogueEntry e;
      e.id = e.object = id;
      e.kind = kind;
      e.prefab = prefab;
      catalogue.items.push_back(e);
    };
    entry("flashlight", ItemKind::flashlight, "blocks/flashlight");
    entry("textsign", ItemKind::textSign, "blocks/textsign");
    // A sign whose template leaves out the extra settings.
    engine::TemplateRegistry::Register("test/simplesign", [](GameObject& root) { BuildTextSign(root, false); });
    // Same kind as the full sign, so the id is what tells the two templates apart.
    entry("textsign.simple", ItemKind::textSign, "test/simplesign");
    entry("weapon", ItemKind::Weapon, "blocks/cannon");
    entry("plasmagun", ItemKind::Weapon, "blocks/plasmagun");
    entry("tv", ItemKind::tv, "blocks/tv");
    entry("cam.multiscreen", ItemKind::tv, "blocks/cam.multiscreen");
    entry("camera", ItemKind::camera, "blocks/camera");
    entry("gopro", ItemKind::camera, "blocks/gopro");
    entry("radio", ItemKind::mechanism, "blocks/radio");
    entry("teleporter", ItemKind::teleporter, "blocks/teleporter");
    ProductsManager::instance->Build(catalogue);
    rules = GameObject::Create("ItemsConnector")->AddComponent<ItemsConnector>();
    manager = GameObject::Create("SaveLoad")->AddComponent<SaveLoadManager>();
    // The listener captures this, so it has to be unsubscribed in TearDown, before the fixture and
    // its logs are gone.
    logId = engine::Debug::logMessageReceived().Subscribe(
        [this](const std::string& text, const std::string&, engine::LogType) { logs.push_back(text); });
  }
  // Undoes what SetUp put into process-wide registries before the base tears the world down, so
  // that later tests in the same run do not meet these templates, save handlers or the log
  // listener.
  void TearDown() override {
    engine::Physics::SetGravity(gravity);
    engine::Debug::logMessageReceived().Unsubscribe(logId);
    for (auto kind : {ItemKind::flashlight, ItemKind::textSign, ItemKind::Weapon, ItemKind::camera, ItemKind::tv,
                      ItemKind::mechanism})
      PartSaveRegistry::Unregister(kind);
    for (const std::string& p : FunctionalTemplatePaths()) engine::TemplateRegistry::Unregister(p);
    engine::TemplateRegistry::Unregister("test/simplesign");
    for (const std::string& p : MechanismsTemplatePaths()) engine::TemplateRegistry::Unregister(p);
    for (auto kind : {ItemKind::Switch, ItemKind::Sensor}) PartSaveRegistry::Unregister(kind);
    RestoreWorld::TearDown();
  }
  // Needs machine to be set first. Parts go in a row along x. The result is null both when the
  // part could not be placed and when it carries no T, so one assert on the pointers covers both.
  template <class T>
  T* Place(const char* path, const char* id, float x) {
    MultiBlock* part = PlacePart(path, id, Vector3(x, 0, 0), machine);
    return part ? part->GetComponent<T>() : nullptr;
  }
  // Returns the first object that matches, or the first of its type when no match is given. Where
  // several of a type exist, the caller has to narrow the search itself.
  template <class T>
  static T* Find(const std::function<bool(T&)>& match = {}) {
    for (T* t : engine::FindObjectsOfType<T>(false))
      if (!match || match(*t)) return t;
    return nullptr;
  }
  // The wire end is looked up among the part's children, not just on the part's own object.
  static Connection* End(const engine::Component* c) {
    return c->gameObject()->GetComponentInChildren<Connection>(true);
  }
  // Clears the old machine away and loads the save through the same request the game uses. It
  // returns void because the ASSERT macros need that. A failed assert leaves this method but not
  // the calling test, which then stops at its own asserts on the parts it looks up.
  void Rebuild(const LevelSave& save) {
    // Compares the first six characters, so a root named "object12" goes while "ItemsConnector"
    // and "SaveLoad" stay. The load below still needs the manager on "SaveLoad".
    for (GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects())
      if (go->name().compare(0, 6, "object") == 0) engine::Object::Destroy(go);
    // Destroy takes effect during a step, not at the call. Without this one the old parts would
    // still be in the scene when the load begins, and the lookups could find them.
    Step(1);
    LevelSaveService& s = LevelSaveService::Instance();
    s.levelSave = save;
    s.loadRequested = true;
    ASSERT_TRUE(SaveLoadManager::StartRequestedLoad());
    // The load is spread over frames. The limit of 50 turns a load that never ends into a failed
    // assert instead of a hang.
    for (int i = 0; i < 50 && manager->loading(); ++i) Step(1);
    ASSERT_FALSE(manager->loading());
    Step(2);
  }
  // Drops whitespace everywhere, inside quoted strings too: "A B" becomes "AB". That is harmless
  // as long as both sides of a comparison pass through here, and it frees the checks from the
  // writer's indentation.
  static std::string Compact(std::string text) {
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; });
    return text;
  }

  ItemsConnector* rules = nullptr;
  SaveLoadManager* manager = nullptr;
  // Set by the test before its first Place, since the parts are attached to it.
  Root* machine = nullptr;
  std::vector<std::string> logs;
  int logId = 0;
  Vector3 gravity;
};

TEST_F(FunctionalSave, OneOfEachPartComesBackWithItsSettingsWiresAndWalls) {
  MakeGroundAndPlayer();
  // The machine floats, so that the frames the cameras wait do not move it between the saves.
  engine::Physics::SetGravity(Vector3::zero);
  // Centred as the re-centring after a load reckons it, so that the second save compares equal.
  machine = FreeRoot(Vector3(6, 0, 0));
  // The thirteen parts stand at x 0 to 12, whose mean is 6, the x at which the root was made.
  auto* lamp = Place<Flashlight>("blocks/flashlight", "flashlight", 0);
  auto* sign = Place<TextSign>("blocks/textsign", "textsign", 1);
  auto* simple = Place<TextSign>("test/simplesign", "textsign.simple", 2);
  auto* cannon = Place<Cannon>("blocks/cannon", "weapon", 3);
  auto* gun = Place<PlasmaGun>("blocks/plasmagun", "plasmagun", 4);
  auto* left = Place<TV>("blocks/cam.multiscreen", "cam.multiscreen", 5);
  auto* right = Place<TV>("blocks/cam.multiscreen", "cam.multiscreen", 6);
  auto* camera = Place<TVCamera>("blocks/camera", "camera", 7);
  auto* blind = Place<TVCamera>("blocks/camera", "camera", 8);
  // Copied now because the part itself does not outlive Rebuild. A null blind gives an empty GUID
  // here, so the assert below reports the failure instead of a crash.
  const engine::Guid blindGuid = blind ? blind->multiblock()->GUID : engine::Guid();
  auto* gopro = Place<GoPro>("blocks/gopro", "gopro", 9);
  auto* radio = Place<Radio>("blocks/radio", "radio", 10);
  auto* padA = Place<Teleporter>("blocks/teleporter", "teleporter", 11);
  auto* padB = Place<Teleporter>("blocks/teleporter", "teleporter", 12);
  ASSERT_TRUE(lamp && sign && simple && cannon && gun && left && right && camera && blind && gopro && radio && padA &&
              padB);

  // All the numbers set here, such as 0.5, 2.5 and 40, are exact in binary floating point. The
  // text pieces and the equality checks further down can therefore compare without a tolerance.
  lamp->SetColor(engine::Color(0.f, 0.5f, 1.f, 1.f));
  sign->text = "WELCOME";
  sign->UpdateText();
  sign->SetSpeed(2.5f);
  sign->SetColor(engine::Color(1.f, 0.f, 0.f, 1.f));
  cannon->SetInputConnected(true);
  gun->SetLenght(6.f);
  left->SetSize(Vector3(1, 1, 1));
  left->ConnectTVs(right);
  camera->SetFOV(40.f);
  gopro->SetFOV(80.f);
  // A camera part whose camera is gone keeps no camera record.
  engine::Object::DestroyImmediate(blind->camera->gameObject());
  radio->SetOn(true);
  // The camera is wired to the left screen alone. The right one has to get its picture through the
  // joined wall, which the assert after the steps confirms before anything is saved.
  rules->Connect(End(left), End(camera));
  rules->Connect(End(padA), End(padB));
  Step(2);
  ASSERT_TRUE(left->showsPicture() && right->showsPicture());
  ASSERT_EQ(padA->targetTeleporter.get(), padB);

  LevelSaveService& s = LevelSaveService::Instance();
  const LevelSave before = s.BuildLevelSave(false);
  const std::string file = Compact(WorldFileFormat::WriteWorld(before));
  // The piece is compacted like the file, so an expected fragment may be written with or without
  // spaces.
  const auto has = [&](const std::string& piece) { return file.find(Compact(piece)) != std::string::npos; };
  EXPECT_TRUE(has(R"("flashlight":{"color":{"r":0.0,"g":0.5,"b":1.0,"a":1.0}})")) << file;
  EXPECT_TRUE(has(R"("textSign":{"text":"WELCOME","speed":2.5,"color":{"r":1.0,"g":0.0,"b":0.0,"a":1.0}})")) << file;
  EXPECT_TRUE(has(R"("plasmaGun":{"length":6.0})")) << file;
  EXPECT_TRUE(has(R"("Cannon":{"isInputConnected":true})")) << file;
  EXPECT_TRUE(has(R"("camera":{"fov":40.0})")) << file;
  // The raw string is interrupted to insert the right screen's GUID. The closing bracket directly
  // after it means that the list holds this one screen and no other.
  EXPECT_TRUE(has(R"("connectedTVs":[")" + right->GUID() + "\"],\"scale\":{\"x\":1.0,\"y\":1.0,\"z\":1.0}")) << file;
  EXPECT_TRUE(has(R"("mechanism":{"isOn":true})")) << file;
  // Three parts are of kind camera: two plain ones and the gopro. The one whose camera was
  // destroyed has no record, which leaves 2. The simple sign is told from the other by its
  // untouched text "TEXT", and it counts only when it has no Connection.
  int cameraRecords = 0, simpleSigns = 0;
  for (const RootSave& root : before.DynamicRoots)
    for (const MultiblockSave& part : root.Multiblocks) {
      if (part.ItemType == ItemKind::camera) cameraRecords += part.camera ? 1 : 0;
      if (part.textSign && part.textSign->text == "TEXT") simpleSigns += part.Connection ? 0 : 1;
      if (part.ItemType == ItemKind::teleporter) {
        EXPECT_TRUE(part.Connection) << "a teleporter keeps only its wire";
      }
    }
  EXPECT_EQ(cameraRecords, 2) << "the camera whose camera is gone has no record";
  EXPECT_EQ(simpleSigns, 1) << "a simple sign keeps no wire end";

  // Taken before Rebuild destroys the screen. GUIDs come back with the save, so this finds the
  // same screen again among the two.
  const std::string leftGuid = left->GUID();
  // Leaves just the messages of the load itself for the check that follows it.
  logs.clear();
  Rebuild(before);
  for (const std::string& line : logs) EXPECT_EQ(line.find("no mechanism record"), std::string::npos) << line;

  auto* lamp2 = Find<Flashlight>();
  auto* sign2 = Find<TextSign>([](TextSign& t) { return t.text == "WELCOME"; });
  auto* gun2 = Find<PlasmaGun>();
  // A lookup by type can also return parts of a derived type. Comparing the exact type name keeps
  // one of those from standing in for the plain cannon, and likewise for the camera below.
  auto* cannon2 = Find<Cannon>([](Cannon& c) { return std::string(c.TypeName()) == "Cannon"; });
  auto* camera2 = Find<TVCamera>([](TVCamera& c) { return std::string(c.TypeName()) == "TVCamera" && c.camera; });
  auto* gopro2 = Find<GoPro>();
  auto* left2 = Find<TV>([&](TV& t) { return t.GUID() == leftGuid; });
  auto* radio2 = Find<Radio>();
  ASSERT_TRUE(lamp2 && sign2 && gun2 && cannon2 && camera2 && gopro2 && left2 && radio2);
  EXPECT_EQ(lamp2->color, engine::Color(0.f, 0.5f, 1.f, 1.f));
  EXPECT_EQ(sign2->shownText(), "WELCOME");
  EXPECT_EQ(sign2->speed, 2.5f);
  EXPECT_EQ(sign2->color, engine::Color(1.f, 0.f, 0.f, 1.f));
  EXPECT_EQ(gun2->length, 6.f);
  EXPECT_TRUE(cannon2->isInputConnected());
  EXPECT_EQ(camera2->camera->fieldOfView, 40.f);
  EXPECT_EQ(gopro2->camera->fieldOfView, 80.f);
  EXPECT_TRUE(radio2->isOn());
  // An assert rather than an expectation, because element 0 is read a few lines on.
  ASSERT_EQ(left2->connectedTVs.size(), 1u) << "the wall is joined again";
  EXPECT_TRUE(left2->connectedToCamera) << "the camera's wire is made again";
  EXPECT_TRUE(left2->showsPicture());
  EXPECT_TRUE(left2->connectedTVs[0].tv->showsPicture());
  std::vector<Teleporter*> pads = engine::FindObjectsOfType<Teleporter>(false);
  ASSERT_EQ(pads.size(), 2u);
  // Checked in both directions, so the order in which the two pads are found does not matter.
  EXPECT_EQ(pads[0]->targetTeleporter.get(), pads[1]) << "the pair comes back through its wire";
  EXPECT_EQ(pads[1]->targetTeleporter.get(), pads[0]);

  // The template gives the blind camera its camera back: take it away again to compare.
  for (MultiBlock* part : engine::FindObjectsOfType<MultiBlock>(false))
    if (part->GUID == blindGuid)
      if (auto* c = part->GetComponent<TVCamera>()) engine::Object::DestroyImmediate(c->camera->gameObject());
  // Comparing the whole text also covers whatever the checks above do not name, such as positions
  // and GUIDs.
  EXPECT_EQ(Compact(WorldFileFormat::WriteWorld(s.BuildLevelSave(false))), file) << "and saves back the same";
}

}  // namespace
