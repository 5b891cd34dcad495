/*
 * Checks the save records of buttons, switches, sensors and plain mechanisms at two levels. The
 * first test fixes the JSON text of each record, since existing saves depend on those exact keys.
 * The second gathers records from live parts through the registry, restores them into new parts
 * and compares the results.
 */
#include <gtest/gtest.h>

#include "game/logic/PushButton.h"
#include "game/logic/Sensor.h"
#include "game/logic/Switcher.h"
#include "game/persistence/PartSaveRegistry.h"
#include "game/persistence/SaveJson.h"
#include "tests/game/logic/LogicFixture.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace game;
using logic_testing::Make;

namespace {

TEST(MechanismRecords, JsonKeysRoundTrip) {
  // The records are filled by position, so reordering their fields changes the meaning of these
  // initialisers.
  const PushButtonSave button{true, 3};
  EXPECT_EQ(SaveJson::Write(button), R"({"isOn":true,"index":3})");
  const SwitchSave sw{true, -1};
  EXPECT_EQ(SaveJson::Write(sw), R"({"IsOn":true,"Index":-1})") << "capitalised, unlike the button's";
  // Neighbouring flags differ on purpose-neutral grounds of coverage: with true, false, true in
  // the last fields, swapping two adjacent ones would change the text.
  const SensorSave sensor{true, 7, false, true, false, true};
  EXPECT_EQ(SaveJson::Write(sensor),
            R"({"switchMode":true,"rayLength":7,"isOn":false,"detectPlayer":true,"detectObjects":false,)"
            R"("detectEnviroment":true})");
  auto b = SaveJson::Read<PushButtonSave>(SaveJson::Write(button));
  auto s = SaveJson::Read<SwitchSave>(SaveJson::Write(sw));
  auto n = SaveJson::Read<SensorSave>(SaveJson::Write(sensor));
  ASSERT_TRUE(b && s && n);
  EXPECT_TRUE(b->isOn);
  EXPECT_EQ(b->index, 3);
  EXPECT_TRUE(s->IsOn);
  EXPECT_EQ(s->Index, -1);
  // Comparing the rewritten text covers all six fields in one check.
  EXPECT_EQ(SaveJson::Write(*n), SaveJson::Write(sensor));
  auto m = SaveJson::Read<MechanismSave>(R"({"isOn":true})");
  ASSERT_TRUE(m);
  EXPECT_TRUE(m->isOn);
}

// Supplies a world with the block and test templates, plus short helpers that go through the save
// registry as a whole.
class MechanismSaves : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    RegisterConstructionContent();
    RegisterMechanismsContent();
    logic_testing::RegisterTestParts();
  }
  void TearDown() override {
    TestWorld::TearDown();
    logic_testing::UnregisterAll();
  }
  // Copies the part's kind into the record before gathering; the part has to sit on an object that
  // carries a MultiBlock. The record is returned by value and keeps no link to the part.
  static MultiblockSave Gather(Component* part) {
    MultiblockSave record;
    auto* m = part->GetComponent<MultiBlock>();
    record.ItemType = m->ItemType;
    PartSaveRegistry::GatherPart(*m, record);
    return record;
  }
  // Returns the registry's verdict, so a test can tell a refused record from one that was applied.
  static bool Restore(Component* part, const MultiblockSave& record) {
    return PartSaveRegistry::RestorePart(*part->GetComponent<MultiBlock>(), record);
  }
};

TEST_F(MechanismSaves, EachKindFillsItsRecordAndALoadedCopyComesBackTheSame) {
  auto* button = Make<PushButton>("blocks/button", "Button");
  auto* sw = Make<Switcher>("blocks/switch", "Switch");
  auto* sensor = Make<Sensor>("blocks/sensor", "Sensor");
  auto* motor = Make<logic_testing::RecordingMechanism>("test/motor", "Motor");
  ASSERT_TRUE(button && sw && sensor && motor);
  button->SetOn(true);
  button->SetIndex(2);
  sw->SetOn(true);
  sw->SetIndex(5);
  // The sensor is given settings that differ from one another, and objects are left undetected, so
  // a mixed-up flag would show in the comparison.
  sensor->switchMode = true;
  sensor->rayLength = 9;
  sensor->SetPlayerCollision(true);
  sensor->SetEnviromentCollision(true);
  // The motor is never switched on; only the forced flag is set, which makes its stored state and
  // its reported state differ.
  motor->forceActive = true;

  const MultiblockSave b = Gather(button), s = Gather(sw), n = Gather(sensor), m = Gather(motor);
  ASSERT_TRUE(b.PushButton && s.Switch && n.Sensor && m.mechanism);
  // Checked on the button alone: gathering one kind must leave the other optional records empty.
  EXPECT_FALSE(b.Switch || b.Sensor || b.mechanism) << "only the kind's own record";
  EXPECT_EQ(b.PushButton->index, 2);
  EXPECT_EQ(s.Switch->Index, 5);
  EXPECT_EQ(n.Sensor->rayLength, 9);
  EXPECT_TRUE(m.mechanism->isOn) << "the forced flag counts";

  // New parts of the same templates, not the originals, so the state seen afterwards has to come
  // from the records.
  auto* button2 = Make<PushButton>("blocks/button", "Button2");
  auto* sw2 = Make<Switcher>("blocks/switch", "Switch2");
  auto* sensor2 = Make<Sensor>("blocks/sensor", "Sensor2");
  auto* motor2 = Make<logic_testing::RecordingMechanism>("test/motor", "Motor2");
  EXPECT_TRUE(Restore(button2, b) && Restore(sw2, s) && Restore(sensor2, n) && Restore(motor2, m));
  EXPECT_TRUE(button2->isOn());
  EXPECT_EQ(button2->index(), 2);
  EXPECT_TRUE(sw2->isOn());
  EXPECT_EQ(sw2->index(), 5);
  // Gathers again from the restored sensor and compares the text, which covers the fields that
  // have no check of their own here.
  EXPECT_EQ(SaveJson::Write(*Gather(sensor2).Sensor), SaveJson::Write(*n.Sensor));
  // The forced state was saved as plain on, so the copy comes back on.
  EXPECT_TRUE(motor2->isOn());
}

}  // namespace
