/*
 * Keeps the networked objects of a room in step with the server: it hands out view ids, builds and
 * removes objects, and carries calls, ownership requests and state streams. Bind enters a view in
 * views_, where the incoming handlers look it up by id, and Unbind takes it out. Instantiate and
 * Destroy act locally and notify the server in the same call, while an ownership change is only
 * asked for and takes effect through SetOwner. State leaves in WriteStreams on the unreliable
 * channel and arrives in HandleStream, where sequence numbers weed out late packets.
 */
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkView.h"

namespace engine {

using proto::kViewsPerActor;
using proto::Op;

namespace {
NetWriter Op0(Op op) {
  NetWriter w;
  w.U8(static_cast<uint8_t>(op));
  return w;
}

// The components returned share one stream, each taking up where the one before stopped, so the
// sending and the receiving side must get them in the same order.
std::vector<NetworkObserved*> ObservedOf(NetworkView& view) {
  std::vector<NetworkObserved*> out;
  if (view.observedComponents.empty()) {
    for (auto& c : view.gameObject()->components())
      if (auto* o = dynamic_cast<NetworkObserved*>(c.get()); o && !c->IsPendingDestroy()) out.push_back(o);
    return out;
  }
  for (auto& ref : view.observedComponents) {
    // A ref whose component is gone, or one that is not a NetworkObserved, is passed over.
    if (auto* o = dynamic_cast<NetworkObserved*>(ref.get())) out.push_back(o);
  }
  return out;
}
}  // namespace

std::vector<NetworkView*> NetworkClient::ObjectViews(GameObject* object) const {
  return object ? object->GetComponentsInChildren<NetworkView>(true) : std::vector<NetworkView*>{};
}

NetworkView* NetworkClient::FindView(int viewId) const {
  auto it = views_.find(viewId);
  // An entry whose view no longer exists gives null, just as an unknown id does.
  return it == views_.end() ? nullptr : it->second.get();
}

std::vector<NetworkView*> NetworkClient::Views() const {
  std::vector<NetworkView*> out;
  for (auto& [id, ref] : views_)
    if (NetworkView* v = ref.get()) out.push_back(v);
  return out;
}

int NetworkClient::FreeViewIdCount() const {
  if (!InRoom()) return 0;
  // One less than the range because offset 0 is not handed out: with 1000 ids per actor and 3 in
  // use, 996 are left. The room-wide limit is not considered here.
  return kViewsPerActor - 1 - static_cast<int>(myIds_.size());
}

// Callers that belong to a larger object must set rootViewId_ after this, since it is reset to 0
// here.
void NetworkClient::Bind(NetworkView& view, int viewId, int owner, int creator) {
  view.client_ = this;
  view.viewId_ = viewId;
  view.owner_ = owner;
  view.creator_ = creator;
  view.rootViewId_ = 0;
  views_[viewId] = Ref<NetworkView>(&view);
  // Comes last because controllerActorNr reads client_ and owner_. Recording the controller now
  // means that binding by itself raises no onControllerChanged.
  view.lastController_ = view.controllerActorNr();
}

void NetworkClient::Unbind(NetworkView& view, bool freeId) {
  auto it = views_.find(view.viewId_);
  // The entry goes only if it still refers to this view; another view may have been bound to the
  // id since.
  if (it != views_.end() && it->second.get() == &view) views_.erase(it);
  // With freeId false an id of this client stays in myIds_, so AllocateViewIds skips it from then
  // on.
  if (freeId) myIds_.erase(view.viewId_);
  // The stream history goes with the binding; otherwise a later view with this id would be
  // measured against the old one's sequence and bytes.
  lastStreamSequence_.erase(view.viewId_);
  lastSentStream_.erase(view.viewId_);
  view.client_ = nullptr;
}

// All or nothing: ids are reserved in myIds_ only once the full count is found, so a failed
// attempt uses up none. An empty result means failure.
std::vector<int> NetworkClient::AllocateViewIds(int count) {
  std::vector<int> ids;
  // A limit of 0 or less means that the room has none.
  if (maxViewsPerRoom_ > 0 && roomViewCount_ + count > maxViewsPerRoom_) {
    isReachedMax = true;
    return {};
  }
  // Each actor has a range of its own, so clients can pick ids without asking the server. With
  // 1000 per actor, actor 3 draws from 3001 to 3999.
  const int base = actor_ * kViewsPerActor;
  for (int n = 1; n < kViewsPerActor && static_cast<int>(ids.size()) < count; ++n)
    if (!myIds_.count(base + n) && !views_.count(base + n)) ids.push_back(base + n);
  if (static_cast<int>(ids.size()) < count) {
    isReachedMax = true;
    return {};
  }
  myIds_.insert(ids.begin(), ids.end());
  return ids;
}

GameObject* NetworkClient::Instantiate(const std::string& path, const Vector3& position, const Quaternion& rotation,
                                       NetList data) {
  if (!InRoom()) {
    Debug::LogWarning(Str("[Net]: Instantiate \"", path, "\" outside a room"));
    return nullptr;
  }
  if (!instantiateTemplate) {
    Debug::LogError("[Net]: no template builder is set");
    return nullptr;
  }
  GameObject* go = instantiateTemplate(path, position, rotation);
  if (!go) {
    Debug::LogError(Str("[Net]: template \"", path, "\" not found"));
    return nullptr;
  }
  auto views = ObjectViews(go);
  if (views.empty()) {
    Debug::LogError(Str("[Net]: template \"", path, "\" has no network view"));
    Object::DestroyImmediate(go);
    return nullptr;
  }
  auto ids = AllocateViewIds(static_cast<int>(views.size()));
  if (ids.empty()) {
    Debug::LogError(Str("[Net]: no view id left for \"", path, "\""));
    Object::DestroyImmediate(go);
    return nullptr;
  }
  // Ids are paired with views by position in the hierarchy, and HandleInstantiated pairs them the
  // same way, so a template must list its views in the same order on every client.
  for (size_t i = 0; i < views.size(); ++i) {
    Bind(*views[i], ids[i], actor_, actor_);
    views[i]->rootViewId_ = ids.front();
    views[i]->instantiationData = data;
  }
  roomViewCount_ += static_cast<int>(ids.size());
  // Tells the server which of the new views may be taken over. This list and the message come
  // after the loop above because data is moved away when the message is built.
  std::vector<int32_t> open;
  for (size_t i = 0; i < views.size(); ++i)
    if (views[i]->ownershipRule == OwnershipRule::Takeover) open.push_back(ids[i]);
  NetWriter w = Op0(Op::Instantiate);
  WriteInstantiate(w, {path, position, rotation, NetValue(ids), NetValue(std::move(data)), NetValue(std::move(open))});
  Send(w);
  return go;
}

void NetworkClient::HandleInstantiated(NetReader& r, int sender) {
  InstantiateFields f;
  ReadInstantiate(r, f);
  const std::string& path = f.path;
  auto* idList = f.ids.As<std::vector<int32_t>>();
  if (!r.ok() || !idList || !f.data.Is<NetList>() || idList->empty()) {
    ++droppedMessages;
    return;
  }
  // The server hands out each id once; an id already bound here would leave two views claiming it.
  for (int id : *idList) {
    // Ids below kViewsPerActor belong to scene views and cannot come from an instantiated object.
    // One bad id refuses the whole object, before anything is built or counted.
    if (id < kViewsPerActor || views_.count(id)) {
      Debug::LogWarning(Str("[Net]: refused \"", path, "\" with view id ", id, ", which is not free here"));
      ++droppedMessages;
      return;
    }
  }
  // Counted before building, so the total that AllocateViewIds checks includes an object that
  // cannot be built here.
  roomViewCount_ += static_cast<int>(idList->size());
  GameObject* go = instantiateTemplate ? instantiateTemplate(path, f.position, f.rotation) : nullptr;
  if (!go) {
    Debug::LogError(Str("[Net]: cannot build \"", path, "\" for view ", idList->front()));
    return;
  }
  auto views = ObjectViews(go);
  if (views.size() != idList->size())
    Debug::LogWarning(
        Str("[Net]: \"", path, "\" has ", views.size(), " views here, ", idList->size(), " at its sender"));
  // When the view counts differ, only the common part is bound; surplus views here stay without a
  // client and surplus ids stay unknown.
  for (size_t i = 0; i < views.size() && i < idList->size(); ++i) {
    const int id = (*idList)[i];
    int owner = sender;
    // An owner noted for this id before the view was bound takes precedence over the sender. The
    // note is used once.
    if (auto it = pendingOwners_.find(id); it != pendingOwners_.end()) {
      owner = it->second;
      pendingOwners_.erase(it);
    }
    Bind(*views[i], id, owner, sender);
    views[i]->rootViewId_ = idList->front();
    views[i]->instantiationData = *f.data.As<NetList>();
  }
}

void NetworkClient::DestroyLocal(GameObject* object, bool freeIds) {
  if (!object) return;
  for (NetworkView* v : ObjectViews(object)) {
    // Must precede Unbind, which clears client_. Scene views are left out because
    // RegisterSceneView does not add them to the count.
    if (v->client_ == this && v->viewId_ >= kViewsPerActor) --roomViewCount_;
    if (v->client_ == this) Unbind(*v, freeIds);
  }
  // The views are unbound by now, so their OnDestroy finds no client and cannot override the
  // freeIds choice made here.
  Object::Destroy(object);
}

bool NetworkClient::Destroy(GameObject* object) {
  if (!object || !InRoom()) return false;
  auto views = ObjectViews(object);
  NetworkView* root = views.empty() ? nullptr : views.front();
  if (!root || root->client_ != this) {
    Debug::LogError(Str("[Net]: Destroy of \"", object->name(), "\", which has no network view"));
    return false;
  }
  if (!root->IsMine() && !IsMasterClient()) {
    Debug::LogWarning(Str("[Net]: Destroy of view ", root->viewID(), " by a player who does not control it"));
    return false;
  }
  // The server removes the whole instantiated object a child view belongs to: so does this side.
  if (root->rootViewId_ != 0 && root->rootViewId_ != root->viewId_)
    if (NetworkView* top = FindView(root->rootViewId_)) object = top->gameObject();
  NetWriter w = Op0(Op::Destroy);
  w.I32(root->viewID());
  Send(w);
  // Unbind leaves viewId_ in place, but the message is written first, while the view is still
  // bound. Ids of other actors are not in myIds_, so freeing them changes nothing.
  DestroyLocal(object, true);
  return true;
}

bool NetworkClient::RegisterSceneView(NetworkView* view, int viewId) {
  if (!view || viewId <= 0 || viewId >= kViewsPerActor) {
    Debug::LogError(Str("[Net]: scene view id ", viewId, " outside 1..", kViewsPerActor - 1));
    return false;
  }
  if (NetworkView* other = FindView(viewId); other && other != view) {
    Debug::LogError(Str("[Net]: scene view id ", viewId, " is taken by \"", other->gameObject()->name(), "\""));
    return false;
  }
  int owner = 0;
  if (auto it = pendingOwners_.find(viewId); it != pendingOwners_.end()) owner = it->second;
  // Creator 0 marks a view that no player made, and with owner 0 the master controls it.
  // Registering the same view again under its id is allowed.
  Bind(*view, viewId, owner, 0);
  return true;
}

void NetworkClient::SendRpc(NetworkView& view, const std::string& name, RpcTarget target, NetList args) {
  // Tested before InRoom, which is false while joining and would discard the call.
  if (state_ == ClientState::Joining && view.client_ == this && view.viewId_ != 0) {
    // A scene view's call made while the join is on its way goes out once the room is entered.
    if (callsBeforeJoin_.size() >= kMaxCallsBeforeJoin) {
      Debug::LogWarning(Str("[Net]: call ", name, " dropped: too many calls made before the join landed"));
      return;
    }
    callsBeforeJoin_.push_back({Ref<NetworkView>(&view), view.viewId_, name, target, std::move(args)});
    return;
  }
  if (!InRoom()) return;  // outside a room a call reaches nobody
  if (view.client_ != this || view.viewId_ == 0) {
    Debug::LogError(Str("[Net]: call ", name, " on a view that is not in the room"));
    return;
  }
  NetWriter w = Op0(Op::Rpc);
  w.I32(view.viewId_);
  w.Str(name);
  w.U8(static_cast<uint8_t>(target));
  w.Values(args);
  Send(w);
}

void NetworkClient::RequestOwnership(NetworkView& view) {
  if (!InRoom() || view.client_ != this) return;
  // Spares the server a request for a fixed view; the controller and the master may still ask.
  if (view.ownershipRule == OwnershipRule::Fixed && !view.IsMine() && !IsMasterClient()) {
    Debug::LogWarning(Str("[Net]: view ", view.viewId_, " cannot be taken over: its owner keeps it"));
    return;
  }
  NetWriter w = Op0(Op::RequestOwnership);
  w.I32(view.viewId_);
  Send(w);
}

void NetworkClient::TransferOwnership(NetworkView& view, int actor) {
  if (!InRoom() || view.client_ != this) return;
  NetWriter w = Op0(Op::TransferOwnership);
  w.I32(view.viewId_);
  w.I32(actor);
  Send(w);
}

// owner_ is set before the events, so listeners already see the new owner. The controller events
// follow the ownership events.
void NetworkClient::SetOwner(NetworkView& view, int owner, bool announce, int previous) {
  Ref<NetworkView> keep(&view);
  view.owner_ = owner;
  if (announce) {
    view.onOwnershipChanged.Invoke(owner, previous);
    // A listener on the view may have destroyed it, in which case the client-wide event is
    // skipped.
    if (keep) onOwnershipChanged.Invoke(&view, previous);
  }
  RefreshControllers();
}

// Compares each view's controller with the last one recorded. If owner 2 leaves a room whose
// master is 1, the view reports (1, 2) although owner_ is still 2.
void NetworkClient::RefreshControllers() {
  for (NetworkView* v : Views()) {
    Ref<NetworkView> keep(v);
    const int now = v->controllerActorNr();
    if (now == v->lastController_) continue;
    const int before = v->lastController_;
    // Stored before the event, so a refresh started from a listener does not report the same
    // change again.
    v->lastController_ = now;
    if (keep) v->onControllerChanged.Invoke(now, before < 0 ? 0 : before);
  }
}

void NetworkClient::HandleRpc(NetReader& r, const NetMessageInfo& infoIn) {
  const int id = r.I32();
  std::string name = r.Str();
  NetList args;
  if (!r.Values(args)) {
    Debug::LogWarning(Str("[Net]: dropped a malformed call for view ", id, ": ", r.error()));
    ++droppedMessages;
    return;
  }
  NetworkView* view = FindView(id);
  if (!view) {
    Debug::LogWarning(
        Str("[Net]: received ", RemoteCalls::Signature(name, args), " for unknown view ", id, "; dropped"));
    ++droppedMessages;
    return;
  }
  NetMessageInfo info = infoIn;
  info.view = view;
  // A call without a matching receiver is logged but not added to droppedMessages.
  if (RemoteCalls::Dispatch(view->gameObject(), name, args, info) == 0)
    Debug::LogError(Str("[Net]: no receiver for ", RemoteCalls::Signature(name, args), " on view ", id, " (\"",
                        view->gameObject()->name(), "\")"));
}

void NetworkClient::HandleStream(NetReader& r, const NetMessageInfo& infoIn) {
  const uint32_t sequence = r.U32();
  const uint32_t n = r.U32();
  for (uint32_t i = 0; i < n && r.ok(); ++i) {
    const int id = r.I32();
    // The blob is read whole before any check, so skipping an entry leaves the reader at the start
    // of the next one.
    auto blob = r.Blob();
    if (!r.ok()) break;
    NetworkView* view = FindView(id);
    if (!view || view->IsMine()) continue;
    uint32_t& last = lastStreamSequence_[id];
    // Starts at 0 for a new id, while senders number from 1. After 7, another 7 or a late 6 is
    // dropped, and 9 is accepted despite the gap.
    if (sequence <= last) {
      ++droppedStreams;  // older than what this view already showed
      continue;
    }
    last = sequence;
    NetList values;
    std::string error;
    if (!DecodeValues(blob.data(), blob.size(), values, &error)) {
      ++droppedStreams;
      continue;
    }
    NetMessageInfo info = infoIn;
    info.view = view;
    NetStream stream = NetStream::Reader(std::move(values), Str("view ", id));
    Ref<NetworkView> keep(view);
    for (NetworkObserved* o : ObservedOf(*view)) {
      o->OnSerializeNetworkView(stream, info);
      // After a failed read the next component would start at the wrong value, and a component may
      // have destroyed the view.
      if (stream.failed() || !keep) break;
    }
  }
  if (!r.ok()) ++droppedMessages;
}

void NetworkClient::WriteStreams() {
  // With nobody else in the room there is no one to stream to.
  if (room_.playerCount() < 2 || serializationRate <= 0) return;
  const double now = Now();
  if (now - lastSerialize_ < 1.0 / serializationRate) return;
  // Set to the present time rather than advanced by one interval, so a long frame is not followed
  // by a burst of catch-up ticks. At rate 10, ticks are at least 0.1 s apart.
  lastSerialize_ = now;
  // Entries are collected apart because their count goes ahead of them in the message.
  NetWriter entries;
  uint32_t count = 0;
  NetMessageInfo info;
  info.sender = actor_;
  info.serverTime = ServerTime();
  for (NetworkView* view : Views()) {
    if (view->synchronization == ViewSynchronization::Off || !view->IsMine()) continue;
    auto observed = ObservedOf(*view);
    if (observed.empty()) continue;
    NetStream stream = NetStream::Writer();
    info.view = view;
    for (NetworkObserved* o : observed) o->OnSerializeNetworkView(stream, info);
    if (stream.Count() == 0) continue;
    auto bytes = EncodeValues(stream.values());
    if (view->synchronization == ViewSynchronization::UnreliableOnChange) {
      auto& last = lastSentStream_[view->viewID()];
      // With onChangeRepeats at 3, a new state is sent on its own tick and the next three, then
      // the view is silent until its bytes change.
      if (last.bytes == bytes) {
        if (last.repeatsLeft <= 0) continue;
        --last.repeatsLeft;
      } else {
        last.bytes = bytes;
        last.repeatsLeft = onChangeRepeats;
      }
    }
    entries.I32(view->viewID());
    entries.Blob(bytes);
    ++count;
  }
  if (count == 0) return;
  NetWriter w = Op0(Op::Stream);
  // Advances only for messages really sent, so idle ticks leave no gaps.
  w.U32(++streamSequence_);
  w.U32(count);
  w.Bytes(entries.bytes().data(), entries.size());
  Send(w, NetChannel::Unreliable);
}

}  // namespace engine
