/*
 * Keeps the state of a bearing and carries its changes to the other players in a room. The setters
 * change the local copy first and then, when in a room, send the matching RPC to the others. The
 * receiving handlers check what arrives and write the fields directly, because going through the
 * setters would send it out again. The turning direction is not stored here: it is the parent
 * block's multiplier for this side, which Start flips and UpdateRotationIcon reads. The GUID stays
 * local and is not sent.
 */
#include "game/construction/Bearing.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkView.h"
#include "engine/render/TextMesh.h"
#include "game/construction/Block.h"
#include "game/construction/Colorful.h"
#include "game/construction/Connection.h"
#include "game/construction/ConstructionNet.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/persistence/LevelSaveService.h"
#include "game/shell/InterfaceManager.h"

namespace game {

using engine::RpcTarget;
using engine::Vector3;

namespace {
constexpr const char* kLog = "[Bearing]: ";
// Longest identifier accepted from another player: 256 characters pass, 257 are rejected.
constexpr size_t kMaxIdLength = 256;
// Farthest a received local position may lie from the parent, as a vector length: (6000, 8000, 0)
// has length 10000 and just passes.
constexpr float kMaxLocalOffset = 1e4f;
}  // namespace

// Runs during static initialisation. The names must match the strings given to RPC() in the
// setters, and the && chain stops at the first registration that returns false, leaving the later
// ones unregistered.
const bool Bearing::rpcRegistered =
    engine::RemoteCalls::Register<Bearing, void(int)>("RPCSync", &Bearing::RPCSync) &&
    engine::RemoteCalls::Register<Bearing, void(int, Vector3, engine::Quaternion)>("RPCSetParent",
                                                                                   &Bearing::RPCSetParent) &&
    engine::RemoteCalls::Register<Bearing, void(const std::string&)>("RPCSetSide", &Bearing::RPCSetSide) &&
    engine::RemoteCalls::Register<Bearing, void(int)>("RPCSetConnectedToMultiblock",
                                                      &Bearing::RPCSetConnectedToMultiblock) &&
    engine::RemoteCalls::Register<Bearing, void(const std::string&)>("RPCSetIndificator",
                                                                     &Bearing::RPCSetIndificator) &&
    engine::RemoteCalls::Register<Bearing, void()>("RPCDestroy", &Bearing::RPCDestroy);

void Bearing::Awake() {
  // A RootObject set beforehand is kept; otherwise the bearing's own object is the one that
  // SetParent moves and Destroy removes.
  if (!RootObject) RootObject = gameObject();
  if (InterfaceManager* hud = InterfaceManager::Instance.get()) rotationArrowImage = hud->rotationArrowImage;
}

void Bearing::Start() {
  // A freshly placed bearing turns the other way round once; its owner decides for everyone. A
  // bearing rebuilt from a save keeps the turning direction it was saved with.
  if (LevelSaveService::Instance().isLoading) return;
  // The parent must be set before Start runs, or the first flip does not happen.
  Block* parent = ParentBlock.get();
  if (!parent) return;
  auto* view = networkView();
  // In a room the toggle reaches every player, so one caller is enough: with two, a multiplier of
  // 1 would go to -1 and back to 1.
  if (ConstructionNet::InRoom(view) && !view->IsMine()) return;
  parent->ToggleMultiplier(Side);
  UpdateRotationIcon();
}

engine::NetworkView* Bearing::networkView() {
  if (!view_) view_ = GetComponent<engine::NetworkView>();
  return view_.get();
}

Colorful* Bearing::colorful() {
  if (!colorful_) colorful_ = GetComponent<Colorful>();
  return colorful_.get();
}

// Draws the GUID on first use, so reading it can change the bearing; later calls return the same
// one.
std::string Bearing::GUID() {
  if (guid_.IsEmpty()) guid_ = engine::Guid::NewGuid();
  return guid_.ToString();
}

bool Bearing::SetGUID(const std::string& text) {
  if (text.empty()) {
    guid_ = engine::Guid::NewGuid();
    return true;
  }
  engine::Guid parsed;
  if (!engine::Guid::TryParse(text, parsed)) {
    // Only the first 64 characters are logged, so an overlong text cannot flood the log.
    engine::Debug::LogError(kLog + std::string("not a GUID: ") + text.substr(0, 64));
    return false;
  }
  guid_ = parsed;
  return true;
}

// Sends only when the value differs from lastIndex, which starts at 0: on a new bearing
// SetIndex(0) sends nothing, SetIndex(3) sends once and a second SetIndex(3) does not. The label
// is refreshed either way.
void Bearing::SetIndex(int value) {
  index_ = value;
  if (value != lastIndex) {
    lastIndex = value;
    Sync();
  }
  ShowIndex();
}

// An index of -1 means no number and clears the label; 0 is a real number and shows as "0".
void Bearing::ShowIndex() {
  if (engine::TextMesh* label = indexText.get()) label->text = index_ == -1 ? std::string() : std::to_string(index_);
}

void Bearing::SetIndificator(const std::string& id) {
  indificator_ = id;
  auto* view = networkView();
  if (ConstructionNet::InRoom(view)) view->RPC("RPCSetIndificator", RpcTarget::OthersBufferedState, id);
}

void Bearing::SetParent(Block* block) {
  if (!block) return;
  ParentBlock = block;
  engine::GameObject* top = RootObject ? RootObject.get() : gameObject();
  top->transform()->SetParent(block->transform(), true);
  auto* view = networkView();
  if (ConstructionNet::InRoom(view)) {
    // The message names the multi-block's view, not the block, with -1 when there is none; the
    // receiver then takes the first block of that multi-block. The pose is read after the parent
    // change, so it is relative to the new parent.
    const int blockView = block->MultiBlock ? ConstructionNet::ViewId(block->MultiBlock->gameObject()) : -1;
    view->RPC("RPCSetParent", RpcTarget::OthersBufferedState, int32_t(blockView), top->transform()->localPosition(),
              top->transform()->localRotation());
  }
}

void Bearing::SetSide(game::Side side) {
  Side = side;
  auto* view = networkView();
  if (ConstructionNet::InRoom(view))
    view->RPC("RPCSetSide", RpcTarget::OthersBufferedState, std::string(SideName(side)));
}

// Null is allowed and travels as a view id of -1.
void Bearing::SetConnectedToMultiblock(MultiBlock* m) {
  connectedToMultiBlock = m;
  auto* view = networkView();
  if (ConstructionNet::InRoom(view))
    view->RPC("RPCSetConnectedToMultiblock", RpcTarget::OthersBufferedState,
              int32_t(m ? ConstructionNet::ViewId(m->gameObject()) : -1));
}

void Bearing::Sync() {
  auto* view = networkView();
  if (!ConstructionNet::InRoom(view)) return;
  DebugLog("[RPC]: Send Sync");
  view->RPC("RPCSync", RpcTarget::OthersBufferedState, int32_t(index_));
}

void Bearing::UpdateRotationIcon() {
  // The multiplier becomes the x scale of both arrows: 1 shows them as drawn, -1 mirrors them, and
  // 0, which is also used without a parent, flattens them.
  const int m = ParentBlock ? ParentBlock->GetMultiplierBySide(Side) : 0;
  for (engine::GameObject* arrow : {RotationIcon.get(), rotationArrowImage.get()}) {
    if (!arrow) continue;
    const Vector3 s = arrow->transform()->localScale();
    arrow->transform()->SetLocalScale(Vector3(static_cast<float>(m), s.y, s.z));
  }
}

// The bearing and its connection get two separate new GUIDs, not a shared one.
void Bearing::RegenerateGUID() {
  SetGUID(engine::Guid::NewGuid().ToString());
  if (Connection* c = connection.get()) c->GUID = engine::Guid::NewGuid();
}

void Bearing::Destroy() { ConstructionNet::DestroyForEveryone(RootObject ? RootObject.get() : gameObject()); }

void Bearing::RPCDestroy() {
  // Another player deleted the block under it or the bearing itself: its owner takes it out of
  // the room, which removes it for everyone and for those who join later.
  auto* view = networkView();
  if (view && view->IsMine() && ConstructionNet::InRoom(view)) view->client()->Destroy(gameObject());
}

void Bearing::DebugLog(const std::string& message) const {
  if (debug) engine::Debug::Log(gameObject()->name() + " " + message);
}

void Bearing::RPCSync(int index) {
  DebugLog("[RPC]: Get Sync");
  // -1 has to pass, since it stands for no number; -2 and below are rejected before anything
  // changes.
  if (index < -1) return void(ConstructionNet::Reject(kLog, "RPCSync with an index out of range"));
  index_ = index;
  ShowIndex();
}

void Bearing::RPCSetParent(int blockView, Vector3 localPosition, engine::Quaternion localRotation) {
  // Finiteness needs its own test: a comparison with NaN is false, so the length check below would
  // let a NaN position through.
  const bool finite = std::isfinite(localPosition.x) && std::isfinite(localPosition.y) &&
                      std::isfinite(localPosition.z) && std::isfinite(localRotation.x) &&
                      std::isfinite(localRotation.y) && std::isfinite(localRotation.z) &&
                      std::isfinite(localRotation.w);
  if (!finite || localPosition.magnitude() > kMaxLocalOffset)
    return void(ConstructionNet::Reject(kLog, "RPCSetParent with a pose out of range"));
  engine::GameObject* top = RootObject ? RootObject.get() : gameObject();
  // When the view is not found or has no usable first block, the parent stays as it was and the
  // pose is applied relative to that one.
  if (engine::NetworkView* found = ConstructionNet::FindView(networkView(), blockView)) {
    if (auto* m = found->GetComponent<MultiBlock>(); m && !m->Blocks().empty() && m->Blocks()[0]) {
      ParentBlock = m->Blocks()[0].get();
      top->transform()->SetParent(ParentBlock->transform(), true);
    }
  }
  // The pose is set after the parent because it is local to it; the other way round, the parent
  // change could alter the values just received.
  top->transform()->SetLocalRotation(localRotation.normalized());
  top->transform()->SetLocalPosition(localPosition);
}

void Bearing::RPCSetSide(const std::string& side) {
  auto parsed = SideFromName(side);
  if (!parsed) return void(ConstructionNet::Reject(kLog, "RPCSetSide with an unknown side"));
  Side = *parsed;
}

void Bearing::RPCSetConnectedToMultiblock(int viewId) {
  if (engine::NetworkView* found = ConstructionNet::FindView(networkView(), viewId))
    connectedToMultiBlock = found->GetComponent<MultiBlock>();
}

void Bearing::RPCSetIndificator(const std::string& id) {
  if (id.size() > kMaxIdLength) return void(ConstructionNet::Reject(kLog, "RPCSetIndificator with an overlong id"));
  indificator_ = id;
}

}  // namespace game
