#include "game/functional/GravitySwitch.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "game/construction/BuildController.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/persistence/LevelSaveService.h"

namespace game {

namespace {
bool Loading() { return LevelSaveService::Instance().isLoading; }
bool Live(const engine::Component* c) { return c && !c->IsPendingDestroy() && !c->gameObject()->IsPendingDestroy(); }
}  // namespace

std::vector<engine::Ref<GravitySwitch>>& GravitySwitch::All() {
  static std::vector<engine::Ref<GravitySwitch>> all;
  return all;
}

void GravitySwitch::Awake() {
  if (startOn) _isOn = true;
  auto& all = All();
  std::erase_if(all, [](const engine::Ref<GravitySwitch>& r) { return !r; });
  all.emplace_back(this);
}

void GravitySwitch::Start() { StartRoutine(JoinWhenLoaded()); }

engine::Routine GravitySwitch::JoinWhenLoaded() {
  co_await engine::While(Loading);
  if (BuildController* bc = BuildController::Local()) {
    std::erase_if(bc->gravitySwitches, [](const engine::Ref<GravitySwitch>& r) { return !r; });
    bc->gravitySwitches.emplace_back(this);
  }
}

void GravitySwitch::OnDestroy() {
  std::erase_if(All(), [this](const engine::Ref<GravitySwitch>& r) { return !r || r.get() == this; });
}

Root* GravitySwitch::held() const { return target_.get(); }

bool GravitySwitch::HandOver() {
  const auto switches = All();  // a copy: taking a machine may start or end other switches
  for (auto& ref : switches) {
    GravitySwitch* s = ref.get();
    if (s && s->waitForSeparate && Live(s)) {
      s->UpdateTarget();
      return true;
    }
  }
  return false;
}

void GravitySwitch::SwitchLocally(bool on) {
  // The player's own switch is told to the others even right after a state came from them.
  getSync = false;
  local_ = true;
  SetOn(on);
  local_ = false;
}

bool GravitySwitch::ActsHere() {
  // A copy that only hears of the switch follows the state; the machine's own calls move it.
  if (getSync) return false;
  if (local_) return true;
  engine::NetworkView* view = networkView();
  return !view || view->IsMine();
}

bool GravitySwitch::Holding() { return target_ || (isOn() && ListedRoot()); }

void GravitySwitch::Toggle() { SwitchLocally(!Holding()); }

void GravitySwitch::TurnOff() {
  if (isOn() || target_) SwitchLocally(false);
}

void GravitySwitch::SetRoot() {
  const bool wasOn = isOn();
  if (!target_) {
    SwitchLocally(true);
  } else if (MultiBlock* part = multiblock()) {
    target_->AddGravitySwitch(part);
  }
  if (!wasOn) SwitchLocally(false);
}

void GravitySwitch::OnOnAction() {
  if (ActsHere()) Grab();
}

void GravitySwitch::OnOffAction() {
  if (ActsHere())
    Release();
  else
    target_.Reset();
}

void GravitySwitch::Grab() {
  if (target_) return;
  if (Loading()) {
    // A world being rebuilt is not whole yet: taking a machine now would take half of it.
    if (!grabLater_.running()) grabLater_ = StartRoutine(GrabWhenLoaded());
    return;
  }
  MultiBlock* part = multiblock();
  Root* own = part ? part->Root() : nullptr;
  if (!own) return;
  Root* top = own->GetRoot();
  if (top && top->rigidbody()) return UpdateTarget();
  // Built on the ground: the machine needs a body of its own first; the separation hands it over.
  waitForSeparate = true;
  own->TrySeparate(part);
  if (waitForSeparate) {
    waitForSeparate = false;
    Log("[GravitySwitch]: nothing to split off");
  }
}

engine::Routine GravitySwitch::GrabWhenLoaded() {
  co_await engine::While(Loading);
  grabLater_ = {};
  if (isOn() && !target_) Grab();
}

void GravitySwitch::UpdateTarget() {
  waitForSeparate = false;
  MultiBlock* part = multiblock();
  Root* own = part ? part->Root() : nullptr;
  Root* top = own ? own->GetRoot() : nullptr;
  engine::Rigidbody* body = top ? top->rigidbody() : nullptr;
  if (!body) return;
  top->SetMaster();
  body->SetIsKinematic(true);
  top->SetKinematic(true);
  top->AddGravitySwitch(part);
  target_ = top;
}

Root* GravitySwitch::ListedRoot() {
  MultiBlock* part = multiblock();
  Root* own = part ? part->Root() : nullptr;
  Root* top = own ? own->GetRoot() : nullptr;
  if (!top) return nullptr;
  top->CleanUpList();
  for (auto& r : top->gravitySwitches)
    if (r.get() == part) return top;
  return nullptr;
}

void GravitySwitch::Release() {
  if (grabLater_.running()) StopRoutine(grabLater_);
  grabLater_ = {};
  waitForSeparate = false;
  Root* top = target_ ? target_.get() : ListedRoot();
  target_.Reset();
  if (!Live(top)) return;
  if (MultiBlock* part = multiblock()) std::erase_if(top->gravitySwitches, [part](auto& r) { return r.get() == part; });
  top->CleanUpList();
  // Another switch still holds the machine.
  for (auto& r : top->gravitySwitches)
    if (MultiBlock* other = r.get(); other && Live(other)) return;
  top->SetKinematic(false);
  top->SetMaster();
  // Only the master speaks for the machine: a copy that could not take it keeps its driver.
  if (top->isMaster()) top->SetControlledBy("");
  if (engine::Rigidbody* body = top->rigidbody()) {
    body->SetIsKinematic(false);
    body->SetUseGravity(true);
  }
  top->UpdateAnchorWithChilds(true);
}

}  // namespace game
