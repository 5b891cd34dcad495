// What wiring two parts does, by the pair of their kinds: the rule list and each rule's connect and
// disconnect. Roles are found by kind, never by the order of the two ends; where a rule allows both
// directions the first end becomes the source.
#include <algorithm>
#include <array>
#include <string>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/ui/Image.h"
#include "game/constants/GameConstants.h"
#include "game/construction/Bearing.h"
#include "game/construction/Block.h"
#include "game/construction/Connection.h"
#include "game/construction/Root.h"
#include "game/functional/TV.h"
#include "game/functional/TVCamera.h"
#include "game/functional/Teleporter.h"
#include "game/logic/Controller.h"
#include "game/logic/InputActivator.h"
#include "game/logic/ItemsConnector.h"
#include "game/logic/LogicGate.h"
#include "game/logic/Mechanism.h"
#include "game/logic/MechanismList.h"
#include "game/logic/PushButton.h"
#include "game/logic/Switcher.h"
#include "game/logic/Timer.h"
#include "game/logic/TimerController.h"
#include "game/logic/TimerControllerSetupPopup.h"
#include "game/player/PlayerController.h"
#include "game/propulsion/DriverSeat.h"
#include "game/propulsion/Engine.h"
#include "game/propulsion/EngineMechanism.h"
#include "game/propulsion/Suspension.h"
#include "game/propulsion/TankTrack.h"
#include "game/propulsion/TankTrackScript.h"
#include "game/shell/InterfaceManager.h"

namespace game {

using namespace engine;
using K = ItemKind;

namespace {

// Names one connect and disconnect pair each. The order of the words says nothing about which end
// is which in a row of the table. A new value needs a case in HandlersOf as well, or its pairs are
// registered with empty handlers.
enum class Rule {
  DriverSeatAndBearing,
  DriverSeatAndEngine,
  DriverSeatAndEngineMechanism,
  InputAndDriverSeat,
  InputAndMechanism,
  InputAndEngine,
  InputAndJetEngine,
  InputAndHoverEngine,
  InputAndController,
  InputAndTimer,
  InputAndTimerController,
  InputAndLogicGate,
  LogicGateAndMechanism,
  LogicGateAndLogicGate,
  LogicGateAndTimer,
  TimerAndMechanism,
  TimerAndTimer,
  LogicGateAndTimerController,
  TimerControllerAndMechanism,
  TimerAndTimerController,
  EngineAndBearing,
  EngineAndTankTrack,
  ControllerAndBearing,
  TVAndCamera,
  TeleporterAndTeleporter,
};

// One line of the wiring table. Which kind stands first gives no role: {JetEngine, logicgate}
// lists the gate second, yet the gate is the source, because the handlers look for it by kind.
struct Row {
  K first;
  K second;
  Rule rule;
};

using R = Rule;
// Every pair that can be wired, in registration order.
constexpr std::array<Row, 90> kRows{{
    {K::DriverSeat, K::bearing, R::DriverSeatAndBearing},
    {K::Engine, K::bearing, R::EngineAndBearing},
    {K::Button, K::Weapon, R::InputAndMechanism},
    {K::Switch, K::Weapon, R::InputAndMechanism},
    {K::Sensor, K::Weapon, R::InputAndMechanism},
    {K::Switch, K::suspension, R::InputAndMechanism},
    {K::Sensor, K::suspension, R::InputAndMechanism},
    {K::Button, K::suspension, R::InputAndMechanism},
    {K::DriverSeat, K::JetEngine, R::DriverSeatAndEngineMechanism},
    {K::DriverSeat, K::Engine, R::DriverSeatAndEngine},
    {K::DriverSeat, K::hoverengine, R::DriverSeatAndEngineMechanism},
    {K::Switch, K::DriverSeat, R::InputAndDriverSeat},
    {K::Button, K::DriverSeat, R::InputAndDriverSeat},
    {K::Sensor, K::JetEngine, R::InputAndJetEngine},
    {K::Button, K::JetEngine, R::InputAndJetEngine},
    {K::Switch, K::JetEngine, R::InputAndJetEngine},
    {K::Sensor, K::Engine, R::InputAndEngine},
    {K::Button, K::Engine, R::InputAndEngine},
    {K::Switch, K::Engine, R::InputAndEngine},
    {K::Sensor, K::mechanism, R::InputAndMechanism},
    {K::Button, K::mechanism, R::InputAndMechanism},
    {K::Switch, K::mechanism, R::InputAndMechanism},
    {K::Engine, K::tank_track, R::EngineAndTankTrack},
    {K::Switch, K::logicgate, R::InputAndLogicGate},
    {K::Button, K::logicgate, R::InputAndLogicGate},
    {K::Sensor, K::logicgate, R::InputAndLogicGate},
    {K::JetEngine, K::logicgate, R::LogicGateAndMechanism},
    {K::mechanism, K::logicgate, R::LogicGateAndMechanism},
    {K::textSign, K::logicgate, R::LogicGateAndMechanism},
    {K::tv, K::logicgate, R::LogicGateAndMechanism},
    {K::camera, K::logicgate, R::LogicGateAndMechanism},
    {K::logicgate, K::logicgate, R::LogicGateAndLogicGate},
    {K::Engine, K::logicgate, R::LogicGateAndMechanism},
    {K::suspension, K::logicgate, R::LogicGateAndMechanism},
    {K::Weapon, K::logicgate, R::LogicGateAndMechanism},
    {K::flashlight, K::logicgate, R::LogicGateAndMechanism},
    {K::flashlight, K::Switch, R::InputAndMechanism},
    {K::flashlight, K::Button, R::InputAndMechanism},
    {K::flashlight, K::Sensor, R::InputAndMechanism},
    {K::Controller, K::Switch, R::InputAndController},
    {K::Sensor, K::Controller, R::InputAndController},
    {K::Controller, K::Button, R::InputAndController},
    {K::Controller, K::logicgate, R::InputAndController},
    {K::Controller, K::bearing, R::ControllerAndBearing},
    {K::hoverengine, K::Switch, R::InputAndHoverEngine},
    {K::hoverengine, K::Sensor, R::InputAndHoverEngine},
    {K::hoverengine, K::Button, R::InputAndHoverEngine},
    {K::hoverengine, K::logicgate, R::InputAndHoverEngine},
    {K::timer, K::logicgate, R::LogicGateAndTimer},
    {K::timer, K::Sensor, R::InputAndTimer},
    {K::timer, K::Button, R::InputAndTimer},
    {K::timer, K::Switch, R::InputAndTimer},
    {K::timer, K::flashlight, R::TimerAndMechanism},
    {K::timer, K::mechanism, R::TimerAndMechanism},
    {K::timer, K::hoverengine, R::TimerAndMechanism},
    {K::timer, K::textSign, R::TimerAndMechanism},
    {K::timer, K::Engine, R::TimerAndMechanism},
    {K::timer, K::Controller, R::TimerAndMechanism},
    {K::timer, K::JetEngine, R::TimerAndMechanism},
    {K::timer, K::Weapon, R::TimerAndMechanism},
    {K::timer, K::suspension, R::TimerAndMechanism},
    {K::timer, K::timer, R::TimerAndTimer},
    {K::timerController, K::logicgate, R::LogicGateAndTimerController},
    {K::timerController, K::Switch, R::InputAndTimerController},
    {K::timerController, K::Sensor, R::InputAndTimerController},
    {K::timerController, K::Button, R::InputAndTimerController},
    {K::timerController, K::flashlight, R::TimerControllerAndMechanism},
    {K::timerController, K::mechanism, R::TimerControllerAndMechanism},
    {K::timerController, K::suspension, R::TimerControllerAndMechanism},
    {K::timerController, K::textSign, R::TimerControllerAndMechanism},
    {K::timerController, K::camera, R::TimerControllerAndMechanism},
    {K::timerController, K::Weapon, R::TimerControllerAndMechanism},
    {K::timerController, K::Engine, R::TimerControllerAndMechanism},
    {K::timerController, K::JetEngine, R::TimerControllerAndMechanism},
    {K::timerController, K::hoverengine, R::TimerControllerAndMechanism},
    {K::timerController, K::Controller, R::TimerControllerAndMechanism},
    {K::timerController, K::timer, R::TimerAndTimerController},
    {K::tv, K::camera, R::TVAndCamera},
    {K::tv, K::Switch, R::InputAndMechanism},
    {K::tv, K::Button, R::InputAndMechanism},
    {K::tv, K::Sensor, R::InputAndMechanism},
    {K::tv, K::timer, R::TimerAndMechanism},
    {K::camera, K::Switch, R::InputAndMechanism},
    {K::camera, K::Button, R::InputAndMechanism},
    {K::camera, K::Sensor, R::InputAndMechanism},
    {K::camera, K::timer, R::TimerAndMechanism},
    {K::Sensor, K::textSign, R::InputAndMechanism},
    {K::Button, K::textSign, R::InputAndMechanism},
    {K::Switch, K::textSign, R::InputAndMechanism},
    {K::teleporter, K::teleporter, R::TeleporterAndTeleporter},
}};

using C = Connection;

// Looks on the end's main object only and gives null when there is no main object, so the result
// has to be checked, usually through Present.
template <class T>
T* Part(C& end) {
  return end.MainObject ? end.MainObject->GetComponent<T>() : nullptr;
}

// Also searches the children, inactive ones included. The track rules use it, where the component
// may sit below the main object.
template <class T>
T* PartOrChild(C& end) {
  return end.MainObject ? end.MainObject->GetComponentInChildren<T>(true) : nullptr;
}

// The end of a kind, tested on the first end.
C& EndOf(C& a, C& b, K kind) { return a.Type == kind ? a : b; }
// Compares addresses, not kinds, so it also works when both ends are of one kind. `end` must
// therefore be the very reference `a` or `b`, not a copy.
C& Other(C& a, C& b, const C& end) { return &end == &a ? b : a; }

// Tells which way a wire was drawn. Rules that allow both directions ask this when disconnecting,
// because the two ends may then arrive in either order. It must be asked before DestroyLine takes
// the wire away.
bool HasOutgoing(const C& from, const C& to) {
  return std::any_of(from.OutgoingConnections.begin(), from.OutgoingConnections.end(),
                     [&to](const ConnectionLinerendererCombination& w) { return w.Connection.get() == &to; });
}

// A part without the component its kind names cannot be wired: nothing is linked or drawn.
bool Present(const void* component, C& end, const char* what) {
  // The name in the warning comes from the main object, or from the connection's own object when
  // there is none.
  if (component) return true;
  const std::string name = end.MainObject ? end.MainObject->name() : end.gameObject()->name();
  Debug::LogWarning(Str("[ItemsConnector]: ", name, " has no ", what, "; the wire is not made"));
  return false;
}

// Compares bare addresses. A null item would match an emptied entry, so callers check the item
// before asking.
template <class T>
bool Listed(const std::vector<Ref<T>>& list, const void* item) {
  return std::any_of(list.begin(), list.end(), [item](const Ref<T>& e) { return e.get() == item; });
}

// Puts a drive on the joint at the bearing's side of its parent block. A bearing without a block
// or joint there is skipped, although the caller's flags on the bearing are already changed by
// then. `resetTarget` also turns the joint's target back to no rotation; only the driver seat asks
// for that.
void DriveBearing(Bearing& bearing, const JointDrive& drive, bool resetTarget) {
  Block* block = bearing.ParentBlock.get();
  ConfigurableJoint* joint = block ? block->GetJointBySide(bearing.Side) : nullptr;
  if (!joint) return;
  joint->SetAngularXDrive(drive);
  joint->SetAngularYZDrive(drive);
  if (resetTarget) joint->SetTargetRotation(Quaternion::identity);
  PlayerController* local = PlayerController::Instance.get();
  NetworkView* view = bearing.networkView();
  // The joint is synced only from a copy whose local player is initialised or that owns the
  // bearing, so the other copies change their joint without sending it.
  if ((local && local->init) || (view && view->IsMine()))
    if (Root* root = joint->gameObject()->GetComponent<Root>()) root->SyncJoint();
}

// --- Driving parts from the driver seat -------------------------------------------------------

void ConnectDriverSeatAndBearing(ItemsConnector& t, C& a, C& b) {
  C& seatEnd = EndOf(a, b, K::DriverSeat);
  C& bearingEnd = Other(a, b, seatEnd);
  auto* seat = Part<DriverSeat>(seatEnd);
  auto* bearing = Part<Bearing>(bearingEnd);
  if (!Present(seat, seatEnd, "driver seat") || !Present(bearing, bearingEnd, "bearing")) return;
  // A bearing has one driver at a time. The seat, engine and bearing sequencer rules all turn away
  // one that is not neutral, and no wire is drawn then.
  if (!bearing->IsNeutral) return;
  bearingEnd.IsBearingAndConnectedToSeat = true;
  bearing->IsNeutral = false;
  bearing->IsControlledBySeat = true;
  AppendOnce(seat->Bearings, bearing);
  // The target is reset, so steering starts from the straight position whatever the joint aimed at
  // before.
  DriveBearing(*bearing, GameConstants::SeatDrive, true);
  t.CreateLine(&seatEnd, &bearingEnd, seatEnd.baseColor());
}

// Frees the bearing even when the seat's component is gone, so it can be wired again. Emptied
// entries leave the seat's list in the same pass, and the wire is removed in every case.
void DisconnectDriverSeatAndBearing(ItemsConnector& t, C& a, C& b) {
  C& seatEnd = EndOf(a, b, K::DriverSeat);
  C& bearingEnd = Other(a, b, seatEnd);
  auto* seat = Part<DriverSeat>(seatEnd);
  bearingEnd.IsBearingAndConnectedToSeat = false;
  if (auto* bearing = Part<Bearing>(bearingEnd)) {
    bearing->IsNeutral = true;
    bearing->IsControlledBySeat = false;
    if (seat) std::erase_if(seat->Bearings, [bearing](const Ref<Bearing>& e) { return !e || e.get() == bearing; });
    // The joint goes free but keeps its target rotation, unlike on connecting.
    DriveBearing(*bearing, GameConstants::FreeDrive, false);
  }
  t.DestroyLine(&seatEnd, &bearingEnd);
}

// Engines, thrusters and hover engines take their power from the seat.
void ConnectDriverSeatAndEngine(ItemsConnector& t, C& a, C& b) {
  C& seatEnd = EndOf(a, b, K::DriverSeat);
  C& engineEnd = Other(a, b, seatEnd);
  auto* seat = Part<DriverSeat>(seatEnd);
  auto* engine = Part<EngineMechanism>(engineEnd);
  if (!Present(seat, seatEnd, "driver seat") || !Present(engine, engineEnd, "engine")) return;
  AppendOnce(seat->mechanisms, engine);
  // The seat is not an input device, so the flag is set by hand instead of through SetInput. The
  // rules that check isInputConnected, such as those for buttons and gates, then refuse this
  // engine.
  engine->SetInputConnected(true);
  // Under a seat the engine starts at rest; the disconnect rule puts it back to its top speed.
  engine->currentSpeed(0.f);
  t.CreateLine(&seatEnd, &engineEnd, seatEnd.baseColor());
}

void DisconnectDriverSeatAndEngine(ItemsConnector& t, C& a, C& b) {
  C& seatEnd = EndOf(a, b, K::DriverSeat);
  C& engineEnd = Other(a, b, seatEnd);
  auto* engine = Part<EngineMechanism>(engineEnd);
  // The engine's state is restored even when the seat is missing; only the removal from the seat's
  // list needs both. The list holds Mechanism references, so the engine is matched there by
  // address.
  if (engine) {
    if (auto* seat = Part<DriverSeat>(seatEnd))
      std::erase_if(seat->mechanisms, [engine](const Ref<Mechanism>& e) { return !e || e.get() == engine; });
    engine->SetInputConnected(false);
    engine->currentSpeed(engine->maxSpeed());
  }
  t.DestroyLine(&seatEnd, &engineEnd);
}

// Up to ten buttons and switches, numbered in wiring order.
constexpr size_t kSeatButtons = 10;

void ConnectInputAndDriverSeat(ItemsConnector& t, C& a, C& b) {
  C& seatEnd = EndOf(a, b, K::DriverSeat);
  C& inputEnd = Other(a, b, seatEnd);
  auto* seat = Part<DriverSeat>(seatEnd);
  auto* input = Part<InputActivator>(inputEnd);
  if (!Present(seat, seatEnd, "driver seat") || !Present(input, inputEnd, "input device")) return;
  // Destroyed buttons are dropped before counting, so they do not use up any of the ten places.
  std::erase_if(seat->Buttons, [](const Ref<GameObject>& e) { return !e; });
  // With ten live buttons the new one gets no number and no wire.
  if (seat->Buttons.size() >= kSeatButtons) return;
  AppendOnce(seat->Buttons, input->gameObject());
  // The number is the list's size after adding, so numbering starts at 1: the third button wired
  // gets 3.
  input->SetIndex(static_cast<int>(seat->Buttons.size()));
  t.CreateLine(&seatEnd, &inputEnd, seatEnd.baseColor());
}

// Takes the button out and closes the gap in the numbers. With buttons 1, 2 and 3, removing 2
// turns the old 3 into 2, so numbers keep matching list positions plus one.
void DisconnectInputAndDriverSeat(ItemsConnector& t, C& a, C& b) {
  C& seatEnd = EndOf(a, b, K::DriverSeat);
  C& inputEnd = Other(a, b, seatEnd);
  auto* seat = Part<DriverSeat>(seatEnd);
  auto* input = Part<InputActivator>(inputEnd);
  if (seat) {
    GameObject* object = input ? input->gameObject() : nullptr;
    // Emptied entries must go here too, because the renumbering below uses each remaining entry
    // without checking it.
    std::erase_if(seat->Buttons, [object](const Ref<GameObject>& e) { return !e || e.get() == object; });
  }
  // -1 marks a device without a number.
  if (input) input->SetIndex(-1);
  if (seat)
    for (size_t i = 0; i < seat->Buttons.size(); ++i)
      if (auto* other = seat->Buttons[i]->GetComponent<InputActivator>()) other->SetIndex(static_cast<int>(i) + 1);
  t.DestroyLine(&seatEnd, &inputEnd);
}

// --- Input devices and parts ------------------------------------------------------------------

void ConnectInputAndMechanism(ItemsConnector& t, C& a, C& b) {
  // The input is found by its component, not by kind, because buttons, switches and sensors all
  // use this rule and the table lists them on either side. When neither end has one, `a` is taken
  // and Present reports it.
  C& inputEnd = Part<InputActivator>(b) ? b : a;
  C& partEnd = Other(a, b, inputEnd);
  auto* input = Part<InputActivator>(inputEnd);
  auto* part = Part<Mechanism>(partEnd);
  if (!Present(input, inputEnd, "input device") || !Present(part, partEnd, "switchable part")) return;
  // A part that has an input keeps it; the extra wire is drawn and recorded all the same.
  if (!part->isInputConnected()) part->SetInput(input);
  // Drawn from the input to the part whichever end was picked first, so the disconnect rule can
  // name the same direction.
  t.CreateLine(&inputEnd, &partEnd, inputEnd.baseColor());
}

void DisconnectInputAndMechanism(ItemsConnector& t, C& a, C& b) {
  C& inputEnd = Part<InputActivator>(b) ? b : a;
  C& partEnd = Other(a, b, inputEnd);
  auto* input = Part<InputActivator>(inputEnd);
  auto* part = Part<Mechanism>(partEnd);
  // Removing an extra wire must not cut the part off the input that really drives it.
  if (input && part && Listed(input->mechanisms, part)) part->DisconnectInput(input);
  t.DestroyLine(&inputEnd, &partEnd);
}

// The input end of a pair with a powered part: its activator (a gate's own, for a gate).
void ConnectInputAndPowered(ItemsConnector& t, C& a, C& b, K kind) {
  C& engineEnd = EndOf(a, b, kind);
  C& inputEnd = Other(a, b, engineEnd);
  auto* engine = Part<EngineMechanism>(engineEnd);
  auto* input = Part<InputActivator>(inputEnd);
  if (!Present(engine, engineEnd, "engine") || !Present(input, inputEnd, "input device")) return;
  // Stricter than the rule for plain parts: an engine that already has an input gets neither a
  // link nor a wire.
  if (engine->isInputConnected()) return;
  engine->SetInput(input);
  t.CreateLine(&inputEnd, &engineEnd, inputEnd.baseColor());
}

// Undoes the link from the engine's side and the input's side separately, so the engine is
// released even if the input is gone. `fullSpeed` decides whether the engine then runs at its top
// speed; otherwise its speed is left as it was.
void DisconnectInputAndPowered(ItemsConnector& t, C& a, C& b, K kind, bool fullSpeed) {
  C& engineEnd = EndOf(a, b, kind);
  C& inputEnd = Other(a, b, engineEnd);
  auto* engine = Part<EngineMechanism>(engineEnd);
  auto* input = Part<InputActivator>(inputEnd);
  if (engine) {
    engine->SetInputConnected(false);
    if (fullSpeed) engine->currentSpeed(engine->maxSpeed());
    if (input) input->RemoveMechanism(engine);
  }
  t.DestroyLine(&inputEnd, &engineEnd);
}

void ConnectInputAndEngine(ItemsConnector& t, C& a, C& b) { ConnectInputAndPowered(t, a, b, K::Engine); }
void DisconnectInputAndEngine(ItemsConnector& t, C& a, C& b) { DisconnectInputAndPowered(t, a, b, K::Engine, false); }
void ConnectInputAndJetEngine(ItemsConnector& t, C& a, C& b) { ConnectInputAndPowered(t, a, b, K::JetEngine); }
// Of the three powered kinds, only this one goes back to top speed when its input is removed; the
// plain and hover engines pass false.
void DisconnectInputAndJetEngine(ItemsConnector& t, C& a, C& b) {
  DisconnectInputAndPowered(t, a, b, K::JetEngine, true);
}
// Logic gates use this rule for hover engines too, while for plain and jet engines the table sends
// gates to LogicGateAndMechanism.
void ConnectInputAndHoverEngine(ItemsConnector& t, C& a, C& b) { ConnectInputAndPowered(t, a, b, K::hoverengine); }
void DisconnectInputAndHoverEngine(ItemsConnector& t, C& a, C& b) {
  DisconnectInputAndPowered(t, a, b, K::hoverengine, false);
}

void ConnectInputAndController(ItemsConnector& t, C& a, C& b) {
  C& sequencerEnd = EndOf(a, b, K::Controller);
  C& inputEnd = Other(a, b, sequencerEnd);
  auto* sequencer = Part<Controller>(sequencerEnd);
  auto* input = Part<InputActivator>(inputEnd);
  if (!Present(sequencer, sequencerEnd, "bearing sequencer") || !Present(input, inputEnd, "input device")) return;
  // One input per bearing sequencer; a second one is turned away without a wire. The input may be
  // a logic gate, since the table sends that pair here as well.
  if (sequencer->isInputConnected()) return;
  sequencer->SetInput(input);
  // Runs from the input but takes the sequencer end's colour, unlike the other input rules for
  // parts.
  t.CreateLine(&inputEnd, &sequencerEnd, sequencerEnd.baseColor());
}

void DisconnectInputAndController(ItemsConnector& t, C& a, C& b) {
  C& sequencerEnd = EndOf(a, b, K::Controller);
  C& inputEnd = Other(a, b, sequencerEnd);
  auto* sequencer = Part<Controller>(sequencerEnd);
  auto* input = Part<InputActivator>(inputEnd);
  // Needs both components. With one missing there is no link to undo here, but the wire is still
  // removed below.
  if (sequencer && input) sequencer->DisconnectInput(input);
  t.DestroyLine(&inputEnd, &sequencerEnd);
}

void ConnectInputAndTimer(ItemsConnector& t, C& a, C& b) {
  C& timerEnd = EndOf(a, b, K::timer);
  C& inputEnd = Other(a, b, timerEnd);
  auto* timer = Part<Timer>(timerEnd);
  auto* input = Part<InputActivator>(inputEnd);
  if (!Present(timer, timerEnd, "timer") || !Present(input, inputEnd, "input device")) return;
  // Works as for plain parts: the first input stays in charge, and a further wire is drawn without
  // being linked.
  if (!timer->isInputConnected()) timer->SetInput(input);
  t.CreateLine(&inputEnd, &timerEnd, inputEnd.baseColor());
}

void DisconnectInputAndTimer(ItemsConnector& t, C& a, C& b) {
  C& timerEnd = EndOf(a, b, K::timer);
  C& inputEnd = Other(a, b, timerEnd);
  auto* timer = Part<Timer>(timerEnd);
  auto* input = Part<InputActivator>(inputEnd);
  // The input's own list shows whether this wire is the linked one. An extra wire is not in it, so
  // removing that wire leaves the timer's real input alone.
  if (timer && input && Listed(input->mechanisms, timer)) timer->DisconnectInput(input);
  t.DestroyLine(&inputEnd, &timerEnd);
}

void ConnectInputAndTimerController(ItemsConnector& t, C& a, C& b) {
  C& sequencerEnd = EndOf(a, b, K::timerController);
  C& inputEnd = Other(a, b, sequencerEnd);
  auto* sequencer = Part<TimerController>(sequencerEnd);
  auto* input = Part<InputActivator>(inputEnd);
  if (!Present(sequencer, sequencerEnd, "timed sequencer") || !Present(input, inputEnd, "input device")) return;
  // Does not look at isInputConnected, unlike the gate and timer rules for this sequencer, so what
  // a second input does is up to SetInput.
  sequencer->SetInput(input);
  t.CreateLine(&inputEnd, &sequencerEnd, inputEnd.baseColor());
}

void DisconnectInputAndTimerController(ItemsConnector& t, C& a, C& b) {
  C& sequencerEnd = EndOf(a, b, K::timerController);
  C& inputEnd = Other(a, b, sequencerEnd);
  auto* sequencer = Part<TimerController>(sequencerEnd);
  auto* input = Part<InputActivator>(inputEnd);
  // Hands the input over by name, so the sequencer can tell which one is leaving.
  if (sequencer && input) sequencer->DisconnectInput(input);
  t.DestroyLine(&inputEnd, &sequencerEnd);
}

void ConnectInputAndLogicGate(ItemsConnector& t, C& a, C& b) {
  C& gateEnd = EndOf(a, b, K::logicgate);
  C& inputEnd = Other(a, b, gateEnd);
  auto* gate = Part<LogicGate>(gateEnd);
  auto* input = Part<InputActivator>(inputEnd);
  if (!Present(gate, gateEnd, "logic gate") || !Present(input, inputEnd, "input device")) return;
  gate->SetInput(input);
  // Read after SetInput, so the new input is counted: the second device on a gate gets number 2.
  // Swapping the two lines would number each device one too low.
  input->SetIndex(static_cast<int>(gate->activators.size()));
  t.CreateLine(&inputEnd, &gateEnd, inputEnd.baseColor());
}

void DisconnectInputAndLogicGate(ItemsConnector& t, C& a, C& b) {
  C& gateEnd = EndOf(a, b, K::logicgate);
  C& inputEnd = Other(a, b, gateEnd);
  auto* gate = Part<LogicGate>(gateEnd);
  auto* input = Part<InputActivator>(inputEnd);
  // The gate does the unlinking itself; the numbers of its other inputs are not touched by this
  // rule.
  if (gate && input) gate->DisconnectInput(input);
  t.DestroyLine(&inputEnd, &gateEnd);
}

// --- Logic gates, timers and timed sequencers as sources ------------------------------------

void ConnectLogicGateAndMechanism(ItemsConnector& t, C& a, C& b) {
  C& gateEnd = EndOf(a, b, K::logicgate);
  C& partEnd = Other(a, b, gateEnd);
  auto* gate = Part<LogicGate>(gateEnd);
  auto* part = Part<Mechanism>(partEnd);
  if (!Present(gate, gateEnd, "logic gate") || !Present(part, partEnd, "switchable part")) return;
  // A part that already has an input gets no wire from a gate, whereas an input device or a timer
  // would still draw one.
  if (part->isInputConnected()) return;
  part->SetInput(gate);
  t.CreateLine(&gateEnd, &partEnd, gateEnd.baseColor());
}

// The gate is the source whichever end comes first, so the direction need not be looked up. The
// part's flag is cleared even without a gate, which lets the part take a new input later.
void DisconnectLogicGateAndMechanism(ItemsConnector& t, C& a, C& b) {
  C& gateEnd = EndOf(a, b, K::logicgate);
  C& partEnd = Other(a, b, gateEnd);
  auto* gate = Part<LogicGate>(gateEnd);
  auto* part = Part<Mechanism>(partEnd);
  if (gate && part) gate->RemoveMechanism(part);
  if (part) part->SetInputConnected(false);
  t.DestroyLine(&gateEnd, &partEnd);
}

// The first end feeds the second, so the order of the ends matters here. The source gate acts
// through its own output activator, and that is what the target keeps in its list.
void ConnectLogicGateAndLogicGate(ItemsConnector& t, C& a, C& b) {
  auto* source = Part<LogicGate>(a);
  auto* target = Part<LogicGate>(b);
  if (!Present(source, a, "logic gate") || !Present(target, b, "logic gate")) return;
  InputActivator* output = source->inputActivator();
  // Refuses the same wire a second time. Present comes first in this test, so Listed is not asked
  // about a null output.
  if (!Present(output, a, "output device") || Listed(target->activators, output)) return;
  target->SetInput(output);
  // Numbered after SetInput, from the target's count: as the target's third input, the source's
  // output gets 3.
  output->SetIndex(static_cast<int>(target->activators.size()));
  t.CreateLine(&a, &b, a.baseColor());
}

void DisconnectLogicGateAndLogicGate(ItemsConnector& t, C& a, C& b) {
  // The ends may come in either order now, so the source is the one that holds the outgoing wire.
  // If `a` has none to `b`, then `b` is taken as the source.
  C& sourceEnd = HasOutgoing(a, b) ? a : b;
  C& targetEnd = Other(a, b, sourceEnd);
  auto* source = Part<LogicGate>(sourceEnd);
  auto* target = Part<LogicGate>(targetEnd);
  if (source && target) target->DisconnectInput(source->inputActivator());
  t.DestroyLine(&sourceEnd, &targetEnd);
}

// The first end picked decides the direction. A timer picked first becomes one more input of the
// gate; a gate picked first drives the timer, which takes a single input.
void ConnectLogicGateAndTimer(ItemsConnector& t, C& a, C& b) {
  C& timerEnd = EndOf(a, b, K::timer);
  C& gateEnd = Other(a, b, timerEnd);
  auto* timer = Part<Timer>(timerEnd);
  auto* gate = Part<LogicGate>(gateEnd);
  if (!Present(timer, timerEnd, "timer") || !Present(gate, gateEnd, "logic gate")) return;
  // Compares addresses to learn whether the timer is the first end; its kind alone could not tell
  // that.
  if (&timerEnd == &a) {
    gate->SetInput(timer);
    if (InputActivator* output = timer->inputActivator()) output->SetIndex(static_cast<int>(gate->activators.size()));
    t.CreateLine(&timerEnd, &gateEnd, timerEnd.baseColor());
    return;
  }
  // Checked only in this direction: a timer that feeds a gate may have an input of its own.
  if (timer->isInputConnected()) return;
  timer->SetInput(gate);
  t.CreateLine(&gateEnd, &timerEnd, gateEnd.baseColor());
}

void DisconnectLogicGateAndTimer(ItemsConnector& t, C& a, C& b) {
  C& sourceEnd = HasOutgoing(a, b) ? a : b;
  C& targetEnd = Other(a, b, sourceEnd);
  // Worked out apart from source and target: those two give the direction, this one says which end
  // holds which component.
  C& timerEnd = EndOf(a, b, K::timer);
  auto* timer = Part<Timer>(timerEnd);
  auto* gate = Part<LogicGate>(Other(a, b, timerEnd));
  if (timer && gate) {
    // Whichever part was the target drops the other's output activator.
    if (&targetEnd == &timerEnd)
      timer->DisconnectInput(gate->inputActivator());
    else
      gate->DisconnectInput(timer->inputActivator());
  }
  t.DestroyLine(&sourceEnd, &targetEnd);
}

void ConnectTimerAndMechanism(ItemsConnector& t, C& a, C& b) {
  C& timerEnd = EndOf(a, b, K::timer);
  C& partEnd = Other(a, b, timerEnd);
  auto* timer = Part<Timer>(timerEnd);
  auto* part = Part<Mechanism>(partEnd);
  if (!Present(timer, timerEnd, "timer") || !Present(part, partEnd, "switchable part")) return;
  // The timer is the source in either order. A part that has an input keeps it, and the wire below
  // is drawn all the same.
  if (!part->isInputConnected()) part->SetInput(timer);
  // Coloured by the part's end, not by the source's as in most of these rules.
  t.CreateLine(&timerEnd, &partEnd, partEnd.baseColor());
}

void DisconnectTimerAndMechanism(ItemsConnector& t, C& a, C& b) {
  C& timerEnd = EndOf(a, b, K::timer);
  C& partEnd = Other(a, b, timerEnd);
  auto* timer = Part<Timer>(timerEnd);
  auto* part = Part<Mechanism>(partEnd);
  // As with input devices: an extra wire leaves the part on whatever drives it.
  if (timer && part && Listed(timer->mechanisms, part)) part->DisconnectInput(timer->inputActivator());
  t.DestroyLine(&timerEnd, &partEnd);
}

// The first timer starts the second, which makes chains possible: with A wired to B and B to C,
// each has at most one input.
void ConnectTimerAndTimer(ItemsConnector& t, C& a, C& b) {
  auto* source = Part<Timer>(a);
  auto* target = Part<Timer>(b);
  if (!Present(source, a, "timer") || !Present(target, b, "timer")) return;
  // Only the target is checked, so a source that is itself driven by something can still pass its
  // signal on.
  if (target->isInputConnected()) return;
  target->SetInput(source);
  t.CreateLine(&a, &b, a.baseColor());
}

void DisconnectTimerAndTimer(ItemsConnector& t, C& a, C& b) {
  C& sourceEnd = HasOutgoing(a, b) ? a : b;
  C& targetEnd = Other(a, b, sourceEnd);
  auto* source = Part<Timer>(sourceEnd);
  auto* target = Part<Timer>(targetEnd);
  // Uses the source's output activator, since DisconnectInput takes the activator and not the
  // timer.
  if (source && target) target->DisconnectInput(source->inputActivator());
  t.DestroyLine(&sourceEnd, &targetEnd);
}

// Direction follows the first end, as with gate and timer. A sequencer picked first feeds the gate
// and is numbered among its inputs; a gate picked first drives the sequencer, provided that it has
// no input yet.
void ConnectLogicGateAndTimerController(ItemsConnector& t, C& a, C& b) {
  C& sequencerEnd = EndOf(a, b, K::timerController);
  C& gateEnd = Other(a, b, sequencerEnd);
  auto* sequencer = Part<TimerController>(sequencerEnd);
  auto* gate = Part<LogicGate>(gateEnd);
  if (!Present(sequencer, sequencerEnd, "timed sequencer") || !Present(gate, gateEnd, "logic gate")) return;
  if (&sequencerEnd == &a) {
    gate->SetInput(sequencer);
    // Without an output activator only the numbering is skipped; the link and the wire are still
    // made.
    if (InputActivator* output = sequencer->inputActivator())
      output->SetIndex(static_cast<int>(gate->activators.size()));
    t.CreateLine(&sequencerEnd, &gateEnd, sequencerEnd.baseColor());
    return;
  }
  if (sequencer->isInputConnected()) return;
  sequencer->SetInput(gate);
  t.CreateLine(&gateEnd, &sequencerEnd, gateEnd.baseColor());
}

void DisconnectLogicGateAndTimerController(ItemsConnector& t, C& a, C& b) {
  // Must be settled before DestroyLine, since the stored wire is the only record of the direction
  // used here.
  C& sourceEnd = HasOutgoing(a, b) ? a : b;
  C& targetEnd = Other(a, b, sourceEnd);
  C& sequencerEnd = EndOf(a, b, K::timerController);
  auto* sequencer = Part<TimerController>(sequencerEnd);
  auto* gate = Part<LogicGate>(Other(a, b, sequencerEnd));
  if (sequencer && gate) {
    // A gate that drives the sequencer lets go of it as of any part it drives; undoing the other
    // direction's link here would leave the sequencer switched by the gate.
    if (&targetEnd == &sequencerEnd)
      sequencer->DisconnectInput(gate->inputActivator());
    else
      gate->DisconnectInput(sequencer);
  }
  t.DestroyLine(&sourceEnd, &targetEnd);
}

void ConnectTimerControllerAndMechanism(ItemsConnector& t, C& a, C& b) {
  C& sequencerEnd = EndOf(a, b, K::timerController);
  C& partEnd = Other(a, b, sequencerEnd);
  auto* sequencer = Part<TimerController>(sequencerEnd);
  auto* part = Part<Mechanism>(partEnd);
  if (!Present(sequencer, sequencerEnd, "timed sequencer") || !Present(part, partEnd, "switchable part")) return;
  // The part gets the sequencer as its input without a check for an earlier one, unlike the gate
  // and timer rules.
  part->SetInput(sequencer);
  t.CreateLine(&sequencerEnd, &partEnd, sequencerEnd.baseColor());
}

void DisconnectTimerControllerAndMechanism(ItemsConnector& t, C& a, C& b) {
  C& sequencerEnd = EndOf(a, b, K::timerController);
  C& partEnd = Other(a, b, sequencerEnd);
  auto* sequencer = Part<TimerController>(sequencerEnd);
  auto* part = Part<Mechanism>(partEnd);
  // Done before Reopen, whose rebuild reads the sequencer's channels and should no longer find
  // this link.
  if (sequencer && part) part->DisconnectInput(sequencer);
  // An open window on the sequencer shows the channels left.
  InterfaceManager* hud = InterfaceManager::Instance.get();
  // The window may be showing another sequencer; Reopen then just rebuilds that one, quietly. A
  // missing interface or a closed window is skipped.
  if (TimerControllerSetupPopup* popup = hud ? hud->timerControllerSetupPopup.get() : nullptr)
    if (popup->gameObject()->activeSelf()) popup->Reopen();
  t.DestroyLine(&sequencerEnd, &partEnd);
}

void ConnectTimerAndTimerController(ItemsConnector& t, C& a, C& b) {
  C& sequencerEnd = EndOf(a, b, K::timerController);
  C& timerEnd = Other(a, b, sequencerEnd);
  auto* sequencer = Part<TimerController>(sequencerEnd);
  auto* timer = Part<Timer>(timerEnd);
  if (!Present(sequencer, sequencerEnd, "timed sequencer") || !Present(timer, timerEnd, "timer")) return;
  // A sequencer picked first drives the timer. Picked second, it is driven by the timer, and only
  // then must its input be free.
  if (&sequencerEnd == &a) {
    timer->SetInput(sequencer);
    t.CreateLine(&sequencerEnd, &timerEnd, sequencerEnd.baseColor());
    return;
  }
  if (sequencer->isInputConnected()) return;
  sequencer->SetInput(timer);
  t.CreateLine(&timerEnd, &sequencerEnd, timerEnd.baseColor());
}

void DisconnectTimerAndTimerController(ItemsConnector& t, C& a, C& b) {
  // Finds the source by its outgoing wire, because the ends may come swapped when the wire is
  // removed.
  C& sourceEnd = HasOutgoing(a, b) ? a : b;
  C& targetEnd = Other(a, b, sourceEnd);
  C& sequencerEnd = EndOf(a, b, K::timerController);
  auto* sequencer = Part<TimerController>(sequencerEnd);
  auto* timer = Part<Timer>(Other(a, b, sequencerEnd));
  if (sequencer && timer) {
    // A timer that drives the sequencer lets go of it; the sequencer's own link is the other way.
    if (&targetEnd == &sequencerEnd)
      sequencer->DisconnectInput(timer->inputActivator());
    else
      timer->DisconnectInput(sequencer);
  }
  t.DestroyLine(&sourceEnd, &targetEnd);
}

// --- Engines, sequencers and bearings ---------------------------------------------------------

void ConnectEngineAndBearing(ItemsConnector& t, C& a, C& b) {
  C& engineEnd = EndOf(a, b, K::Engine);
  C& bearingEnd = Other(a, b, engineEnd);
  auto* bearing = Part<Bearing>(bearingEnd);
  // The bearing must exist and be neutral. The engine's component is not demanded: without it the
  // joint drive is still set and only the engine's list is skipped.
  if (!Present(bearing, bearingEnd, "bearing") || !bearing->IsNeutral) return;
  // The joint drive is the wire's work; the engine's list only tells it what to turn.
  if (auto* engine = Part<Engine>(engineEnd)) AppendOnce(engine->Bearings, bearing);
  bearingEnd.IsBearingAndConnectedToEngine = true;
  bearing->IsControlledByEngine = true;
  bearing->IsNeutral = false;
  // Keeps the joint's target rotation, unlike the seat rule, which steers towards a target.
  DriveBearing(*bearing, GameConstants::MotorDrive, false);
  t.CreateLine(&engineEnd, &bearingEnd, engineEnd.baseColor());
}

void DisconnectEngineAndBearing(ItemsConnector& t, C& a, C& b) {
  C& engineEnd = EndOf(a, b, K::Engine);
  C& bearingEnd = Other(a, b, engineEnd);
  if (auto* bearing = Part<Bearing>(bearingEnd)) {
    if (auto* engine = Part<Engine>(engineEnd))
      std::erase_if(engine->Bearings, [bearing](const Ref<Bearing>& e) { return !e || e.get() == bearing; });
    // Speed is zeroed before the drive is freed, so the joint is not left with the engine's last
    // speed.
    if (Block* block = bearing->ParentBlock.get()) block->SetSpeed(bearing->Side, 0.f, true);
    bearing->IsControlledByEngine = false;
    bearing->IsNeutral = true;
    DriveBearing(*bearing, GameConstants::FreeDrive, false);
  }
  // This flag sits on the connection, not on the bearing, so it is cleared even when the bearing's
  // component is gone.
  bearingEnd.IsBearingAndConnectedToEngine = false;
  t.DestroyLine(&engineEnd, &bearingEnd);
}

// Switches the icon's whole object, but only the picture on the arrow, whose object stays active.
// Either may be null.
void ShowTrackArrow(GameObject* icon, GameObject* arrow, bool on) {
  if (icon) icon->SetActive(on);
  if (arrow)
    if (auto* image = arrow->GetComponent<Image>()) image->SetEnabled(on);
}

// Both kinds of track: the one on joints, which the engine turns, and the one on wheel colliders.
template <class Track>
bool ConnectTrack(ItemsConnector& t, C& engineEnd, C& trackEnd, Track* track) {
  // False means only that this kind of track is absent, which tells the caller to try the other
  // kind.
  if (!track) return false;
  // A track already in use counts as handled: no wire, no warning and no try with the other kind.
  if (!track->IsNeutral) return true;
  // Decided at compile time, so this branch is left out for the wheel-collider track, which the
  // engine's list does not hold.
  if constexpr (std::is_same_v<Track, TankTrack>)
    if (auto* engine = Part<Engine>(engineEnd)) AppendOnce(engine->tankTracks, track);
  trackEnd.IsBearingAndConnectedToEngine = true;
  ShowTrackArrow(track->RotationIcon.get(), track->rotationArrowImage.get(), true);
  track->IsNeutral = false;
  track->IsControlledByEngine = true;
  t.CreateLine(&engineEnd, &trackEnd, engineEnd.baseColor());
  return true;
}

template <class Track>
bool DisconnectTrack(C& engineEnd, Track* track) {
  // As on connecting, false sends the caller on to the other kind. The flag on the end and the
  // wire are left to the caller, as they are the same for both.
  if (!track) return false;
  if constexpr (std::is_same_v<Track, TankTrack>)
    if (auto* engine = Part<Engine>(engineEnd))
      std::erase_if(engine->tankTracks, [track](const auto& e) { return !e || e.get() == track; });
  // Stopped first, so a released track does not keep the engine's last speed.
  track->SetSpeed(0.f);
  ShowTrackArrow(track->RotationIcon.get(), track->rotationArrowImage.get(), false);
  track->IsNeutral = true;
  track->IsControlledByEngine = false;
  return true;
}

// Tries the track on joints, then the one on wheel colliders. The warning comes only when neither
// is found, which is why the first attempt does not go through Present.
void ConnectEngineAndTankTrack(ItemsConnector& t, C& a, C& b) {
  C& engineEnd = EndOf(a, b, K::Engine);
  C& trackEnd = Other(a, b, engineEnd);
  if (ConnectTrack(t, engineEnd, trackEnd, PartOrChild<TankTrack>(trackEnd))) return;
  auto* wheeled = PartOrChild<TankTrackScript>(trackEnd);
  if (!Present(wheeled, trackEnd, "tank track")) return;
  ConnectTrack(t, engineEnd, trackEnd, wheeled);
}

void DisconnectEngineAndTankTrack(ItemsConnector& t, C& a, C& b) {
  C& engineEnd = EndOf(a, b, K::Engine);
  C& trackEnd = Other(a, b, engineEnd);
  if (!DisconnectTrack(engineEnd, PartOrChild<TankTrack>(trackEnd)))
    DisconnectTrack(engineEnd, PartOrChild<TankTrackScript>(trackEnd));
  // Cleared whether or not a track was found, so a broken track does not leave its end marked as
  // driven.
  trackEnd.IsBearingAndConnectedToEngine = false;
  t.DestroyLine(&engineEnd, &trackEnd);
}

void ConnectControllerAndBearing(ItemsConnector& t, C& a, C& b) {
  C& sequencerEnd = EndOf(a, b, K::Controller);
  C& bearingEnd = Other(a, b, sequencerEnd);
  auto* sequencer = Part<Controller>(sequencerEnd);
  auto* bearing = Part<Bearing>(bearingEnd);
  if (!Present(sequencer, sequencerEnd, "bearing sequencer") || !Present(bearing, bearingEnd, "bearing")) return;
  if (!bearing->IsNeutral) return;
  // The bearing's flags and drive are not set here, as the seat and engine rules do; that is left
  // to ConnectBearing.
  sequencer->ConnectBearing(bearing);
  t.CreateLine(&sequencerEnd, &bearingEnd, sequencerEnd.baseColor());
}

void DisconnectControllerAndBearing(ItemsConnector& t, C& a, C& b) {
  C& sequencerEnd = EndOf(a, b, K::Controller);
  C& bearingEnd = Other(a, b, sequencerEnd);
  auto* sequencer = Part<Controller>(sequencerEnd);
  if (auto* bearing = Part<Bearing>(bearingEnd)) {
    if (sequencer) sequencer->DisconnectBearing(bearing);
    // The number is taken off even when the sequencer is gone.
    bearing->SetIndex(-1);
  }
  t.DestroyLine(&sequencerEnd, &bearingEnd);
}

// --- Functional pairs -------------------------------------------------------------------------

void ConnectTVAndCamera(ItemsConnector& t, C& a, C& b) {
  C& screenEnd = EndOf(a, b, K::tv);
  C& cameraEnd = Other(a, b, screenEnd);
  auto* screen = Part<TV>(screenEnd);
  auto* camera = Part<TVCamera>(cameraEnd);
  if (!Present(screen, screenEnd, "screen") || !Present(camera, cameraEnd, "camera")) return;
  // A screen shows one camera at a time; a second camera gets no link and no wire. The camera's
  // side is not checked here.
  if (screen->connectedToCamera) return;
  camera->SetTV(screen);
  screen->connectedToCamera = true;
  // The camera is the source, although the table lists the screen first.
  t.CreateLine(&cameraEnd, &screenEnd, cameraEnd.baseColor());
}

void DisconnectTVAndCamera(ItemsConnector& t, C& a, C& b) {
  C& screenEnd = EndOf(a, b, K::tv);
  C& cameraEnd = Other(a, b, screenEnd);
  auto* screen = Part<TV>(screenEnd);
  // The camera is told which screen is leaving; the flag below frees the screen for another camera
  // even if this camera's component is missing.
  if (auto* camera = Part<TVCamera>(cameraEnd)) camera->DisconnectTV(screen);
  if (screen) screen->connectedToCamera = false;
  t.DestroyLine(&cameraEnd, &screenEnd);
}

void ConnectTeleporterAndTeleporter(ItemsConnector& t, C& a, C& b) {
  auto* first = Part<Teleporter>(a);
  auto* second = Part<Teleporter>(b);
  if (!Present(first, a, "teleporter") || !Present(second, b, "teleporter")) return;
  // Both ends must be free, because the link below is mutual: joining one that already has a
  // partner would leave that partner pointing at it.
  if (first->targetTeleporter || second->targetTeleporter) return;
  first->SetPorter(second);
  second->SetPorter(first);
  t.CreateLine(&a, &b, a.baseColor());
}

// Clears each side on its own, so a missing teleporter does not keep the other one linked.
void DisconnectTeleporterAndTeleporter(ItemsConnector& t, C& a, C& b) {
  if (auto* first = Part<Teleporter>(a)) first->SetPorter(nullptr);
  if (auto* second = Part<Teleporter>(b)) second->SetPorter(nullptr);
  // Connecting draws one wire from whichever end came first. The ends may be swapped now, so both
  // directions are removed.
  t.DestroyLine(&a, &b);
  t.DestroyLine(&b, &a);
}

// The two halves of a rule. They are handed out together, so a pair cannot be registered with the
// undo of a different rule.
struct Handlers {
  ItemsConnector::Handler connect;
  ItemsConnector::Handler disconnect;
};

// Has no default case, so a compiler that warns about unhandled enum values can point out a rule
// without handlers. Such a rule would fall through to the empty pair at the end.
Handlers HandlersOf(Rule rule) {
  switch (rule) {
    case R::DriverSeatAndBearing:
      return {ConnectDriverSeatAndBearing, DisconnectDriverSeatAndBearing};
    case R::DriverSeatAndEngine:
    // Both names lead to one handler, which works on EngineMechanism and so serves plain, jet and
    // hover engines alike.
    case R::DriverSeatAndEngineMechanism:
      return {ConnectDriverSeatAndEngine, DisconnectDriverSeatAndEngine};
    case R::InputAndDriverSeat:
      return {ConnectInputAndDriverSeat, DisconnectInputAndDriverSeat};
    case R::InputAndMechanism:
      return {ConnectInputAndMechanism, DisconnectInputAndMechanism};
    case R::InputAndEngine:
      return {ConnectInputAndEngine, DisconnectInputAndEngine};
    case R::InputAndJetEngine:
      return {ConnectInputAndJetEngine, DisconnectInputAndJetEngine};
    case R::InputAndHoverEngine:
      return {ConnectInputAndHoverEngine, DisconnectInputAndHoverEngine};
    case R::InputAndController:
      return {ConnectInputAndController, DisconnectInputAndController};
    case R::InputAndTimer:
      return {ConnectInputAndTimer, DisconnectInputAndTimer};
    case R::InputAndTimerController:
      return {ConnectInputAndTimerController, DisconnectInputAndTimerController};
    case R::InputAndLogicGate:
      return {ConnectInputAndLogicGate, DisconnectInputAndLogicGate};
    case R::LogicGateAndMechanism:
      return {ConnectLogicGateAndMechanism, DisconnectLogicGateAndMechanism};
    case R::LogicGateAndLogicGate:
      return {ConnectLogicGateAndLogicGate, DisconnectLogicGateAndLogicGate};
    case R::LogicGateAndTimer:
      return {ConnectLogicGateAndTimer, DisconnectLogicGateAndTimer};
    case R::TimerAndMechanism:
      return {ConnectTimerAndMechanism, DisconnectTimerAndMechanism};
    case R::TimerAndTimer:
      return {ConnectTimerAndTimer, DisconnectTimerAndTimer};
    case R::LogicGateAndTimerController:
      return {ConnectLogicGateAndTimerController, DisconnectLogicGateAndTimerController};
    case R::TimerControllerAndMechanism:
      return {ConnectTimerControllerAndMechanism, DisconnectTimerControllerAndMechanism};
    case R::TimerAndTimerController:
      return {ConnectTimerAndTimerController, DisconnectTimerAndTimerController};
    case R::EngineAndBearing:
      return {ConnectEngineAndBearing, DisconnectEngineAndBearing};
    case R::EngineAndTankTrack:
      return {ConnectEngineAndTankTrack, DisconnectEngineAndTankTrack};
    case R::ControllerAndBearing:
      return {ConnectControllerAndBearing, DisconnectControllerAndBearing};
    case R::TVAndCamera:
      return {ConnectTVAndCamera, DisconnectTVAndCamera};
    case R::TeleporterAndTeleporter:
      return {ConnectTeleporterAndTeleporter, DisconnectTeleporterAndTeleporter};
  }
  return {};
}

}  // namespace

// Looks the handlers up anew for each row, so every pair owns its copies and they can be moved
// into AddRule.
void ItemsConnector::RegisterRules() {
  for (const Row& row : kRows) {
    Handlers h = HandlersOf(row.rule);
    AddRule(row.first, row.second, std::move(h.connect), std::move(h.disconnect));
  }
}

// Searches the table itself, so it answers even before RegisterRules has run. Whether swapped
// kinds match is settled by the equality of ItemKindPair.
bool ItemsConnector::HasRule(ItemKind first, ItemKind second) {
  const ItemKindPair key{first, second};
  return std::any_of(kRows.begin(), kRows.end(), [&key](const Row& r) {
    return ItemKindPair{r.first, r.second} == key;
  });
}

// This is the array's declared size. If rows are taken out without lowering it, the array is
// padded with zero-valued rows, which would be counted and registered too; too many rows fail to
// compile.
std::size_t ItemsConnector::RuleCount() { return kRows.size(); }

}  // namespace game
