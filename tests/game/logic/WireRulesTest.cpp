/*
 * Checks which kinds of part can be wired together and what a wire leaves behind on both of its
 * ends. The first test compares the rule table with a list written out by hand; the others wire
 * parts through the table and undo it again. A wire shows in three places that have to agree: the
 * records kept by the ends, the drawn line, and the parts' own links such as mechanisms,
 * activators or Buttons. The order of arguments stands for the order in which the ends are
 * pressed, and the rule for the pair decides which end becomes the source. Where a result is
 * passed on or drawn by a frame, the test calls Step before reading it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "game/construction/Bearing.h"
#include "game/functional/Flashlight.h"
#include "game/functional/TV.h"
#include "game/functional/TVCamera.h"
#include "game/functional/Teleporter.h"
#include "game/logic/Controller.h"
#include "game/logic/InputActivator.h"
#include "game/logic/LineRendererInit.h"
#include "game/logic/LogicGate.h"
#include "game/logic/Mechanism.h"
#include "game/logic/PushButton.h"
#include "game/logic/Switcher.h"
#include "game/logic/Timer.h"
#include "game/logic/TimerController.h"
#include "game/propulsion/DriverSeat.h"
#include "game/propulsion/Engine.h"
#include "game/propulsion/JetEngine.h"
#include "game/propulsion/Suspension.h"
#include "game/propulsion/TankTrack.h"
#include "game/propulsion/TankTrackScript.h"
#include "tests/game/logic/WiringFixture.h"

using namespace engine;
using namespace game;

namespace {

// Lets the tests speak of parts by their components: the helpers look up the connection end of
// each component and hand the two ends to the fixture's table in the order given.
class WireRules : public wiring_testing::WiringWorld {
 protected:
  // The state is set before any wire exists, so a part wired to a switch that is already on can
  // only learn of it from the connecting itself.
  Switcher* Switch(bool on, const Vector3& at = Vector3::zero) {
    auto* s = Make<Switcher>("blocks/switch", "Switch", at);
    s->SetIsOn(on);
    return s;
  }
  Flashlight* Lamp(const Vector3& at = Vector3(3, 0, 0)) { return Part<Flashlight>(ItemKind::flashlight, "Lamp", at); }
  void Connect(Component* a, Component* b) { table->Connect(End(a), End(b)); }
  void Disconnect(Component* a, Component* b) { table->Disconnect(End(a), End(b)); }
  bool Wired(Component* a, Component* b) { return ItemsConnector::Wired(End(a), End(b)); }
  // The wire drawn from a's end to b's end, or null.
  LineRenderer* LineFrom(Component* a, Component* b) {
    // Only outgoing records are searched, so a wire that runs from b to a gives null. The tests
    // rely on this to check the direction of a wire, not just that it exists.
    for (auto& w : End(a)->OutgoingConnections)
      if (w.Connection.get() == End(b)) return w.LineRenderer.get();
    return nullptr;
  }
};

// The wirable kind pairs and the rule each one runs, as the game's design lists them. Written out
// here rather than read from the game's table, so a lost, added or regrouped row shows.
struct ListedPair {
  // The order of a and b carries no meaning, since the test looks each pair up both ways round.
  ItemKind a, b;
  // A label used for grouping only: rows with the same text must share one pair of handlers, and
  // the text itself is not looked up in the game.
  const char* rule;
};
using K = ItemKind;
// A pair added to the game or taken from it needs the same change here and in the counts of the
// test below, which expect 90 pairs under 25 labels. Three rows pair a kind with itself:
// logicgate, timer and teleporter.
const ListedPair kListedPairs[] = {{K::DriverSeat, K::bearing, "DriverSeatAndBearing"},
                                   {K::Engine, K::bearing, "EngineAndBearing"},
                                   {K::Button, K::Weapon, "InputAndMechanism"},
                                   {K::Switch, K::Weapon, "InputAndMechanism"},
                                   {K::Sensor, K::Weapon, "InputAndMechanism"},
                                   {K::Switch, K::suspension, "InputAndMechanism"},
                                   {K::Sensor, K::suspension, "InputAndMechanism"},
                                   {K::Button, K::suspension, "InputAndMechanism"},
                                   {K::DriverSeat, K::JetEngine, "DriverSeatAndEngineMechanism"},
                                   {K::DriverSeat, K::Engine, "DriverSeatAndEngine"},
                                   {K::DriverSeat, K::hoverengine, "DriverSeatAndEngineMechanism"},
                                   {K::Switch, K::DriverSeat, "InputAndDriverSeat"},
                                   {K::Button, K::DriverSeat, "InputAndDriverSeat"},
                                   {K::Sensor, K::JetEngine, "InputAndJetEngine"},
                                   {K::Button, K::JetEngine, "InputAndJetEngine"},
                                   {K::Switch, K::JetEngine, "InputAndJetEngine"},
                                   {K::Sensor, K::Engine, "InputAndEngine"},
                                   {K::Button, K::Engine, "InputAndEngine"},
                                   {K::Switch, K::Engine, "InputAndEngine"},
                                   {K::Sensor, K::mechanism, "InputAndMechanism"},
                                   {K::Button, K::mechanism, "InputAndMechanism"},
                                   {K::Switch, K::mechanism, "InputAndMechanism"},
                                   {K::Engine, K::tank_track, "EngineAndTankTrack"},
                                   {K::Switch, K::logicgate, "InputAndLogicGate"},
                                   {K::Button, K::logicgate, "InputAndLogicGate"},
                                   {K::Sensor, K::logicgate, "InputAndLogicGate"},
                                   {K::JetEngine, K::logicgate, "LogicGateAndMechanism"},
                                   {K::mechanism, K::logicgate, "LogicGateAndMechanism"},
                                   {K::textSign, K::logicgate, "LogicGateAndMechanism"},
                                   {K::tv, K::logicgate, "LogicGateAndMechanism"},
                                   {K::camera, K::logicgate, "LogicGateAndMechanism"},
                                   {K::logicgate, K::logicgate, "LogicGateAndLogicGate"},
                                   {K::Engine, K::logicgate, "LogicGateAndMechanism"},
                                   {K::suspension, K::logicgate, "LogicGateAndMechanism"},
                                   {K::Weapon, K::logicgate, "LogicGateAndMechanism"},
                                   {K::flashlight, K::logicgate, "LogicGateAndMechanism"},
                                   {K::flashlight, K::Switch, "InputAndMechanism"},
                                   {K::flashlight, K::Button, "InputAndMechanism"},
                                   {K::flashlight, K::Sensor, "InputAndMechanism"},
                                   {K::Controller, K::Switch, "InputAndController"},
                                   {K::Sensor, K::Controller, "InputAndController"},
                                   {K::Controller, K::Button, "InputAndController"},
                                   {K::Controller, K::logicgate, "InputAndController"},
                                   {K::Controller, K::bearing, "ControllerAndBearing"},
                                   {K::hoverengine, K::Switch, "InputAndHoverEngine"},
                                   {K::hoverengine, K::Sensor, "InputAndHoverEngine"},
                                   {K::hoverengine, K::Button, "InputAndHoverEngine"},
                                   {K::hoverengine, K::logicgate, "InputAndHoverEngine"},
                                   {K::timer, K::logicgate, "LogicGateAndTimer"},
                                   {K::timer, K::Sensor, "InputAndTimer"},
                                   {K::timer, K::Button, "InputAndTimer"},
                                   {K::timer, K::Switch, "InputAndTimer"},
                                   {K::timer, K::flashlight, "TimerAndMechanism"},
                                   {K::timer, K::mechanism, "TimerAndMechanism"},
                                   {K::timer, K::hoverengine, "TimerAndMechanism"},
                                   {K::timer, K::textSign, "TimerAndMechanism"},
                                   {K::timer, K::Engine, "TimerAndMechanism"},
                                   {K::timer, K::Controller, "TimerAndMechanism"},
                                   {K::timer, K::JetEngine, "TimerAndMechanism"},
                                   {K::timer, K::Weapon, "TimerAndMechanism"},
                                   {K::timer, K::suspension, "TimerAndMechanism"},
                                   {K::timer, K::timer, "TimerAndTimer"},
                                   {K::timerController, K::logicgate, "LogicGateAndTimerController"},
                                   {K::timerController, K::Switch, "InputAndTimerController"},
                                   {K::timerController, K::Sensor, "InputAndTimerController"},
                                   {K::timerController, K::Button, "InputAndTimerController"},
                                   {K::timerController, K::flashlight, "TimerControllerAndMechanism"},
                                   {K::timerController, K::mechanism, "TimerControllerAndMechanism"},
                                   {K::timerController, K::suspension, "TimerControllerAndMechanism"},
                                   {K::timerController, K::textSign, "TimerControllerAndMechanism"},
                                   {K::timerController, K::camera, "TimerControllerAndMechanism"},
                                   {K::timerController, K::Weapon, "TimerControllerAndMechanism"},
                                   {K::timerController, K::Engine, "TimerControllerAndMechanism"},
                                   {K::timerController, K::JetEngine, "TimerControllerAndMechanism"},
                                   {K::timerController, K::hoverengine, "TimerControllerAndMechanism"},
                                   {K::timerController, K::Controller, "TimerControllerAndMechanism"},
                                   {K::timerController, K::timer, "TimerAndTimerController"},
                                   {K::tv, K::camera, "TVAndCamera"},
                                   {K::tv, K::Switch, "InputAndMechanism"},
                                   {K::tv, K::Button, "InputAndMechanism"},
                                   {K::tv, K::Sensor, "InputAndMechanism"},
                                   {K::tv, K::timer, "TimerAndMechanism"},
                                   {K::camera, K::Switch, "InputAndMechanism"},
                                   {K::camera, K::Button, "InputAndMechanism"},
                                   {K::camera, K::Sensor, "InputAndMechanism"},
                                   {K::camera, K::timer, "TimerAndMechanism"},
                                   {K::Sensor, K::textSign, "InputAndMechanism"},
                                   {K::Button, K::textSign, "InputAndMechanism"},
                                   {K::Switch, K::textSign, "InputAndMechanism"},
                                   {K::teleporter, K::teleporter, "TeleporterAndTeleporter"}};

// Works in both directions. Walking the list finds a pair that was lost or moved to another rule,
// and walking all the remaining pairs of kinds finds one that was added without being listed.
TEST_F(WireRules, EveryKindPairHasOneRuleFoundInBothOrders) {
  // Has to be read before the deliberate clash at the end of this test, which logs a message of
  // its own.
  EXPECT_EQ(CountLogs(LogType::Error), 0) << "the game's own pairs never collide";
  using Fn = void (*)(ItemsConnector&, Connection&, Connection&);
  // One pair of handlers per rule: every pair of a rule must run the same two.
  std::map<std::string, std::pair<Fn, Fn>> byRule;
  // Holds each pair with the smaller kind number first, the same form in which the loop over all
  // kinds looks it up.
  std::set<std::pair<int, int>> listed;
  for (const ListedPair& p : kListedPairs) {
    SCOPED_TRACE(testing::Message() << ItemKindName(p.a) << " " << ItemKindName(p.b) << " " << p.rule);
    for (const auto& [x, y] : {std::pair{p.a, p.b}, std::pair{p.b, p.a}}) {
      EXPECT_TRUE(ItemsConnector::HasRule(x, y));
      auto c = table->connectRules.find({x, y});
      auto d = table->disconnectRules.find({x, y});
      ASSERT_NE(c, table->connectRules.end());
      ASSERT_NE(d, table->disconnectRules.end());
      // std::function objects can't be compared with each other, but the function pointers inside
      // them can. target returns null unless the stored callable is exactly of type Fn, so a rule
      // registered as a lambda would stop the test at the assertion below.
      const Fn* connect = c->second.target<Fn>();
      const Fn* disconnect = d->second.target<Fn>();
      ASSERT_TRUE(connect && disconnect);
      // emplace inserts only for the first pair seen under a label. For later pairs it returns the
      // entry already there, so the two checks below compare them with the first pair's handlers.
      const auto [rule, first] = byRule.emplace(p.rule, std::pair{*connect, *disconnect});
      EXPECT_EQ(rule->second.first, *connect) << "a pair runs another rule's connect handler";
      EXPECT_EQ(rule->second.second, *disconnect) << "a pair runs another rule's disconnect handler";
    }
    // minmax returns references to the two temporaries, which live until the end of this
    // statement. The insert copies them in time; keeping the result in an auto variable would
    // leave it dangling.
    listed.insert(std::minmax(static_cast<int>(p.a), static_cast<int>(p.b)));
  }
  ASSERT_EQ(listed.size(), 90u) << "each pair is listed once";
  ASSERT_EQ(byRule.size(), 25u);
  // Different rules are different handlers, except that a seat drives a thruster or a hover engine
  // just as it drives an engine, so those two rules may share theirs.
  std::vector<Fn> connects, disconnects;
  for (const auto& [name, handlers] : byRule) {
    // Leaving this rule out permits the sharing without demanding it, so the test also passes if
    // the rule has handlers of its own.
    if (name == "DriverSeatAndEngineMechanism") continue;
    // Handlers are compared with those of the labels already visited, so two rules sharing one are
    // reported under the name that sorts later.
    EXPECT_EQ(std::count(connects.begin(), connects.end(), handlers.first), 0) << name;
    EXPECT_EQ(std::count(disconnects.begin(), disconnects.end(), handlers.second), 0) << name;
    connects.push_back(handlers.first);
    disconnects.push_back(handlers.second);
  }
  // No other pair can be wired, in either order.
  for (int i = 0; i < kItemKindCount; ++i)
    for (int j = i; j < kItemKindCount; ++j) {
      // j starts at i, so {i, j} already has the smaller number first and matches the form stored
      // in the set. Pairs of a kind with itself are included.
      if (listed.count({i, j})) continue;
      const auto a = static_cast<ItemKind>(i), b = static_cast<ItemKind>(j);
      EXPECT_FALSE(ItemsConnector::HasRule(a, b) || ItemsConnector::HasRule(b, a))
          << ItemKindName(a) << " " << ItemKindName(b);
      // One map is asked in one order and the other in the reverse order, and both must come back
      // empty.
      EXPECT_EQ(table->connectRules.count({a, b}) + table->disconnectRules.count({b, a}), 0u)
          << ItemKindName(a) << " " << ItemKindName(b);
    }
  // Both orders were found above, yet each pair counts once, so one entry serves both. Storing
  // each order separately would give 87 * 2 + 3 = 177 entries.
  EXPECT_EQ(table->connectRules.size(), 90u);
  EXPECT_EQ(table->disconnectRules.size(), 90u);
  EXPECT_EQ(ItemsConnector::RuleCount(), 90u);

  struct Case {
    ItemKind a, b;
    bool rule;
  };
  // A few pairs spelled out without the list. The first two are reversed from how the list has
  // them, and the last three are near misses: a Switch or a Button can be wired to a DriverSeat,
  // for example, but a Sensor can't.
  for (const Case& c :
       {Case{ItemKind::logicgate, ItemKind::timer, true}, Case{ItemKind::bearing, ItemKind::Engine, true},
        Case{ItemKind::teleporter, ItemKind::teleporter, true}, Case{ItemKind::Button, ItemKind::Button, false},
        Case{ItemKind::Engine, ItemKind::JetEngine, false}, Case{ItemKind::Sensor, ItemKind::DriverSeat, false}})
    EXPECT_EQ(ItemsConnector::HasRule(c.a, c.b), c.rule) << ItemKindName(c.a) << " " << ItemKindName(c.b);

  bool called = false;
  // Engine and bearing already have a rule, so the new one must be turned down with a message and
  // the table must keep its size.
  EXPECT_FALSE(table->AddRule(ItemKind::Engine, ItemKind::bearing,
                              [&](ItemsConnector&, Connection&, Connection&) { called = true; }, {}));
  EXPECT_TRUE(Logged("Smthg wrong with: Engine and bearing"));
  EXPECT_EQ(table->connectRules.size(), 90u);
  // The size alone would not show a handler replaced in place, so a real pair is wired to see
  // which one runs.
  auto* motor = Part<game::Engine>(ItemKind::Engine, "Motor");
  auto* bearing = Part<Bearing>(ItemKind::bearing, "Bearing", Vector3(2, 0, 0));
  Connect(motor, bearing);
  EXPECT_FALSE(called) << "the first rule stays";
  EXPECT_TRUE(Wired(motor, bearing));
}

TEST_F(WireRules, AButtonWiredToAnAndGateWiredToALampSwitchesTheLampAtTheEndOfThePressFrame) {
  auto* button = Make<PushButton>("blocks/button", "Button");
  auto* gate = Make<LogicGate>("blocks/logicgate", "Gate", Vector3(1.5f, 0, 0));
  Flashlight* lamp = Lamp();
  Connect(button, gate);
  Connect(gate, lamp);
  // The lines take on their colour in a frame, so one has to pass before startColor is compared
  // below.
  Step(1);
  ASSERT_NE(LineFrom(button, gate), nullptr) << "the button is the source";
  ASSERT_NE(LineFrom(gate, lamp), nullptr);
  EXPECT_EQ(LineFrom(button, gate)->startColor, End(button)->baseColor()) << "in the button's colour";
  // Inputs are numbered from 1; an activator that holds no place reads -1, as the seat test shows.
  EXPECT_EQ(button->index(), 1) << "the gate's first input";

  // The button's change is handed to the gate at once, but the lamp must stay dark until the frame
  // ends. Reading it before and after Step pins down that delay of one frame, and switching off
  // takes the same path.
  button->SetOn(true);
  EXPECT_FALSE(lamp->lit()) << "the gate passes its output on at the end of the frame";
  Step(1);
  EXPECT_TRUE(lamp->lit());
  button->SetOn(false);
  Step(1);
  EXPECT_FALSE(lamp->lit());
}

// Either part can drive the other, so here the order of pressing has to settle the direction. With
// the gate first, the timer joins the gate's mechanisms; with the timer first, its activator
// becomes the gate's input 1.
TEST_F(WireRules, TheEndPressedFirstDecidesWhetherAGateDrivesATimerOrTheOtherWay) {
  for (bool gateFirst : {true, false}) {
    SCOPED_TRACE(gateFirst ? "gate first" : "timer first");
    auto* gate = Make<LogicGate>("blocks/logicgate", "Gate");
    auto* timer = Make<Timer>("blocks/timer", "Timer", Vector3(2, 0, 0));
    // The two pointer types have no common type that the conditional operator could pick, so one
    // arm is cast to Component and the other then converts by itself.
    Component* first = gateFirst ? static_cast<Component*>(gate) : timer;
    Component* second = gateFirst ? static_cast<Component*>(timer) : gate;
    Connect(first, second);
    ASSERT_NE(LineFrom(first, second), nullptr);
    // No frame has run yet, so the colour is read from the LineRendererInit that will apply it and
    // not from the line.
    EXPECT_EQ(LineFrom(first, second)->gameObject()->GetComponent<LineRendererInit>()->Color, End(first)->baseColor());
    if (gateFirst) {
      EXPECT_EQ(gate->mechanisms.size(), 1u);
      EXPECT_TRUE(timer->isInputConnected());
    } else {
      ASSERT_EQ(gate->activators.size(), 1u);
      EXPECT_EQ(gate->activators[0].get(), timer->inputActivator());
      EXPECT_EQ(timer->inputActivator()->index(), 1);
    }
    // Unwired with the ends the other way round: the rule finds the direction from the record.
    Disconnect(second, first);
    EXPECT_FALSE(Wired(first, second));
    // All four links are checked in both passes, so a disconnect that clears only the links of the
    // opposite direction fails in one of them.
    EXPECT_TRUE(gate->mechanisms.empty());
    EXPECT_TRUE(gate->activators.empty());
    EXPECT_FALSE(timer->isInputConnected());
    EXPECT_TRUE(timer->mechanisms.empty());
  }
}

// The two sources reach the sequencer through different rules, LogicGateAndTimerController and
// TimerAndTimerController, and both have to release it: the sequencer must no longer count as
// driven, and the source must no longer list it.
TEST_F(WireRules, AGateOrTimerThatDrivesATimedSequencerLetsGoOfItWhenUnwired) {
  using MakeSource = std::function<Component*()>;
  // Holds factories instead of parts, so each source is made inside its own pass, next to a new
  // sequencer.
  const std::vector<std::pair<std::string, MakeSource>> sources = {
      {"gate", [this] { return Make<LogicGate>("blocks/logicgate", "Gate"); }},
      {"timer", [this] { return Make<Timer>("blocks/timer", "Timer"); }},
  };
  for (const auto& [name, make] : sources) {
    SCOPED_TRACE(name);
    Component* source = make();
    auto* sequencer = Part<TimerController>(ItemKind::timerController, "Sequencer", Vector3(2, 0, 0));
    sequencer->gameObject()->AddComponent<InputActivator>();
    Connect(source, sequencer);
    ASSERT_NE(LineFrom(source, sequencer), nullptr);
    ASSERT_TRUE(sequencer->isInputConnected());
    Disconnect(source, sequencer);
    EXPECT_FALSE(Wired(source, sequencer));
    EXPECT_FALSE(sequencer->isInputConnected()) << "nothing drives it any more";
    // Component has no mechanisms list to ask for, so the source is cast back to its own type; one
    // of the two casts succeeds in each pass.
    if (auto* gate = dynamic_cast<LogicGate*>(source)) {
      EXPECT_TRUE(gate->mechanisms.empty());
    }
    if (auto* timer = dynamic_cast<Timer*>(source)) {
      EXPECT_TRUE(timer->mechanisms.empty());
    }
  }
}

TEST_F(WireRules, ASeatTakesTenButtonsAndRenumbersThemWhenOneGoes) {
  auto* seat = Part<DriverSeat>(ItemKind::DriverSeat, "Seat");
  std::vector<PushButton*> buttons;
  // Eleven buttons are tried against a limit of ten. Each is pressed before the seat, yet the seat
  // must end up as the source, so this rule sets the direction whatever the order.
  for (int i = 0; i < 11; ++i) {
    buttons.push_back(Make<PushButton>("blocks/button", "Button" + std::to_string(i), Vector3(float(i), 2, 0)));
    Connect(buttons.back(), seat);
  }
  EXPECT_EQ(seat->Buttons.size(), 10u);
  EXPECT_FALSE(Wired(buttons[10], seat)) << "the eleventh is refused";
  // A refused button must be left as if never touched, with no number that could clash with one in
  // use.
  EXPECT_EQ(buttons[10]->index(), -1);
  EXPECT_NE(LineFrom(seat, buttons[0]), nullptr) << "the seat is the source";

  // Takes one from the middle, since removing the last would leave no gap to close. With 1 to 10
  // given out in order, the numbers left would read 1, 2, 4 and so on up to 10 if nothing were
  // renumbered.
  Disconnect(buttons[2], seat);
  ASSERT_EQ(seat->Buttons.size(), 9u);
  EXPECT_EQ(buttons[2]->index(), -1);
  std::vector<int> numbers;
  // Read in the order of the seat's list, so the comparison covers the order of the buttons as
  // well as their numbers.
  for (auto& b : seat->Buttons) numbers.push_back(b->GetComponent<InputActivator>()->index());
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// A part follows one input, but further wires to it may still be drawn. Removing one of those must
// not run the full release, which would cut the part off from the input it does follow.
TEST_F(WireRules, RemovingAnExtraWireLeavesThePartOnTheInputThatDrivesIt) {
  struct Case {
    std::string name;
    std::function<Mechanism*()> make;
  };
  const std::vector<Case> cases = {
      {"lamp", [this] { return Lamp(); }},
      {"timer", [this] { return Make<Timer>("blocks/timer", "Timer", Vector3(3, 0, 0)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The two inputs stand in opposite states, so the part being on shows that it follows the
    // first one. Had the extra wire taken over, the part would be off.
    Switcher* driving = Switch(true);
    Switcher* extra = Switch(false, Vector3(0, 2, 0));
    Mechanism* part = c.make();
    Connect(driving, part);
    Connect(extra, part);
    ASSERT_NE(LineFrom(extra, part), nullptr) << "the extra wire is drawn and recorded";
    // This empty list beside a recorded wire is what tells an extra wire from a driving one when
    // it is removed.
    EXPECT_EQ(extra->mechanisms.size(), 0u) << "but attaches nothing";
    ASSERT_TRUE(part->isOn());

    Disconnect(extra, part);
    EXPECT_FALSE(Wired(extra, part));
    EXPECT_TRUE(part->isOn()) << "still driven by the first input";
    EXPECT_TRUE(part->isInputConnected());
    // The part could still look on after losing its driver, so the driver is switched to prove
    // that the link works.
    driving->SetOn(false);
    EXPECT_FALSE(part->isOn()) << "and still following it";
  }
}

// The line object can vanish without a Disconnect, leaving the ends and the parts linked.
// Disconnect must then clear the rest without relying on the line.
TEST_F(WireRules, AWireWhoseLineIsGoneIsRemovedWholeSoThePairCanBeWiredAgain) {
  // While the connect tool is held the ends also drop the entries of a line that is gone.
  for (bool toolHeld : {false, true}) {
    SCOPED_TRACE(toolHeld ? "tool held" : "tool away");
    Switcher* input = Switch(true);
    Flashlight* lamp = Lamp();
    Connect(input, lamp);
    // Active is static and outlives the pass, so it is put back to false at the end of the loop
    // body for the next pass and for later tests.
    Connection::Active = toolHeld;
    Object::Destroy(LineFrom(input, lamp)->gameObject());
    // Gives the destruction and the ends one frame to take effect. Disconnect then meets a
    // different state in each pass, because with the tool held the entries may already be gone.
    Step(1);
    Disconnect(input, lamp);
    EXPECT_TRUE(End(input)->OtherConnections.empty());
    EXPECT_TRUE(End(lamp)->OtherConnections.empty());
    EXPECT_FALSE(lamp->isInputConnected());

    // An entry left over from the first wire could make the pair look wired already. The lamp must
    // light without a Step, since connecting hands over the state of the switch.
    Connect(input, lamp);
    EXPECT_NE(LineFrom(input, lamp), nullptr);
    EXPECT_TRUE(lamp->lit());
    Connection::Active = false;
  }
}

TEST_F(WireRules, AReplayedWireGivesOneEntryAndOneLine) {
  Switcher* input = Switch(true);
  auto* gate = Make<LogicGate>("blocks/logicgate", "Gate", Vector3(2, 0, 0));
  Connect(input, gate);
  Connect(input, gate);
  // Attaches the same input a third time, now past the table, so the gate itself has to recognise
  // an input it already holds.
  gate->SetInput(static_cast<InputActivator*>(input));
  EXPECT_EQ(End(input)->OutgoingConnections.size(), 1u);
  EXPECT_EQ(End(gate)->IncomingConnections.size(), 1u);
  EXPECT_EQ(End(input)->OtherConnections.size(), 1u);
  EXPECT_EQ(gate->activators.size(), 1u);
  EXPECT_EQ(input->mechanisms.size(), 1u);
  // Counts wire lines in the whole scene, so a second line that no record points to would be found
  // too.
  EXPECT_EQ(FindObjectsOfType<LineRendererInit>().size(), 1u);
}

TEST_F(WireRules, WiresOfOneColourShareAMaterial) {
  Switcher* input = Switch(true);
  Flashlight* first = Lamp(Vector3(2, 0, 0));
  Flashlight* second = Lamp(Vector3(4, 0, 0));
  auto* gate = Make<LogicGate>("blocks/logicgate", "Gate", Vector3(0, 3, 0));
  Connect(input, first);
  Connect(input, second);
  // Two wires leave the same switch and so have one colour, which must give one material and not
  // two.
  EXPECT_EQ(table->lineMaterials.size(), 1u);
  Connect(gate, Lamp(Vector3(6, 0, 0)));
  EXPECT_EQ(table->lineMaterials.size(), 2u) << "the gate glows in another colour";
  // The material and the width reach the line in its first frame; before that only the
  // LineRendererInit holds the material.
  Step(1);
  auto* a = LineFrom(input, first)->gameObject()->GetComponent<LineRendererInit>();
  auto* b = LineFrom(input, second)->gameObject()->GetComponent<LineRendererInit>();
  // Compares the material objects themselves, so two equal copies would not pass.
  EXPECT_EQ(a->material, b->material);
  EXPECT_EQ(a->material->GetColor("_EmissionColor"), End(input)->baseColor());
  EXPECT_EQ(LineFrom(input, first)->sharedMaterial(), a->material) << "the line takes it in its first frame";
  EXPECT_FLOAT_EQ(LineFrom(input, first)->widthMultiplier, 0.1f);
}

// Unlike a lamp, which lets an extra wire be drawn, an engine refuses the second wire outright.
// What happens to the speed when the input goes depends on the kind of engine.
TEST_F(WireRules, EnginesTakeOneInputAndAThrusterRunsAtFullSpeedWithoutOne) {
  struct Case {
    ItemKind kind;
    float speedAfter;  // the speed left when the input goes (it stood at 40)
  };
  for (const Case& c : {Case{ItemKind::Engine, 40.f}, Case{ItemKind::JetEngine, 100.f}}) {
    SCOPED_TRACE(std::string(ItemKindName(c.kind)));
    EngineMechanism* engine = c.kind == ItemKind::Engine
                                  ? static_cast<EngineMechanism*>(Part<game::Engine>(c.kind, "Engine"))
                                  : Part<JetEngine>(c.kind, "Thruster");
    Switcher* first = Switch(false, Vector3(0, 2, 0));
    Switcher* second = Switch(false, Vector3(0, 4, 0));
    Connect(first, engine);
    Connect(second, engine);
    EXPECT_TRUE(Wired(first, engine));
    EXPECT_FALSE(Wired(second, engine)) << "an engine with an input draws nothing more";
    // Both speeds are set after wiring, so connecting can't disturb them. They differ on purpose:
    // a result of 40 means the speed was kept, and 100 means it was raised to the maximum.
    engine->maxSpeed(100.f);
    engine->currentSpeed(40.f);
    Disconnect(first, engine);
    EXPECT_FALSE(engine->isInputConnected());
    EXPECT_TRUE(first->mechanisms.empty());
    EXPECT_FLOAT_EQ(engine->currentSpeed(), c.speedAfter);
  }
}

// IsNeutral marks the bearing as free. A driver clears it on connecting, the others are refused
// while it is false, and each disconnect must set it again or the next driver in this test would
// be turned away.
TEST_F(WireRules, ADrivenBearingRefusesASecondDriverUntilItIsNeutralAgain) {
  auto* bearing = Part<Bearing>(ItemKind::bearing, "Bearing");
  auto* motor = Part<game::Engine>(ItemKind::Engine, "Motor", Vector3(2, 0, 0));
  auto* seat = Part<DriverSeat>(ItemKind::DriverSeat, "Seat", Vector3(4, 0, 0));
  auto* sequencer = Part<Controller>(ItemKind::Controller, "Sequencer", Vector3(6, 0, 0));
  // Pressed bearing first: the engine still drives it.
  Connect(bearing, motor);
  ASSERT_NE(LineFrom(motor, bearing), nullptr);
  EXPECT_FALSE(bearing->IsNeutral);
  EXPECT_EQ(motor->Bearings.size(), 1u);
  // The seat and the sequencer are held off by different rules, so each one has to check the
  // bearing for itself.
  Connect(seat, bearing);
  Connect(sequencer, bearing);
  EXPECT_FALSE(Wired(seat, bearing));
  EXPECT_FALSE(Wired(sequencer, bearing));

  Disconnect(motor, bearing);
  EXPECT_TRUE(bearing->IsNeutral);
  EXPECT_TRUE(motor->Bearings.empty());
  Connect(seat, bearing);
  EXPECT_TRUE(Wired(seat, bearing));
  EXPECT_TRUE(bearing->IsControlledBySeat);
  // Given in the reverse order of the connecting, which must free the bearing all the same; the
  // sequencer's wire below depends on it.
  Disconnect(bearing, seat);
  Connect(sequencer, bearing);
  EXPECT_TRUE(Wired(sequencer, bearing));
  // Among these three drivers, the sequencer is the one the test expects to number the bearing,
  // with 1 as its first; letting go must bring it back to -1.
  EXPECT_EQ(bearing->index(), 1);
  Disconnect(sequencer, bearing);
  EXPECT_TRUE(bearing->IsNeutral);
  EXPECT_EQ(bearing->index(), -1);
}

TEST_F(WireRules, AScreenShowsOneCameraAndATeleporterHasOnePartner) {
  auto* screen = Part<TV>(ItemKind::tv, "Screen");
  auto* camera = Part<TVCamera>(ItemKind::camera, "Camera", Vector3(2, 0, 0));
  auto* other = Part<TVCamera>(ItemKind::camera, "Other", Vector3(4, 0, 0));
  Connect(screen, camera);
  EXPECT_NE(LineFrom(camera, screen), nullptr) << "the camera is the source";
  // The screen already shows a camera, so the second one is refused and must not keep the screen
  // in its own list either.
  Connect(other, screen);
  EXPECT_FALSE(Wired(other, screen));
  EXPECT_TRUE(other->connectedTVs.empty());

  auto* a = Part<Teleporter>(ItemKind::teleporter, "A", Vector3(0, 3, 0));
  auto* b = Part<Teleporter>(ItemKind::teleporter, "B", Vector3(2, 3, 0));
  auto* c = Part<Teleporter>(ItemKind::teleporter, "C", Vector3(4, 3, 0));
  Connect(a, b);
  // a already has b as its partner. The attempt from c must leave that link whole in both
  // directions and give c no target, not even a one-sided one.
  Connect(c, a);
  EXPECT_EQ(a->targetTeleporter.get(), b);
  EXPECT_EQ(b->targetTeleporter.get(), a);
  EXPECT_FALSE(c->targetTeleporter);
  // Unwired from the other end than it was wired from, and a must still lose its target.
  Disconnect(b, a);
  EXPECT_FALSE(a->targetTeleporter);
  EXPECT_FALSE(Wired(a, b));
}

TEST_F(WireRules, APartWithoutItsComponentIsNotWired) {
  Switcher* input = Switch(true);
  // The rule is chosen by the declared kind, Engine, while the object carries no engine component.
  // The handler has to notice this itself, log it and leave no record, or the pair would count as
  // wired with nothing to drive.
  auto* bare = Part<InputActivator>(ItemKind::Engine, "NotAnEngine", Vector3(2, 0, 0));
  Connect(input, bare);
  EXPECT_FALSE(Wired(input, bare));
  EXPECT_TRUE(Logged("has no engine"));
}

}  // namespace
