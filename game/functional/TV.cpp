/*
 * Shows a camera's picture on one screen or across a wall of joined screens. The screen that
 * others join leads the wall: it lists them in connectedTVs, and each of them points back through
 * wall_, so both sides must change together. Changes to the source, the switch or the wall end in
 * Refresh, which passes to the leader and redraws the whole wall. Size and wall changes are also
 * sent to the room, unless they came from a peer. For saved worlds, SetupFromSave restores the ids
 * first and UpdateTVs joins the screens afterwards.
 */
#include "game/functional/TV.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/construction/ConstructionNet.h"
#include "game/functional/PeerValues.h"
#include "game/functional/TVCamera.h"
#include "game/persistence/SaveRecords.h"

namespace game {

const bool TV::tvRegistered =
    engine::RemoteCalls::Register<TV, void(const engine::Vector3&)>("RPCSetSize", &TV::RPCSetSize) &&
    engine::RemoteCalls::Register<TV, void(int)>("RPCConnectTVs", &TV::RPCConnectTVs) &&
    engine::RemoteCalls::Register<TV, void()>("RPCDisconnectTV", &TV::RPCDisconnectTV);

namespace {
const std::string kPrefix = "[TV]: ";

bool IsSize(const engine::Vector3& v) {
  return PeerValues::InRange(v.x, 1.f, TV::kMaxCells) && PeerValues::InRange(v.y, 1.f, TV::kMaxCells) &&
         PeerValues::InRange(v.z, 0.f, TV::kMaxCells);
}
}  // namespace

void TV::Awake() {
  if (engine::Transform* s = screen.get()) {
    // SetSize works from these starting values, not from the current transform, so repeated
    // resizing does not add up.
    baseScale_ = s->localScale();
    basePosition_ = s->localPosition();
  }
  if (engine::Transform* w = wirePoint.get()) wireBase_ = w->localPosition();
  ShowBlack();
}

const std::string& TV::GUID() {
  if (guid_.empty()) guid_ = engine::Guid::NewGuid().ToString();
  return guid_;
}

TVCamera* TV::source() const { return source_.get(); }

bool TV::Send() { return !getSync && ConstructionNet::InRoom(networkView()); }

void TV::SetSize(const engine::Vector3& value) {
  engine::Transform* s = screen.get();
  if (!s) return;
  if (!IsSize(value)) return void(ConstructionNet::Reject(kPrefix, "a screen size out of range"));
  scale = value;
  // The corner cell stays where it is; the screen grows right and up from it.
  const engine::Vector3 shift((value.x - 1.f) * 0.5f, (value.y - 1.f) * 0.5f, 0.f);
  // For 3 by 2 cells the centre shifts by 1 and 0.5, half of the cells added, which keeps the left
  // and bottom edges in place.
  s->SetLocalScale(engine::Vector3(baseScale_.x * value.x, baseScale_.y * value.y, baseScale_.z));
  s->SetLocalPosition(basePosition_ + shift);
  if (engine::Transform* w = wirePoint.get()) w->SetLocalPosition(wireBase_ + shift);
  if (Send()) networkView()->RPC("RPCSetSize", engine::RpcTarget::OthersBufferedState, scale);
}

void TV::Join(TV* other) {
  if (!other || other == this) return;
  if (std::any_of(connectedTVs.begin(), connectedTVs.end(), [&](const JoinedScreen& j) { return j.tv.get() == other; }))
    return;
  // A screen belongs to one wall at a time, so it leaves its old leader's lists before it is added
  // here.
  if (TV* old = other->wall_.get(); old && old != this) other->Leave();
  connectedTVs.push_back({other->transform()->position(), other});
  const std::string& id = other->GUID();
  // After a load the id is already in the list while the screen itself is not yet joined, so the
  // two lists are checked separately.
  if (std::find(connectedTVsGuid.begin(), connectedTVsGuid.end(), id) == connectedTVsGuid.end())
    connectedTVsGuid.push_back(id);
  other->wall_ = this;
  Refresh();
}

void TV::ConnectTVs(TV* other) {
  if (!other || other == this) return;
  Join(other);
  // One entry per joined screen, so a late joiner builds the whole wall.
  if (Send())
    networkView()->RPC("RPCConnectTVs", engine::RpcTarget::OthersBufferedStateAt,
                       ConstructionNet::ViewId(other->gameObject()));
}

// Undoes Join on this copy without sending anything; Disconnect adds the message to the room.
void TV::Leave() {
  TV* leader = wall_.get();
  wall_.Reset();
  if (leader) {
    // Both lists are cleared before the leader redraws, so its picture is spread over the
    // remaining screens only.
    std::erase_if(leader->connectedTVs, [&](const JoinedScreen& j) { return !j.tv || j.tv.get() == this; });
    std::erase(leader->connectedTVsGuid, GUID());
    leader->Refresh();
  }
  // With wall_ now empty, this screen draws for itself, from its own source or black.
  Refresh();
}

void TV::Disconnect() {
  if (!wall_) return;
  Leave();
  if (Send()) networkView()->RPC("RPCDisconnectTV", engine::RpcTarget::OthersBufferedState);
}

void TV::Turn(bool on, TVCamera* camera) {
  turned_ = on;
  // Switching on without a camera keeps the source it already had.
  if (camera) source_ = camera;
  if (!on) source_.Reset();
  Refresh();
}

void TV::Refresh() {
  // A screen joined into a wall shows its part of the wall's picture.
  if (TV* leader = wall_.get(); leader && leader != this) return leader->Refresh();
  TVCamera* camera = source_.get();
  // With no input connected, a screen counts as on; once one is connected, the switch state
  // decides.
  const bool picture = turned_ && camera && camera->live() && (!isInputConnected() || isOn());
  std::vector<TV*> wall{this};
  for (const JoinedScreen& j : connectedTVs)
    if (TV* t = j.tv.get()) wall.push_back(t);
  if (!picture) {
    for (TV* t : wall) t->ShowBlack();
    return;
  }
  // The wall's cells in this screen's plane: the picture spans them all.
  const engine::Vector3 origin = transform()->position();
  const engine::Vector3 right = transform()->right(), up = transform()->up();
  // The bounds start at zero because the leader sits at the origin of this measure.
  float minX = 0.f, maxX = 0.f, minY = 0.f, maxY = 0.f;
  for (TV* t : wall) {
    const engine::Vector3 d = t->transform()->position() - origin;
    minX = std::min(minX, engine::Vector3::Dot(d, right));
    maxX = std::max(maxX, engine::Vector3::Dot(d, right));
    minY = std::min(minY, engine::Vector3::Dot(d, up));
    maxY = std::max(maxY, engine::Vector3::Dot(d, up));
  }
  // Three screens at 0, 1 and 2 along the right axis give 3 columns; each shows a third of the
  // picture, at offsets 0, 1/3 and 2/3. Rounding absorbs small errors in position.
  const float cols = std::round(maxX - minX) + 1.f, rows = std::round(maxY - minY) + 1.f;
  for (TV* t : wall) {
    const engine::Vector3 d = t->transform()->position() - origin;
    // Counted from the leftmost screen, so with one screen to the left of the leader, the leader
    // itself is in column 1.
    const float col = std::round(engine::Vector3::Dot(d, right) - minX);
    const float row = std::round(engine::Vector3::Dot(d, up) - minY);
    t->ShowPicture(camera, engine::Vector2(1.f / cols, 1.f / rows), engine::Vector2(col / cols, row / rows));
  }
}

void TV::ShowPicture(TVCamera* camera, const engine::Vector2& uvScale, const engine::Vector2& uvOffset) {
  showing_ = true;
  engine::MeshRenderer* r = screenRenderer.get();
  if (!r) return;
  auto m = r->material();
  if (!m) return;
  m->SetShader(engine::ShaderKind::Unlit);
  m->SetColor(engine::Color::white);
  // Called for its side effect: it creates the texture on first use, so the next line does not
  // hand over null.
  camera->picture();
  m->SetMainTexture(camera->pictureTexture());
  m->SetMainTextureScale(uvScale);
  m->SetMainTextureOffset(uvOffset);
}

void TV::ShowBlack() {
  showing_ = false;
  engine::MeshRenderer* r = screenRenderer.get();
  if (!r) return;
  auto m = r->material();
  if (!m) return;
  m->SetShader(engine::ShaderKind::Unlit);
  m->SetMainTexture(nullptr);
  m->SetColor(engine::Color(0.02f, 0.02f, 0.03f, 1.f));
}

void TV::LateUpdate() {
  // The camera was deleted without its wire: the screen goes dark.
  if (turned_ && !source_ && showing_) {
    turned_ = false;
    Refresh();
  }
}

void TV::OnDestroy() {
  if (wall_) Leave();
  for (JoinedScreen& j : connectedTVs)
    if (TV* t = j.tv.get()) {
      // Cleared before Refresh, which would otherwise hand the redraw back to this screen as it is
      // being destroyed.
      t->wall_.Reset();
      t->Refresh();
    }
}

void TV::UpdateTVs(const std::vector<TV*>& screens) {
  for (TV* leader : screens) {
    if (!leader || !leader->canSeperate || leader->connectedTVsGuid.empty()) continue;
    // A copy, because ConnectTVs works on the leader's own list while this loop runs.
    const std::vector<std::string> wanted = leader->connectedTVsGuid;
    for (const std::string& id : wanted)
      for (TV* other : screens)
        if (other && other != leader && other->canSeperate && other->guid_ == id) leader->ConnectTVs(other);
  }
}

void TV::SetupFromSave(const MultiblockSave& save) {
  if (!save.tv) return;
  if (save.tv->guid && !save.tv->guid->empty()) guid_ = *save.tv->guid;
  // Only the ids are stored here; the screens they name may not exist yet, and UpdateTVs turns
  // them into joins later.
  connectedTVsGuid = save.tv->connectedTVs;
  if (canSeperate) SetSize(save.tv->scale);
}

void TV::RPCSetSize(const engine::Vector3& value) {
  // The range check is left to SetSize, so a local and a received size meet the same limits.
  PeerValues::ApplyReceived(*this, [&] { SetSize(value); });
}

void TV::RPCConnectTVs(int viewId) {
  engine::NetworkView* view = ConstructionNet::FindView(networkView(), viewId);
  TV* other = view ? view->GetComponent<TV>() : nullptr;
  // The id comes from a peer, so it may match no view, a view without a screen, or this screen
  // itself.
  if (!other || other == this) return void(ConstructionNet::Reject(kPrefix, "RPCConnectTVs names no other screen"));
  PeerValues::ApplyReceived(*this, [&] { ConnectTVs(other); });
}

void TV::RPCDisconnectTV() {
  PeerValues::ApplyReceived(*this, [&] { Disconnect(); });
}

}  // namespace game
