/*
 * Checks the functional parts one at a time in an offline world: lamp, sign, plasma gun, screen
 * and camera, teleporter, radio and die. A test spawns parts from their templates, changes them
 * through local setters, wires, switches, save records or by calling the RPC handlers directly as
 * a peer's message would, and then reads the visible result from lights, materials, text meshes
 * and audio sources. Local setters and received calls are checked apart because they can treat the
 * same bad value differently. Effects that need time are read after Step or StepSeconds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/construction/BrickAutoDestroy.h"
#include "game/functional/Flashlight.h"
#include "game/functional/PlasmaGun.h"
#include "game/functional/Radio.h"
#include "game/functional/SignText.h"
#include "game/functional/TV.h"
#include "game/functional/TVCamera.h"
#include "game/functional/Teleporter.h"
#include "game/functional/TextSign.h"
#include "game/logic/Switcher.h"
#include "game/persistence/LevelSaveService.h"
#include "game/persistence/SaveRecords.h"
#include "tests/game/functional/FunctionalPartsFixture.h"

using namespace engine;
using namespace game;

namespace {

// NaN compares false with every number, so a check that rejects values below the minimum or above
// the maximum would let it through. That is why it is tried beside ordinary values out of range.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class FunctionalParts : public functional_parts_testing::FunctionalPartsWorld {
 protected:
  // Reads the colour back from the glow's material, so the tests see what is drawn and not only
  // the colour the lamp has stored.
  static Color Emission(Flashlight* lamp) { return lamp->glow->material()->GetColor("_EmissionColor"); }
};

TEST_F(FunctionalParts, ALampShinesInItsColourOnlyWhileOnAndASwatchOnADarkLampStoresTheColour) {
  auto* lamp = Make<Flashlight>("blocks/flashlight");
  ASSERT_TRUE(lamp && lamp->light && lamp->glow);
  EXPECT_FALSE(lamp->light->enabled()) << "a new lamp is dark";

  // The lamp window's swatch pick: colour, then the state, then the call.
  const Color red(1.f, 0.f, 0.f, 1.f);
  lamp->SetColor(red);
  lamp->UpdateLight();
  lamp->Sync();
  EXPECT_EQ(lamp->color, red);
  EXPECT_FALSE(lamp->light->enabled()) << "a lamp that is off stays dark after a swatch pick";
  EXPECT_EQ(Emission(lamp), Color::black);

  lamp->SetOn(true);
  EXPECT_TRUE(lamp->light->enabled());
  EXPECT_EQ(lamp->light->color, red);
  // Each channel is the light's colour times three while alpha stays 1: red 1 gives 3, green and
  // blue 0 stay 0.
  EXPECT_EQ(Emission(lamp), Color(3.f, 0.f, 0.f, 1.f)) << "the lens outshines the light";
  const Color blue(0.f, 0.f, 1.f, 1.f);
  // SetColor stands alone here, without UpdateLight or Sync, so a lit lamp has to repaint from the
  // setter itself.
  lamp->SetColor(blue);
  EXPECT_EQ(Emission(lamp), Color(0.f, 0.f, 3.f, 1.f)) << "a lit lamp takes a new colour at once";
  lamp->SetOn(false);
  EXPECT_FALSE(lamp->light->enabled());
  EXPECT_EQ(Emission(lamp), Color::black);
}

TEST_F(FunctionalParts, PeersAndFilesCannotGiveALampAColourOutOfRange) {
  auto* lamp = Make<Flashlight>("blocks/flashlight");
  const Color green(0.f, 1.f, 0.f, 1.f);
  // Sets a valid green, lit state first; the refusals below are measured against it.
  lamp->RPCSyncFlashlight(0.f, 1.f, 0.f, true);
  EXPECT_EQ(lamp->color, green);
  EXPECT_TRUE(lamp->light->enabled());
  EXPECT_TRUE(lamp->getSync) << "a received state is not sent back";
  for (float bad : {kNaN, kInf, -0.5f, 7.f}) {
    // The bad red comes together with on = false. A lamp that is still green and still lit shows
    // that no argument is applied when one of them is refused. 7 is finite, so a test for finite
    // numbers alone would not stop it.
    lamp->RPCSyncFlashlight(bad, 0.f, 0.f, false);
    EXPECT_EQ(lamp->color, green) << bad;
    EXPECT_TRUE(lamp->isOn()) << "the whole call is dropped";
  }
  MultiblockSave record;
  // A save record is a second way in for a colour, and a NaN in it must likewise leave the green
  // from the first valid call.
  record.flashlight = FlashLightSave{Color(kNaN, 0.f, 0.f, 1.f)};
  lamp->SetupFromSave(record);
  EXPECT_EQ(lamp->color, green);
}

TEST_F(FunctionalParts, SignTextIsPlainAndCapped) {
  struct Case {
    std::string in, out;
  };
  const std::string longText(SignText::kMaxLength + 40, 'a');
  // A newline is kept, a tab becomes a space and other control characters go: from the escape
  // sequence only its printable rest, "[31m", remains. Valid UTF-8 passes unchanged, while the
  // lone lead byte C3 at the end becomes the replacement character EF BF BD. The last text is 40
  // characters over the limit and loses exactly those.
  const std::vector<Case> cases = {
      {"Hello", "Hello"},
      {"two\nlines", "two\nlines"},
      {"tab\there", "tab here"},
      {std::string("bell\x07") + "\x1b[31mred", "bell[31mred"},
      {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},
      {"cut \xC3", "cut \xEF\xBF\xBD"},
      {longText, std::string(SignText::kMaxLength, 'a')},
  };
  for (const Case& c : cases) EXPECT_EQ(SignText::Clean(c.in), c.out) << c.in;
  std::string wide;
  // This character takes two bytes, so the text has kMaxLength + 5 characters in 2 * kMaxLength +
  // 10 bytes. A cap counted in bytes would keep only about half of the characters allowed.
  for (size_t i = 0; i < SignText::kMaxLength + 5; ++i) wide += "\xC3\xA9";
  EXPECT_EQ(SignText::Length(SignText::Clean(wide)), SignText::kMaxLength) << "capped in characters, not bytes";
}

TEST_F(FunctionalParts, ASignShowsItsTextUnlessAnInputHoldsItOffAndScrollsLongText) {
  auto* sign = Make<TextSign>("blocks/textsign");
  auto* sw = Make<Switcher>("blocks/switch", Vector3(3, 0, 0));
  ASSERT_TRUE(sign && sign->runningText && sw);
  // text is a plain field, so assigning it draws nothing; UpdateText has to follow before the mesh
  // is read.
  sign->text = "HI";
  sign->UpdateText();
  EXPECT_EQ(sign->textMesh->text, "HI");

  // Having no input counts as on: the sign showed its text before this call, goes blank when tied
  // to a switch that is off, and shows the text again once the switch is disconnected.
  sign->SetInput(sw);
  EXPECT_EQ(sign->shownText(), "") << "wired to a switch that is off: blank";
  sw->SetOn(true);
  EXPECT_EQ(sign->shownText(), "HI");
  sw->SetOn(false);
  EXPECT_EQ(sign->textMesh->text, "");
  sign->DisconnectInput(sw);
  EXPECT_EQ(sign->textMesh->text, "HI") << "unwired, the sign shows its text again";

  // At 19 characters this line is longer than the sign's window, which is what makes it scroll.
  // The mesh then holds just visibleCharacters of it at a time, and half a second is enough for
  // that slice to change.
  sign->text = "A LONG LINE OF TEXT";
  sign->SetSpeed(4.f);
  sign->UpdateText();
  const std::string first = sign->textMesh->text;
  EXPECT_EQ(SignText::Length(first), size_t(sign->runningText->visibleCharacters));
  StepSeconds(0.5);
  EXPECT_NE(sign->textMesh->text, first) << "longer than the window, it runs";

  sign->SetColor(Color(0.2f, 0.4f, 0.6f, 0.5f));
  EXPECT_EQ(sign->color, Color(0.2f, 0.4f, 0.6f, 1.f)) << "stored opaque";
  EXPECT_EQ(sign->textMesh->color, Color(0.2f, 0.4f, 0.6f, 0.5f)) << "the text takes the colour as given";
}

TEST_F(FunctionalParts, ASignDropsPeerSettingsOutOfRangeAndCleansPeerText) {
  auto* sign = Make<TextSign>("blocks/textsign");
  // Known valid settings come first, so finding 2 and white after each bad call means that the
  // call changed nothing. kMaxSpeed + 1 tries the upper limit from just outside.
  sign->SetSpeed(2.f);
  sign->SetColor(Color::white);
  for (float bad : {kNaN, kInf, -1.f, TextSign::kMaxSpeed + 1.f}) {
    sign->RPCSetSpeed(bad);
    EXPECT_EQ(sign->speed, 2.f) << bad;
    sign->RPCSetColor(bad, 0.f, 0.f, 1.f);
    EXPECT_EQ(sign->color, Color::white) << bad;
  }
  // Received text goes through the same rules as SignText::Clean: the control character is gone
  // and the 1000 letters are cut to kMaxLength.
  sign->RPCUpdateText(std::string(1000, 'x') + "\x01");
  EXPECT_EQ(sign->text, std::string(SignText::kMaxLength, 'x'));
  EXPECT_FALSE(sign->getSync) << "a received setting leaves the state's echo flag as it was";
}

TEST_F(FunctionalParts, APlasmaGunsLengthIsNeverBelowOne) {
  auto* gun = Make<PlasmaGun>("blocks/plasmagun");
  ASSERT_TRUE(gun && gun->beam);
  struct Case {
    float in, length;
  };
  // The local setter raises low values instead of refusing them: 0.2 and -3 both end as 1, while
  // 5.5 and 10 are kept. The row with 10 has to stay last, because the checks after the loop
  // expect that length to be still in place.
  for (const Case& c : std::vector<Case>{{0.2f, 1.f}, {-3.f, 1.f}, {1.f, 1.f}, {5.5f, 5.5f}, {10.f, 10.f}}) {
    gun->SetLenght(c.in);
    EXPECT_EQ(gun->length, c.length) << c.in;
  }
  gun->SetLenght(kNaN);
  EXPECT_EQ(gun->length, 10.f) << "not a number: ignored";
  // The same 0.2 that SetLenght turns into 1 is refused here and leaves 10 standing, so a peer's
  // value is not adjusted to fit.
  gun->RPCSetLenght(0.2f);
  EXPECT_EQ(gun->length, 10.f) << "a peer's value out of the window's range is dropped";
  gun->RPCSetLenght(3.f);
  EXPECT_EQ(gun->length, 3.f);
  gun->SetOn(true);
  EXPECT_TRUE(gun->beam->gameObject()->activeSelf());
  // Point 1 is the far end of the beam. With the length 3 accepted just above, it lies 3 units
  // along z.
  EXPECT_EQ(gun->beam->GetPosition(1), Vector3(0, 0, 3)) << "the beam is drawn at its length";
}

TEST_F(FunctionalParts, AScreenShowsOneCameraAndGoesDarkWhenUnwired) {
  auto* tv = Make<TV>("blocks/tv");
  auto* camera = Make<TVCamera>("blocks/camera", Vector3(0, 0, 5));
  auto* second = Make<TVCamera>("blocks/camera", Vector3(3, 0, 5));
  ASSERT_TRUE(tv && camera && second);
  EXPECT_FALSE(camera->camera->enabled()) << "a camera that shows nowhere draws nothing";

  ASSERT_TRUE(Wire(tv, camera));
  // The step gives screen and camera a frame to act on the new wire before the picture is checked.
  Step();
  EXPECT_TRUE(tv->connectedToCamera);
  EXPECT_TRUE(tv->showsPicture());
  EXPECT_EQ(tv->source(), camera);
  EXPECT_TRUE(camera->camera->enabled());
  ASSERT_TRUE(camera->camera->targetTexture());
  EXPECT_EQ(camera->camera->targetTexture()->width(), camera->pictureSize) << "a small picture";
  // The camera's render target and the screen's main texture must be one object; two textures of
  // equal size would leave the screen without the camera's picture.
  EXPECT_EQ(tv->screenRenderer->material()->mainTexture(), camera->camera->targetTexture());

  // A refusal must leave both sides as they were: the screen keeps its first source and the second
  // camera stays off.
  EXPECT_FALSE(Wire(tv, second)) << "a screen that shows a camera refuses a second one";
  EXPECT_EQ(tv->source(), camera);
  EXPECT_FALSE(second->camera->enabled());

  Unwire(tv, camera);
  Step();
  EXPECT_FALSE(tv->connectedToCamera);
  EXPECT_FALSE(tv->showsPicture()) << "unwired, the screen is off";
  EXPECT_FALSE(camera->camera->enabled());
  // The old wire must be gone from the screen's own end, since the next line wires that same end
  // to the other camera.
  EXPECT_TRUE(End(tv)->OtherConnections.empty());
  EXPECT_TRUE(Wire(tv, second)) << "and free for another camera";
}

TEST_F(FunctionalParts, ACameraWaitsForTheWorldToLoadAndFollowsItsInputAndItsDeletion) {
  auto* tv = Make<TV>("blocks/tv");
  auto* camera = Make<TVCamera>("blocks/camera", Vector3(0, 0, 5));
  auto* sw = Make<Switcher>("blocks/switch", Vector3(3, 0, 0));
  // Set before the wire is made, so no frame can pass in which the pair is joined but not held
  // back. The service is shared, so the flag is cleared again within the test.
  LevelSaveService::Instance().isLoading = true;
  ASSERT_TRUE(Wire(tv, camera));
  Step(3);
  EXPECT_FALSE(tv->showsPicture()) << "held back while the world loads";
  // Nothing is wired a second time here: a wire made during loading has to take effect by itself
  // once the flag drops.
  LevelSaveService::Instance().isLoading = false;
  Step(2);
  EXPECT_TRUE(tv->showsPicture());

  // The camera showed its picture without an input, so only a connected switch that is off darkens
  // it, the same rule as for the sign.
  camera->SetInput(sw);
  Step();
  EXPECT_FALSE(tv->showsPicture()) << "a camera switched off shows black";
  EXPECT_FALSE(camera->camera->enabled());
  sw->SetOn(true);
  Step();
  EXPECT_TRUE(tv->showsPicture());
  EXPECT_TRUE(camera->camera->enabled());

  // Only the screen is read after this, because the camera pointer must not be used once its
  // object is destroyed.
  Object::Destroy(camera->gameObject());
  Step(2);
  EXPECT_FALSE(tv->showsPicture()) << "a deleted camera leaves its screen dark";
}

TEST_F(FunctionalParts, TheFieldOfViewStaysInTheWindowsRange) {
  auto* camera = Make<TVCamera>("blocks/camera");
  camera->SetFOV(90.f);
  // 176 is refused and 175 is taken below, which pins the upper end of the range; 0 is refused at
  // the lower end. The value is read from the inner camera, so it is the one used for drawing.
  for (float bad : {kNaN, 0.f, 176.f, -kInf}) {
    camera->RPCSetFOV(bad);
    EXPECT_EQ(camera->camera->fieldOfView, 90.f) << bad;
  }
  camera->RPCSetFOV(175.f);
  EXPECT_EQ(camera->camera->fieldOfView, 175.f);
}

TEST_F(FunctionalParts, TeleportersPairOnceAndAThirdIsRefused) {
  auto* a = Make<Teleporter>("blocks/teleporter");
  auto* b = Make<Teleporter>("blocks/teleporter", Vector3(5, 0, 0));
  auto* c = Make<Teleporter>("blocks/teleporter", Vector3(10, 0, 0));
  ASSERT_TRUE(a && b && c && a->effects);
  EXPECT_FALSE(a->effects->activeSelf());
  ASSERT_TRUE(Wire(a, b));
  // The link is held on both sides, each teleporter pointing at the other, so wiring and unwiring
  // have to change the two together.
  EXPECT_EQ(a->targetTeleporter.get(), b);
  EXPECT_EQ(b->targetTeleporter.get(), a);
  EXPECT_TRUE(a->effects->activeSelf() && b->effects->activeSelf());
  // The paired teleporter is tried once as the second end and once as the first, so the refusal
  // cannot depend on the order of the clicks.
  EXPECT_FALSE(Wire(c, a)) << "a paired teleporter refuses a third";
  EXPECT_FALSE(Wire(b, c));
  EXPECT_FALSE(c->targetTeleporter);

  Unwire(a, b);
  EXPECT_FALSE(a->targetTeleporter || b->targetTeleporter);
  EXPECT_FALSE(a->effects->activeSelf());
  EXPECT_TRUE(End(a)->OtherConnections.empty() && End(b)->OtherConnections.empty());
  // c was refused twice above and must have kept nothing from those attempts, or this wiring would
  // not go through.
  EXPECT_TRUE(Wire(b, c)) << "both are free again";
}

TEST_F(FunctionalParts, ASeparableScreenStretchesFromItsCornerAndWallsShareOnePicture) {
  auto* big = Make<TV>("blocks/cam.multiscreen");
  auto* plain = Make<TV>("blocks/tv", Vector3(0, 5, 0));
  ASSERT_TRUE(big && plain && big->canSeperate && !plain->canSeperate);
  const Vector3 base = big->screen->localScale(), at = big->screen->localPosition();
  const Vector3 wireAt = big->wirePoint->localPosition();
  big->SetSize(Vector3(3, 2, 1));
  EXPECT_EQ(big->screen->localScale(), Vector3(base.x * 3, base.y * 2, base.z));
  // The centre moves by half of the cells added, so growth goes one way only: x grows from 1 to 3
  // and moves by (3 - 1) / 2 = 1, y grows from 1 to 2 and moves by 0.5.
  EXPECT_EQ(big->screen->localPosition(), at + Vector3(1, 0.5f, 0));
  EXPECT_EQ(big->wirePoint->localPosition(), wireAt + Vector3(1, 0.5f, 0)) << "the wire point moves with it";
  // No cells, not a number, and one cell over the limit in y: each must leave the size 3 by 2 set
  // above.
  for (const Vector3& bad : {Vector3(0, 1, 1), Vector3(kNaN, 1, 1), Vector3(1, TV::kMaxCells + 1, 1)}) {
    big->RPCSetSize(bad);
    EXPECT_EQ(big->scale, Vector3(3, 2, 1));
  }

  // A wall of two screens side by side: each shows its half of the picture.
  auto* left = Make<TV>("blocks/cam.multiscreen", Vector3(10, 0, 0));
  auto* right = Make<TV>("blocks/cam.multiscreen", Vector3(11, 0, 0));
  auto* camera = Make<TVCamera>("blocks/camera", Vector3(10, 0, 5));
  // A wall is described by the lead screen's list of GUIDs, and UpdateTVs turns that list into
  // pointers. Clearing the right screen's list leaves the left one as the only lead of the two.
  right->connectedTVsGuid.clear();
  left->connectedTVsGuid = {right->GUID()};
  // The two unrelated screens are passed along as well and must not be drawn into the wall, so the
  // left screen ends with exactly one partner.
  TV::UpdateTVs({left, right, big, plain});
  ASSERT_EQ(left->connectedTVs.size(), 1u);
  EXPECT_EQ(right->wall(), left);
  ASSERT_TRUE(Wire(left, camera));
  Step();
  EXPECT_TRUE(right->showsPicture()) << "the joined screen shows the wall's picture";
  // The wall is 2 cells wide and 1 high, so each screen shows 1/2 of the width and the full
  // height. The left one starts at 0 and the right one, a cell further, at 1/2.
  EXPECT_EQ(left->screenRenderer->material()->mainTextureScale(), Vector2(0.5f, 1.f));
  EXPECT_EQ(left->screenRenderer->material()->mainTextureOffset(), Vector2(0.f, 0.f));
  EXPECT_EQ(right->screenRenderer->material()->mainTextureOffset(), Vector2(0.5f, 0.f));
  // Leaving from the member's side has to clear the lead's pointer and its GUID alike; a GUID left
  // behind could join the pair again at the next UpdateTVs.
  right->Disconnect();
  EXPECT_TRUE(left->connectedTVs.empty());
  EXPECT_TRUE(left->connectedTVsGuid.empty());
  EXPECT_FALSE(right->showsPicture());
  EXPECT_EQ(left->screenRenderer->material()->mainTextureScale(), Vector2(1.f, 1.f));
}

TEST_F(FunctionalParts, ARadioPlaysOnALoopWhileOnAndPicksUpWhereItStopped) {
  auto* radio = Make<Radio>("blocks/radio");
  ASSERT_TRUE(radio && radio->source);
  EXPECT_FALSE(radio->source->isPlaying());
  radio->SetOn(true);
  EXPECT_TRUE(radio->source->isPlaying());
  EXPECT_TRUE(radio->source->loop);
  StepSeconds(1.0);
  radio->SetOn(false);
  EXPECT_FALSE(radio->source->isPlaying());
  const float stopped = radio->time();
  EXPECT_NEAR(stopped, 1.f, 0.1f);
  radio->SetOn(true);
  // A restart from the beginning would read near 0, far outside this tolerance around the second
  // already played.
  EXPECT_NEAR(radio->source->time(), stopped, 1e-3f);

  MultiblockSave record;
  record.mechanism = MechanismSave{true};
  // 3 seconds differs clearly from the roughly 1 second reached above, so the position can only
  // have come from the record.
  record.radio = RadioSave{3.f};
  radio->SetupFromSave(record);
  EXPECT_NEAR(radio->time(), 3.f, 1e-3f);
  radio->SetTime(kNaN);
  EXPECT_NEAR(radio->time(), 3.f, 1e-3f);
}

TEST_F(FunctionalParts, ADieAtRestFadesAwayOnItsOwner) {
  GameObject* die = Instantiate("blocks/dices", Vector3(0, 2, 0), Quaternion::identity);
  ASSERT_TRUE(die);
  auto* ending = die->GetComponent<BrickAutoDestroy>();
  // The Ref reads as null once the die is destroyed, while the raw pointer would dangle, so the
  // final check goes through the Ref.
  Ref<GameObject> alive(die);
  ASSERT_TRUE(ending);
  Step(2);
  EXPECT_FALSE(ending->enabled()) << "falling, it stays";
  // Putting the body to sleep by hand brings the rest state at once, without waiting for the die
  // to fall and settle.
  die->GetComponent<Rigidbody>()->Sleep();
  Step(2);
  EXPECT_TRUE(ending->enabled()) << "at rest, its countdown starts";
  // Its times are drawn from 0.5 to 1.5 of the template's, and the shrinking eases out.
  StepSeconds(ending->delay * 1.5 + ending->destroingTime * 1.5 * 8 + 1.0);
  EXPECT_FALSE(alive) << "gone after its countdown";
}

}  // namespace
