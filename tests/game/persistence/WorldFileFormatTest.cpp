/*
 * Pins the text forms of a saved world and of a blueprint. EveryRecord fills a LevelSave in
 * memory, and the golden test compares its written text with a stored file, then reads that file
 * and writes it again, so writer and reader are held to the same bytes. The remaining tests cover
 * the lines that give the map name, nulls and empty lists, padding of sequencer tables, and the
 * blueprint's records, bar and Base64 picture. The tests work on values and strings without a
 * scene, and share no state.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/persistence/Base64.h"
#include "game/persistence/SaveJson.h"
#include "game/persistence/WorldFileFormat.h"

using engine::Color;
using engine::Quaternion;
using engine::Vector3;
using namespace game;

namespace {

// A world file as the game writes it; it changes only with the file format.
std::string GoldenPath() { return std::string(TINKER_ASSETS_DIR) + "/persistence/golden_world.txt"; }

// Binary mode keeps line ends as they are on disk, which a byte-for-byte comparison needs. A file
// that cannot be opened gives an empty string, and the golden test stops on that before it
// compares.
std::string ReadGolden() {
  std::ifstream in(GoldenPath(), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The count is passed apart from the outgoing list because the two can differ: the engine's end
// below lists no outgoing wire but counts 1, since the button's wire arrives there.
ConnectionSave Wire(ItemKind kind, const char* guid, std::vector<std::string> out, int count) {
  ConnectionSave c;
  c.ItemType = kind;
  c.GUID = guid;
  c.OutgoingConnections = std::move(out);
  c.ConnectionsCount = count;
  return c;
}

// Sets what the parts here have in common and leaves the optional records unset, so a caller adds
// just the ones its part should carry.
MultiblockSave Part(ItemKind kind, const char* id, const char* guid, Vector3 at) {
  MultiblockSave m;
  m.GUID = guid;
  m.Position = at;
  m.pillar = Vector3(0, 1, 0);
  m.Rotation = Quaternion::identity;
  m.ItemType = kind;
  m.indificator = id;
  return m;
}

// A world holding every record, each with values that are not their defaults.
LevelSave EveryRecord() {
  LevelSave w;
  w.MapName = "forest";
  w.time = 60.f;
  w.daylock = true;
  w.PlayerPosition = Vector3(1.5f, 2.f, -3.25f);
  // A quarter turn gives quaternion components near 0.7071, so the text also holds floats that
  // have no short exact form.
  w.PlayerRotation = Quaternion::Euler(0, 90, 0);
  // Ten slots with the first three and the last filled, so a writer that dropped empty entries
  // would move the bearing and change the text.
  w.QuickAccess = {"block", "button", "engine", "", "", "", "", "", "", "bearing"};

  RootSave ground;
  ground.GUID = "00000000-0000-4000-8000-000000000001";
  w.GroundRoot = ground;

  RootSave body;
  body.GUID = "00000000-0000-4000-8000-000000000002";
  body.side = "None";
  body.Position = Vector3(0, 0.5f, 10);
  body.Rotation = Quaternion::identity;
  body.Mass = 3.5f;
  // The second entry is null on purpose: a list of GUIDs has to keep an empty place through
  // writing and reading.
  body.rigidbodiesGUID = {"00000000-0000-4000-8000-000000000002", std::nullopt};

  MultiblockSave block = Part(ItemKind::block, "block", "10000000-0000-4000-8000-000000000001", Vector3(0, 0, 0));
  block.colorful = ColorfulSave{Color(1.f, 0.5f, 0.25f, 1.f)};
  block.IsGrounded = true;
  body.Multiblocks.push_back(block);

  MultiblockSave button = Part(ItemKind::Button, "button", "10000000-0000-4000-8000-000000000002", Vector3(1, 0, 0));
  button.PushButton = PushButtonSave{true, 2};
  // The button's one outgoing GUID is that of the engine's wire end, set on the next part.
  button.Connection =
      Wire(ItemKind::Button, "20000000-0000-4000-8000-000000000001", {"20000000-0000-4000-8000-000000000002"}, 1);
  body.Multiblocks.push_back(button);

  MultiblockSave engine = Part(ItemKind::Engine, "engine", "10000000-0000-4000-8000-000000000003", Vector3(2, 0, 0));
  engine.Engine = EngineSave{120.f, 30.5f, true};
  engine.Connection = Wire(ItemKind::Engine, "20000000-0000-4000-8000-000000000002", {}, 1);
  body.Multiblocks.push_back(engine);

  // One part carries many optional records at once. No real part needs to look like this; it is a
  // short way to get their members into the golden text.
  MultiblockSave many =
      Part(ItemKind::Controller, "controller", "10000000-0000-4000-8000-000000000004", Vector3(3, 0, 0));
  many.Switch = SwitchSave{true, 4};
  // The first line has three pairs and the second one, so the table is padded before it is
  // written: the second line becomes 10, 1 and then two pairs of -1, -1.
  many.controller = ControllerSave{1.5f, true, false, BuildSequencerTable({{{90, 1}, {0, 0.5f}, {45, 2}}, {{10, 1}}})};
  many.timerController = TimerControllerSave{3, false, true, BuildSequencerTable({{{1, 0.25f}}})};
  many.Sensor = SensorSave{true, 12, false, true, false, true};
  many.flashlight = FlashLightSave{Color(0.f, 0.f, 1.f, 0.5f)};
  many.plasmaGun = PlasmaGunSave{7.5f};
  // The 1e-5 sends a very small float through the writer's number form.
  many.thruster = ThrusterSave{50.f, 1e-5f, false};
  many.DriverSeat = DriverSeatSave{-15.f};
  many.hoverEngine = HoverEngineSave{3, 20.f};
  many.suspension = SuspensionSave{
      Vector3(0, 180, 0), 100, 2, Vector3(0, 1, 0), Vector3(1, 0, 0), "10000000-0000-4000-8000-000000000001", ""};
  many.mechanism = MechanismSave{true};
  many.Cannon = CannonSave{true};
  many.camera = TVCameraSave{60.f};
  many.radio = RadioSave{12.25f};
  many.timer = TimerSave{0.1f, true, false, true, false};
  many.logicGate = LogicGateSave{"XNOR"};
  many.tv = TVSave{"30000000-0000-4000-8000-000000000001", {"30000000-0000-4000-8000-000000000002"}, Vector3(2, 1, 1)};
  // The quotes must be escaped in JSON, and the bar is the character that blueprints use as their
  // separator.
  many.textSign = TextSignSave{"Hello | \"world\"", 0.5f, Color(1.f, 1.f, 1.f, 1.f)};
  body.Multiblocks.push_back(many);

  BearingSave bearing;
  bearing.BlockPoint = Point(0, 0, 0);
  bearing.GUID = "40000000-0000-4000-8000-000000000001";
  bearing.Position = Vector3(0, -0.5f, 0);
  bearing.Scale = Vector3(1, 1, 1);
  bearing.index = -1;
  bearing.Rotation = Quaternion::Euler(180, 0, 0);
  bearing.Multiplier = -1;
  bearing.Side = Side::Bottom;
  bearing.colorful = ColorfulSave{Color(0.1f, 0.2f, 0.3f, 1.f)};
  bearing.IsControlledBySeat = true;
  bearing.Connection = Wire(ItemKind::bearing, "20000000-0000-4000-8000-000000000003", {}, 0);
  // Names the hanging body built further down, whose joint names this body in return.
  bearing.DownJointGUID = "00000000-0000-4000-8000-000000000003";
  bearing.indificator = "bearing";
  body.Bearings.push_back(bearing);

  TankTrackScriptSave track;
  track.IsNeutral = true;
  track.rotationDirection = -1;
  // The name before :: is looked up among namespaces and types only, so the local variable engine
  // above does not hide the namespace. This member is a parsed Guid where the other records hold
  // text.
  engine::Guid::TryParse("10000000-0000-4000-8000-000000000003", track.parentMuliblock);
  body.tankTracks.push_back(track);
  w.DynamicRoots.push_back(body);

  RootSave hanging;
  hanging.GUID = "00000000-0000-4000-8000-000000000003";
  hanging.connectedToRootGUID = "00000000-0000-4000-8000-000000000002";
  hanging.side = "Bottom";
  hanging.multiBlockConnectedToGUID = "10000000-0000-4000-8000-000000000001";
  hanging.Position = Vector3(0, -1, 0);
  hanging.Rotation = Quaternion::identity;
  hanging.Mass = 0.5f;
  JointSave joint;
  joint.ConnectedBodyGUID = "00000000-0000-4000-8000-000000000002";
  joint.Anchor = Vector3(0, 0.5f, 0);
  joint.ConnectedAnchor = Vector3(0, -0.5f, 0);
  joint.AngularXMotion = engine::ConfigurableJointMotion::Free;
  joint.AngularXDrive = {0.f, 100.f, 1000.f};
  joint.AngularYZDrive = {0.f, 0.f, 0.f};
  hanging.Joint = joint;
  hanging.rigidbodiesGUID = {"00000000-0000-4000-8000-000000000003"};
  hanging.MultiblockAttachedToBearingGUID = "10000000-0000-4000-8000-000000000001";
  w.DynamicRoots.push_back(hanging);
  return w;
}

// The writer is checked first, so a changed member or number form shows up there before the reader
// is involved. The last checks look into the values read, where escaped text and a parsed Guid
// could go wrong.
TEST(WorldFile, GoldenTextHoldingEveryRecordRoundTripsByteForByte) {
  const std::string golden = ReadGolden();
  ASSERT_FALSE(golden.empty()) << GoldenPath();
  EXPECT_EQ(WorldFileFormat::WriteWorld(EveryRecord()), golden) << "the records' members or their forms moved";
  std::string error;
  auto read = WorldFileFormat::ReadWorld(golden, &error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(WorldFileFormat::WriteWorld(*read), golden);
  ASSERT_EQ(read->DynamicRoots.size(), 2u);
  // Part 3 is the controller, after the block, the button and the engine.
  EXPECT_EQ(read->DynamicRoots[0].Multiblocks[3].textSign->text, "Hello | \"world\"");
  EXPECT_EQ(read->DynamicRoots[0].tankTracks[0].parentMuliblock.ToString(), "10000000-0000-4000-8000-000000000003");
}

TEST(WorldFile, TheFirstThreeLinesAreFixedAndTheThirdGivesTheMap) {
  const std::string text = WorldFileFormat::WriteWorld(EveryRecord());
  const std::string head = "{\n  \"Version\": 2,\n  \"MapName\": \"forest\",\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  EXPECT_EQ(WorldFileFormat::MapNameFromLines(text), "forest");

  struct Case {
    const char* text;
    // No value means that the third line gives no map name; an empty string means that it gives an
    // empty one.
    std::optional<std::string> map;
  };
  // Several texts stop after the third line and are not complete JSON, so the name has to come
  // from the lines themselves and not from parsing the whole world. Both kinds of line end are
  // accepted.
  const Case cases[] = {
      {"{\n  \"Version\": 2,\n  \"MapName\": \"snow_hills\",\n  \"lvl\": null\n}", "snow_hills"},
      {"{\r\n  \"Version\": 2,\r\n  \"MapName\": \"desert\",\r\n", "desert"},
      {"{\n  \"Version\": 2,\n  \"MapName\": \"\",\n", ""},
      // Compact or hand-edited files do not have the map on line 3.
      {R"({"Version":2,"MapName":"forest"})", std::nullopt},
      {"{\n  \"Version\": 2,\n  \"lvl\": null,\n  \"MapName\": \"forest\",\n", std::nullopt},
      {"{\n  \"Version\": 2,\n  \"MapName\": null,\n", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(WorldFileFormat::MapNameFromLines(c.text), c.map) << c.text;
}

TEST(WorldFile, AnEmptyGroundStillWritesItsListsAndNulls) {
  LevelSave w;
  RootSave ground;
  ground.GUID = "g";
  w.GroundRoot = ground;
  // This writer leaves out spaces and line breaks, unlike WriteWorld, so the searched pieces are
  // compact. Unset members appear as null, empty lists as [] and whole floats with .0.
  const std::string text = SaveJson::Write(w);
  EXPECT_NE(text.find(R"("GroundRoot":{"connectedToRootGUID":null,"side":null,"multiBlockConnectedToGUID":null,)"
                      R"("Multiblocks":[],"Bearings":[],"tankTracks":[],"Position":{"x":0.0,"y":0.0,"z":0.0},)"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(R"("Mass":0.0,"GUID":"g","Joint":null,"rigidbodiesGUID":[])"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("lvl":null)"), std::string::npos);
}

// The longest line sets the width of the table: three pairs in the first line make the one-pair
// second line three pairs long.
TEST(WorldFile, SequencerTablesPadShortLinesWithMinusOne) {
  const FloatTable3 table = BuildSequencerTable({{{90, 1}, {0, 0.5f}, {45, 2}}, {{10, 1}}});
  ASSERT_EQ(table.size(), 2u);
  ASSERT_EQ(table[1].size(), 3u);
  EXPECT_EQ(table[1][0], (std::vector<float>{10, 1}));
  EXPECT_EQ(table[1][1], (std::vector<float>{-1, -1}));
  EXPECT_EQ(table[1][2], (std::vector<float>{-1, -1}));
  EXPECT_EQ(SaveJson::Write(table), "[[[90.0,1.0],[0.0,0.5],[45.0,2.0]],[[10.0,1.0],[-1.0,-1.0],[-1.0,-1.0]]]");
  EXPECT_TRUE(BuildSequencerTable({}).empty());
  std::string error;
  // Reading does not pad: one pair of two numbers next to one of a single number is refused, with
  // an error that says why.
  EXPECT_FALSE(SaveJson::Read<FloatTable3>("[[[1.0,2.0]],[[1.0]]]", &error));
  EXPECT_NE(error.find("rectangular"), std::string::npos) << error;
}

TEST(Blueprint, CompactRecordsThenTheBarThenThePictureSplitAtTheLastBar) {
  ObjectSave save;
  RootSave root;
  root.GUID = "r";
  MultiblockSave sign = Part(ItemKind::textSign, "textsign", "m", Vector3(0, 0, 0));
  // The sign's own text holds bars, so a split at the first bar would cut the records apart. The
  // last bar is a sure divider because the Base64 alphabet has none.
  sign.textSign = TextSignSave{"a|b||c", 1.f, Color(1, 0, 0, 1)};
  root.Multiblocks.push_back(sign);
  save.roots.push_back(root);
  const std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x7C};
  const std::string text = WorldFileFormat::WriteBlueprint(save, jpeg);
  EXPECT_EQ(text.find('\n'), std::string::npos) << "compact";
  // Seven bytes are two groups of three and one byte over, which gives 12 characters ending in two
  // padding signs.
  EXPECT_EQ(text.substr(text.rfind('|')), "|/9j/4AAQfA==");
  std::string error;
  auto back = WorldFileFormat::ReadBlueprint(text, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->picture, jpeg);
  EXPECT_EQ(back->save.roots.at(0).Multiblocks.at(0).textSign->text, "a|b||c");

  EXPECT_FALSE(WorldFileFormat::ReadBlueprint(R"({"roots":[]})", &error));
  EXPECT_FALSE(WorldFileFormat::ReadBlueprint(R"({"roots":[]}|not base64!)", &error));
  // The picture is four characters over the limit and made of letters from the alphabet, so the
  // message has to be about its size.
  EXPECT_FALSE(WorldFileFormat::ReadBlueprint(
      R"({"roots":[]}|)" + std::string(WorldFileFormat::kMaxPictureBase64 + 4, 'A'), &error));
  EXPECT_NE(error.find("too large"), std::string::npos);
  // The picture part is valid Base64 here; the refusal comes from roots being an object where a
  // list is needed.
  EXPECT_FALSE(WorldFileFormat::ReadBlueprint(R"({"roots":{}}|AAAA)", &error));
}

TEST(Blueprint, Base64IsStandardWithPaddingAndStrict) {
  struct Case {
    std::vector<uint8_t> bytes;
    const char* text;
  };
  // One, two and three bytes need two, one and no padding signs. The last pair gives the six-bit
  // values 62, 63 and 60, which reach the plus and the slash. Empty text decodes to an empty list
  // and not to a failure.
  const Case cases[] = {
      {{}, ""}, {{'f'}, "Zg=="}, {{'f', 'o'}, "Zm8="}, {{'f', 'o', 'o'}, "Zm9v"}, {{0xFB, 0xFF}, "+/8="}};
  for (const Case& c : cases) {
    EXPECT_EQ(Base64::Encode(c.bytes), c.text);
    EXPECT_EQ(Base64::Decode(c.text), c.bytes) << c.text;
  }
  // In turn: too short, too much padding, data after padding, a line break, a character of the URL
  // alphabet, and padding in front.
  for (const char* bad : {"Zg=", "Z===", "Zg==Zg==", "Zm9v\n", "Zm-v", "=Zm9"})
    EXPECT_FALSE(Base64::Decode(bad)) << bad;
}

}  // namespace
