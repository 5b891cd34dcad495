/*
 * Puts a small machine through being saved as a blueprint file and placed again as new bodies.
 * SaveItem leaves the writing to the pool of SaveFileStore, so the tests let that pool go idle
 * before they read a file back, and step the world before they look at lastBlueprintWrite. Create
 * works over later frames and holds LevelSaveService's isLoading until the placement ends. Sets of
 * GUID strings tell the file's identifiers, the machine's and each copy's apart.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/platform/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageDecode.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/logic/ItemsConnector.h"
#include "game/persistence/Blueprint.h"
#include "game/persistence/SaveFileStore.h"
#include "game/player/PlayerController.h"
#include "game/shell/BlueprintNames.h"
#include "tests/game/persistence/RestoreFixture.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

// The restore scene with a local player whose view camera sits at eye height, and a machine of a
// button wired to an engine one metre in front of it.
class Blueprints : public restore_testing::RestoreWorld {
 protected:
  void SetUp() override {
    RestoreWorld::SetUp();
    MakeGroundAndPlayer();
    GameObject* body = GameObject::Create("LocalPlayer");
    // The body stays inactive and Instance is assigned by hand, so the fixture does not rely on
    // the controller's own start-up to publish it.
    body->SetActive(false);
    player = body->AddComponent<game::PlayerController>();
    game::PlayerController::Instance = player;
    view = GameObject::Create("View")->AddComponent<engine::Camera>();
    view->transform()->SetPosition(Vector3(0, 2, 0));
    view->backgroundColor = engine::Color(0.2f, 0.4f, 0.8f, 1.f);
    player->camera = view;
    auto* shot = GameObject::Create("Shot")->AddComponent<engine::Camera>();
    shot->transform()->SetParent(view->transform(), false);
    // Starts switched off, which is the state the first test expects to find again once the
    // picture has been taken.
    shot->SetEnabled(false);
    player->screenshootCamera = shot;
    saver = GameObject::Create("SaveLoadManager")->AddComponent<game::SaveLoadManager>();

    machine = FreeRoot(Vector3(0, 2, 1));
    machine->gameObject()->SetName("Car");
    button = PlacePart("test/button", "button", Vector3(0, 2, 1), machine);
    // The button begins switched on, so the copy's entry in pushed can show later that a part's
    // settings travel with the file.
    pushed[button] = {true, 1};
    motor = PlacePart("test/engine", "engine", Vector3(1, 2, 1), machine);
    game::Connection* from = restore_testing::WireEnd(*button->gameObject());
    game::Connection* to = restore_testing::WireEnd(*motor->gameObject());
    // The direction matters: the wire leaves the button, so it is listed in the
    // OutgoingConnections of the button's end, where the first test looks for it.
    game::ItemsConnector::Instance->ConnectSynced(from, to);
    Step(1);
  }
  void TearDown() override {
    // Instance is static and outlives the fixture, so it is let go by hand before the base class
    // takes the world down.
    game::PlayerController::Instance.Reset();
    RestoreWorld::TearDown();
  }

  std::string FileOf(const std::string& name) { return BlueprintFolder() + "/" + name + ".txt"; }
  static std::string BlueprintFolder() { return game::BlueprintNames::Folder(); }

  // Empty when the file cannot be read, otherwise what ReadBlueprint makes of the text. The pool
  // must be idle first, or the file may not be there yet.
  std::optional<game::WorldFileFormat::Blueprint> Saved(const std::string& name) {
    auto text = engine::Files::ReadText(FileOf(name));
    if (!text) return std::nullopt;
    return game::WorldFileFormat::ReadBlueprint(*text);
  }

  // Places the blueprint and steps until the copy is made; the bodies it made.
  std::vector<game::Root*> Place(const game::ObjectSave& save) {
    // Create merely begins the placement; the six frames let it finish. Handles whose body is
    // already gone are skipped below, so the size of the result counts living bodies.
    saver->Create(save);
    Step(6);
    std::vector<game::Root*> out;
    for (auto& r : saver->lastPlaced())
      if (r) out.push_back(r.get());
    return out;
  }

  // Every identifier a machine carries: its body, its parts and their wire ends.
  static std::set<std::string> Guids(game::Root& root) {
    // For the test machine this comes to five strings: one for the root, two for the parts and two
    // for their wire ends. A part without a wire end adds just its own.
    std::set<std::string> out{root.GUID.ToString()};
    for (game::MultiBlock* part : root.gameObject()->GetComponentsInChildren<game::MultiBlock>(true)) {
      out.insert(part->GUID.ToString());
      if (game::Connection* end = restore_testing::WireEnd(*part->gameObject())) out.insert(end->GUID.ToString());
    }
    return out;
  }

  game::PlayerController* player = nullptr;
  engine::Camera* view = nullptr;
  game::SaveLoadManager* saver = nullptr;
  game::Root* machine = nullptr;
  game::MultiBlock *button = nullptr, *motor = nullptr;
};

TEST_F(Blueprints, ASavedMachineComesBackTwiceInFrontOfTheCameraWithItsOwnIdentifiers) {
  // Taken before SaveItem, because saving gives the machine in the world new identifiers and these
  // would be lost.
  const std::set<std::string> recorded = Guids(*machine);
  ASSERT_TRUE(saver->SaveItem(machine->transform(), "Car"));
  game::SaveFileStore::Pool().WaitIdle();
  Step(1);
  ASSERT_FALSE(saver->lastBlueprintWrite.failed()) << saver->lastBlueprintWrite.error();
  auto file = Saved("Car");
  ASSERT_TRUE(file);
  engine::DecodedImage picture;
  ASSERT_TRUE(engine::DecodeImage(file->picture.data(), file->picture.size(), picture));
  EXPECT_EQ(picture.width, 256);
  EXPECT_EQ(picture.height, 256);
  EXPECT_FALSE(player->screenshootCamera->enabled()) << "the picture camera is off again";
  EXPECT_EQ(player->screenshootCamera->targetTexture(), nullptr);
  ASSERT_EQ(file->save.roots.size(), 1u);
  EXPECT_TRUE(recorded.count(*file->save.roots[0].GUID)) << "the file keeps the identifiers it was saved with";
  EXPECT_FALSE(recorded.count(machine->GUID.ToString())) << "the machine in the world moved on to fresh ones";

  // The player turns and walks; each copy lands one metre ahead of the new view.
  view->transform()->SetPositionAndRotation(Vector3(5, 3, -4), Quaternion::Euler(0, 90, 0));
  std::vector<game::Root*> first = Place(file->save);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_FALSE(game::LevelSaveService::Instance().isLoading);
  // With the view at (5, 3, -4) and turned 90 degrees about y, the local point (0, 0, 1) becomes
  // (6, 3, -4). The button was saved one metre in front of the first view, so its copy belongs
  // there.
  const Vector3 ahead = view->transform()->TransformPoint(Vector3(0, 0, 1));
  // Found by its indificator, so the test does not depend on the order in which the copy's parts
  // are listed.
  game::MultiBlock* copiedButton = nullptr;
  for (auto* part : first[0]->gameObject()->GetComponentsInChildren<game::MultiBlock>(true))
    if (part->indificator() == "button") copiedButton = part;
  ASSERT_NE(copiedButton, nullptr);
  // Along the view, exactly; it has begun to fall since it was let go.
  const Vector3 at = copiedButton->transform()->position();
  EXPECT_NEAR(at.x, ahead.x, 1e-3f);
  EXPECT_NEAR(at.z, ahead.z, 1e-3f);
  EXPECT_NEAR(at.y, ahead.y, 0.1f);
  EXPECT_TRUE(pushed[copiedButton].isOn) << "the part's own settings came back";

  // The same save goes in again without reading the file anew, so differing identifiers can only
  // come from the placement itself.
  std::vector<game::Root*> second = Place(file->save);
  ASSERT_EQ(second.size(), 1u);
  ASSERT_NE(first[0], second[0]);
  // The machine's present set is read here, after the save renewed it. Together with recorded it
  // covers both the old and the new identifiers, and a copy may share none of either.
  const auto a = Guids(*first[0]), b = Guids(*second[0]), original = Guids(*machine);
  EXPECT_EQ(a.size(), 5u);
  for (const auto& g : a) {
    EXPECT_FALSE(b.count(g)) << g;
    EXPECT_FALSE(original.count(g)) << g;
    EXPECT_FALSE(recorded.count(g)) << g;
  }
  // Each copy's wire joins its own button to its own engine.
  for (game::Root* copy : {first[0], second[0]}) {
    game::Connection* from = nullptr;
    for (auto* part : copy->gameObject()->GetComponentsInChildren<game::MultiBlock>(true))
      if (part->indificator() == "button") from = restore_testing::WireEnd(*part->gameObject());
    ASSERT_NE(from, nullptr);
    ASSERT_EQ(from->OutgoingConnections.size(), 1u);
    game::Connection* to = from->OutgoingConnections[0].Connection.get();
    ASSERT_NE(to, nullptr);
    // Walking up from the far end shows whose engine it is. A wire tied to the original or to the
    // other copy would lead to a different Root.
    EXPECT_EQ(to->GetComponentInParent<game::Root>(), copy);
  }
  EXPECT_FALSE(first[0]->rigidbody()->isKinematic()) << "the copy takes part in physics once placed";
}

TEST_F(Blueprints, SavingTheSameMachineTwiceWritesTwoFilesWithDifferentIdentifiers) {
  ASSERT_TRUE(saver->SaveItem(machine->transform(), "Car"));
  // The second save follows without a frame between. It must already see the identifiers that the
  // first one renewed, or both files would hold the same ones.
  ASSERT_TRUE(saver->SaveItem(machine->transform(), "Car1"));
  game::SaveFileStore::Pool().WaitIdle();
  auto one = Saved("Car"), two = Saved("Car1");
  ASSERT_TRUE(one && two);
  EXPECT_NE(one->save.roots[0].GUID, two->save.roots[0].GUID);
  EXPECT_NE(one->save.roots[0].Multiblocks[0].GUID, two->save.roots[0].Multiblocks[0].GUID);
}

TEST_F(Blueprints, ABodyHangingOnTheMachineIsSavedAfterItsParent) {
  game::Root* hangingBody = FreeRoot(Vector3(0, 1, 1));
  PlacePart("test/part", "block", Vector3(0, 1, 1), hangingBody);
  // Hanging the second body under the machine's transform is the one link between them; SaveItem
  // is handed the machine alone and has to find the rest.
  hangingBody->transform()->SetParent(machine->transform(), true);
  ASSERT_TRUE(saver->SaveItem(machine->transform(), "Crane"));
  game::SaveFileStore::Pool().WaitIdle();
  auto file = Saved("Crane");
  ASSERT_TRUE(file);
  ASSERT_EQ(file->save.roots.size(), 2u);
  // The part counts give the order away: the machine has a button and an engine, the hanging body
  // a single block.
  EXPECT_EQ(file->save.roots[0].Multiblocks.size(), 2u);
  EXPECT_EQ(file->save.roots[1].Multiblocks.size(), 1u);
}

TEST_F(Blueprints, ABlueprintWithoutPartsCreatesNothingAndEndsTheLoading) {
  game::ObjectSave empty;
  // Two bodies without a part between them, so no placed part can mark the end of the loading.
  empty.roots.resize(2);
  const size_t before = engine::FindObjectsOfType<game::Root>(true).size();
  EXPECT_TRUE(Place(empty).empty());
  EXPECT_FALSE(game::LevelSaveService::Instance().isLoading);
  EXPECT_EQ(engine::FindObjectsOfType<game::Root>(true).size(), before);
}

TEST_F(Blueprints, AFailedWriteIsToldToThePlayer) {
  // A folder where the file should go: the rename over it fails.
  std::filesystem::create_directories(FileOf("Car") + "/inside");
  // SaveItem still answers true here. The write fails later, on the pool, and shows up in
  // lastBlueprintWrite and in the dialog.
  ASSERT_TRUE(saver->SaveItem(machine->transform(), "Car"));
  game::SaveFileStore::Pool().WaitIdle();
  Step(2);
  EXPECT_TRUE(saver->lastBlueprintWrite.failed());
  EXPECT_TRUE(DialogSaid("could not be saved"));
}

TEST_F(Blueprints, WithoutAPictureCameraAPlainPictureIsStored) {
  // With the handle empty there is no camera to render with, yet the file must still hold a
  // picture that decodes at the usual width.
  player->screenshootCamera.Reset();
  ASSERT_TRUE(saver->SaveItem(machine->transform(), "Plain"));
  game::SaveFileStore::Pool().WaitIdle();
  auto file = Saved("Plain");
  ASSERT_TRUE(file);
  engine::DecodedImage picture;
  ASSERT_TRUE(engine::DecodeImage(file->picture.data(), file->picture.size(), picture));
  EXPECT_EQ(picture.width, 256);
}

TEST_F(Blueprints, NothingHeldSavesNothing) {
  EXPECT_FALSE(saver->SaveItem(nullptr, "Car"));
  // The wait comes before the check so that a write queued by mistake would have reached the
  // folder by then.
  game::SaveFileStore::Pool().WaitIdle();
  EXPECT_FALSE(std::filesystem::exists(FileOf("Car")));
}

}  // namespace

namespace {

TEST_F(Blueprints, LeavingTheSceneMidPlacementHoldsNoPartBack) {
  ASSERT_TRUE(saver->SaveItem(machine->transform(), "Car"));
  game::SaveFileStore::Pool().WaitIdle();
  auto file = Saved("Car");
  ASSERT_TRUE(file);
  saver->Create(file->save);
  // The flag is up as soon as Create returns, before any frame has run. That makes this the moment
  // to take the manager away in the middle of its work.
  EXPECT_TRUE(game::LevelSaveService::Instance().isLoading);
  engine::Object::Destroy(saver->gameObject());
  Step(2);
  EXPECT_FALSE(game::LevelSaveService::Instance().isLoading);
}

TEST_F(Blueprints, ChoosingABlueprintWhereNothingCanPlaceItSaysSo) {
  auto* entry = GameObject::Create("Entry")->AddComponent<game::Blueprint>();
  engine::Object::Destroy(saver->gameObject());
  // The frame lets the destruction take effect, so Instance reads as empty before the entry is
  // asked to load.
  Step(1);
  ASSERT_FALSE(game::SaveLoadManager::Instance);
  entry->LoadObject();
  EXPECT_TRUE(DialogSaid("cannot be placed"));
}

}  // namespace
