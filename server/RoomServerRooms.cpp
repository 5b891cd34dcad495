/*
 * Carries a room from creation to removal: entering, leaving, spawning and destroying objects,
 * relaying calls and streams, handing over views and enforcing kicks. The message handlers decode
 * the whole message first, then check it against the sender and the room's limits, and only then
 * change the Room and relay the result. What a later joiner must know goes into the room's cache
 * as ready-made messages, which Enter replays after the member list and the current owners. The
 * view maps (objects, viewRoot, owners, takeoverViews) describe the same objects and have to
 * change together.
 */
#include <algorithm>

#include "engine/core/Log.h"
#include "server/RoomServer.h"

namespace server {

using engine::NetChannel;
using engine::NetReader;
using engine::NetValue;
using engine::NetWriter;
using engine::RoomError;
using engine::proto::kViewsPerActor;
using engine::proto::Op;

namespace {
// Bytes left after the last field make the message malformed too. Handlers call this before
// touching any state, so a message that decodes only in part changes nothing.
bool Complete(NetReader& r) {
  if (r.ok() && !r.AtEnd()) r.Fail(engine::Str(r.remaining(), " trailing bytes"));
  return r.ok();
}
}  // namespace

// Each refusal returns before rooms_[name] inserts the entry, so a refused create leaves no
// memberless room behind. A password attempt is charged before the budget checks and stays charged
// if one of those refuses.
void RoomServer::HandleCreate(Peer& peer, NetReader& r) {
  std::string name = r.Str();
  int maxPlayers = r.U8();
  const bool open = r.Bool(), visible = r.Bool();
  engine::NetProperties props;
  engine::ReadProperties(r, props);
  NetValue keys;
  r.Value(keys);
  // The unchecked dereference of keys further down relies on this test.
  if (r.ok() && !keys.Is<std::vector<std::string>>()) r.Fail("lobby keys are not a string array");
  if (!Complete(r)) return;
  if (!peer.room.empty()) return Fail(peer, Op::CreateRoom, RoomError::InvalidRequest, "Already in a room");
  if (name.size() > engine::proto::kMaxNameLength)
    return Fail(peer, Op::CreateRoom, RoomError::InvalidRequest, "Room name too long");
  if (name.empty()) {
    // Counting starts past the number of rooms and skips names in use: with "room-1" and "room-3"
    // open, n starts at 3, "room-3" is taken, and the new room becomes "room-4".
    for (int n = static_cast<int>(rooms_.size()) + 1; name.empty() || rooms_.count(name); ++n)
      name = engine::Str("room-", n);
  }
  if (rooms_.count(name))
    return Fail(peer, Op::CreateRoom, RoomError::NameTaken, "A game with the specified id already exist.");
  if (options_.maxRooms > 0 && static_cast<int>(rooms_.size()) >= options_.maxRooms)
    return Fail(peer, Op::CreateRoom, RoomError::ServerFull, "No more rooms on this server");
  // Out-of-range sizes are adjusted rather than refused: 0 becomes 2 and 200 becomes 8.
  maxPlayers = std::clamp(maxPlayers, 2, 8);
  // Null entries go first, so neither the password lookup nor the budget check sees them.
  std::erase_if(props, [](const auto& kv) { return kv.second.isNull(); });
  // Setting a password costs a key derivation like a guess does: the connection's back-off holds.
  const auto pass = props.find(kPasswordProperty);
  if (pass != props.end() && pass->second.Is<std::string>() && !pass->second.As<std::string>()->empty()) {
    const double now = Now();
    // The back-off is tested first, so a connection that is still waiting does not use up the
    // allowance shared by the whole server.
    if (now < peer.nextPasswordTry || !TakeHashToken(now)) {
      NoteProblem(peer, "password room created during the back-off");
      return Fail(peer, Op::CreateRoom, RoomError::TooManyAttempts, "Too many password attempts: wait a moment");
    }
    CountPasswordCost(peer, now);
  }
  RoomPassword password = TakePassword(props);
  // A scratch room with just the name and lobby keys, so PropertiesAdmit can judge the properties
  // while rooms_ is still unchanged.
  Room draft;
  draft.name = name;
  draft.lobbyKeys = *keys.As<std::vector<std::string>>();
  size_t keyBytes = 0;
  // Each name counts 4 bytes on top of its length: "map" and "mode" come to 7 + 8 = 15.
  for (const auto& k : draft.lobbyKeys) keyBytes += 4 + k.size();
  // Every joiner is sent the names too: they count against what the lobby listing may hold.
  if (options_.maxLobbyListedBytes > 0 && keyBytes > options_.maxLobbyListedBytes) {
    Refuse(peer, engine::Str("room ", name, ": ", keyBytes, " bytes of lobby key names over budget"));
    return Fail(peer, Op::CreateRoom, RoomError::OverBudget, "Room properties over budget");
  }
  if (!PropertiesAdmit(peer, draft, props, Op::CreateRoom)) return;
  Room& room = rooms_[name];
  room.name = name;
  room.maxPlayers = maxPlayers;
  room.isOpen = open;
  room.isVisible = visible;
  room.lobbyKeys = std::move(draft.lobbyKeys);
  ApplyProperties(room, props);
  room.password = password;
  engine::Debug::Log(
      engine::Str("[Server]: room ", name, " created by peer ", peer.id, room.password.set ? " (password)" : ""));
  Enter(peer, room, true);
}

// The peer must not be in a room already; nothing here checks it. The peer's fields and its
// membership are set before any message is written, because the player list in JoinedRoom includes
// the joiner itself.
void RoomServer::Enter(Peer& peer, Room& room, bool created) {
  // The counter rises with each entry and members are appended, which keeps the list in actor
  // order; RemoveFromRoom depends on that when it picks a master.
  peer.actor = room.nextActor++;
  peer.room = room.name;
  peer.inLobby = false;
  lobby_.Leave(peer.id);
  room.members.push_back({peer.actor, peer.id});
  if (created || room.master == 0) room.master = peer.actor;

  NetWriter w = Begin(Op::JoinedRoom, 0);
  w.Bool(created);
  w.I32(peer.actor);
  w.Str(room.name);
  w.U8(static_cast<uint8_t>(room.maxPlayers));
  w.Bool(room.isOpen);
  w.Bool(room.isVisible);
  engine::WriteProperties(w, room.properties);
  w.Value(NetValue(room.lobbyKeys));
  w.I32(room.master);
  w.U32(static_cast<uint32_t>(room.members.size()));
  for (auto& m : room.members)
    if (auto it = peers_.find(m.peer); it != peers_.end()) {
      WritePlayer(w, it->second);
    } else {
      // The member count is already written, so a member without a peer still needs a record;
      // skipping it would shift every field after it.
      WritePlayer(w, Peer{});
    }
  SendTo(peer, w.bytes());

  NetWriter entered = Begin(Op::PlayerEntered, 0);
  WritePlayer(entered, peer);
  // The joiner is left out, as it has its own record from JoinedRoom.
  SendToRoom(room, entered.bytes(), peer.actor);

  // Current owners first, so objects the cache creates start with their right owner.
  NetWriter owners = Begin(Op::Owners, 0);
  owners.U32(static_cast<uint32_t>(room.owners.size()));
  for (auto& [id, owner] : room.owners) {
    owners.I32(id);
    owners.I32(owner);
  }
  SendTo(peer, owners.bytes());
  // The cache goes in batches: thousands of small packets would crawl through the reliable window.
  NetWriter batch;
  uint32_t inBatch = 0;
  // The count has to precede the entries, so they collect in a writer of their own and are copied
  // behind the count here. Does nothing when no entry is waiting.
  auto flush = [&] {
    if (inBatch == 0) return;
    NetWriter w = Begin(Op::Batch, 0);
    w.U32(inBatch);
    w.Bytes(batch.bytes().data(), batch.size());
    SendTo(peer, w.bytes());
    batch.Clear();
    inBatch = 0;
  };
  for (auto& e : room.cache) {
    if (!e.live) continue;
    // Flushed before an entry would take the batch past 32 KB, so no batch outgrows the largest
    // single message.
    if (inBatch > 0 && batch.size() + e.message.size() + 4 > 32 * 1024) flush();
    // With 32000 bytes waiting, an 800-byte entry would make 32804, over 32768, so the batch goes
    // out first. An entry that is larger than the limit by itself travels in a batch alone.
    batch.Blob(e.message);
    if (++inBatch >= 4096) flush();
  }
  // Sends the remainder that reached neither limit.
  flush();
  roomListDirty_ = true;
}

// Does nothing for a peer without a room, so a second call is harmless. The room and actor number
// are looked up before the peer's fields are cleared, since the rest of the work needs both.
void RoomServer::RemoveFromRoom(Peer& peer) {
  if (peer.room.empty()) return;
  auto it = rooms_.find(peer.room);
  const int actor = peer.actor;
  peer.room.clear();
  peer.actor = 0;
  if (it == rooms_.end()) return;
  Room& room = it->second;
  std::erase_if(room.members, [&](const RoomMember& m) { return m.actor == actor; });
  roomListDirty_ = true;
  if (room.members.empty()) {
    engine::Debug::Log(engine::Str("[Server]: room ", room.name, " removed"));
    // This destroys the Room that the reference points to, so nothing may use it afterwards; the
    // log line above reads the name first.
    rooms_.erase(it);
    return;
  }
  // The leaver's objects stay; their owner is gone, so the master controls them.
  for (auto o = room.owners.begin(); o != room.owners.end();) {
    if (o->second == actor) {
      // erase returns the next element, so only the other branch advances.
      o = room.owners.erase(o);
    } else {
      ++o;
    }
  }
  NetWriter left = Begin(Op::PlayerLeft, 0);
  left.I32(actor);
  SendToRoom(room, left.bytes());
  if (room.master == actor) {
    // The list is not empty here, and its front is the longest-present member: when 3 leaves 3, 5
    // and 8, actor 5 takes over.
    room.master = room.members.front().actor;  // members are in actor order
    NetWriter sw = Begin(Op::MasterSwitched, 0);
    sw.I32(room.master);
    SendToRoom(room, sw.bytes());
  }
}

// All checks come before the first change to the room, so a rejected object leaves no views
// behind. Past the decoding stage, each refusal also returns the ids to the sender, which tells it
// which object was turned down.
void RoomServer::HandleInstantiate(Peer& peer, Room& room, NetReader& r) {
  engine::InstantiateFields f;
  engine::ReadInstantiate(r, f);
  if (r.ok() && (!f.ids.Is<std::vector<int32_t>>() || !f.data.Is<engine::NetList>()))
    r.Fail("instantiate fields mistyped");
  if (!Complete(r)) return;
  const std::string& path = f.path;
  // A reference into f, valid because the type was checked above.
  const auto& viewIds = *f.ids.As<std::vector<int32_t>>();

  auto reject = [&](const std::string& why) {
    Refuse(peer, why);
    NetWriter w = Begin(Op::InstantiateRejected, 0);
    w.Value(f.ids);
    SendTo(peer, w.bytes());
  };
  if (path.empty() || path.size() > 256) return reject("instantiate with a bad template path");
  if (viewIds.empty() || viewIds.size() >= static_cast<size_t>(kViewsPerActor))
    return reject("instantiate with a bad view count");
  // Each actor owns one block of ids without its first number: with 1000 views per actor, actor 2
  // may use 2001 to 2999. Ids below the first block belong to the scene.
  const int lo = peer.actor * kViewsPerActor + 1, hi = peer.actor * kViewsPerActor + kViewsPerActor - 1;
  for (size_t i = 0; i < viewIds.size(); ++i) {
    const int id = viewIds[i];
    if (id < lo || id > hi) return reject(engine::Str("view id ", id, " outside actor ", peer.actor, "'s range"));
    if (room.viewRoot.count(id)) return reject(engine::Str("view id ", id, " in use"));
    // Searches only the ids before this one: for 2001, 2002, 2001 the third is found at index 0
    // and refused.
    if (std::find(viewIds.begin(), viewIds.begin() + static_cast<long>(i), id) !=
        viewIds.begin() + static_cast<long>(i))
      return reject(engine::Str("view id ", id, " given twice"));
  }
  if (options_.maxViewsPerRoom > 0 &&
      room.viewRoot.size() + viewIds.size() > static_cast<size_t>(options_.maxViewsPerRoom))
    return reject("room view limit reached");
  const auto* open = f.openIds.As<std::vector<int32_t>>();
  if (!open) return reject("take-over views mistyped");
  for (int id : *open)
    if (std::find(viewIds.begin(), viewIds.end(), id) == viewIds.end())
      return reject(engine::Str("take-over view ", id, " is not one of the object's"));
  NetWriter w = Begin(Op::Instantiated, peer.actor);
  engine::WriteInstantiate(w, f);
  // The encoded message is what gets cached, so its size is what is measured. CacheAdmits sends
  // its own OverBudget error, and the rejection follows it.
  if (!CacheAdmits(peer, room, w.size(), Op::Instantiate)) return reject("room memory budget reached");

  // The first id stands for the whole object: it keys objects, and viewRoot leads every other id
  // back to it.
  const int root = viewIds.front();
  room.objects[root] = RoomObject{peer.actor, {viewIds.begin(), viewIds.end()}};
  for (int id : viewIds) {
    room.viewRoot[id] = root;
    room.owners[id] = peer.actor;
  }
  room.takeoverViews.insert(open->begin(), open->end());
  room.AddToCache({{viewIds.begin(), viewIds.end()}, w.bytes(), true});
  SendToRoom(room, w.bytes(), peer.actor);
}

// Naming any view of a spawned object destroys the whole object; otherwise the id must be a scene
// view that is still there. The controller or the master may do the first, only the master the
// second.
void RoomServer::HandleDestroy(Peer& peer, Room& room, int viewId) {
  if (auto it = room.viewRoot.find(viewId); it != room.viewRoot.end()) {
    const int root = it->second;
    if (peer.actor != room.ControllerOf(root) && peer.actor != room.master)
      return Refuse(peer, engine::Str("destroy of view ", viewId, " by actor ", peer.actor));
    // A copy, because the ids are still needed for Purge after the object that holds them is
    // erased.
    const std::vector<int> ids = room.objects[root].viewIds;
    for (int id : ids) {
      room.viewRoot.erase(id);
      room.owners.erase(id);
      room.takeoverViews.erase(id);
    }
    room.objects.erase(root);
    room.Purge(ids);
    NetWriter w = Begin(Op::Destroyed, peer.actor);
    // Receivers get the root, whichever of the object's views the sender named.
    w.I32(root);
    SendToRoom(room, w.bytes(), peer.actor);
    return;
  }
  // Scene views have no entry in viewRoot, so the id range and the destroyed set decide. A second
  // destroy of the same view falls through to the refusal at the end.
  if (viewId > 0 && viewId < kViewsPerActor && !room.destroyedSceneViews.count(viewId)) {
    if (peer.actor != room.master)
      return Refuse(peer, engine::Str("destroy of scene view ", viewId, " by a non-master"));
    room.Purge({viewId});
    room.owners.erase(viewId);
    room.destroyedSceneViews.insert(viewId);
    NetWriter w = Begin(Op::Destroyed, peer.actor);
    w.I32(viewId);
    // A joiner loads the scene with this view in it, so the destroy itself is replayed.
    room.AddToCache({{}, w.bytes(), true});
    SendToRoom(room, w.bytes(), peer.actor);
    return;
  }
  Refuse(peer, engine::Str("destroy of unknown view ", viewId));
}

// Checks the call, relays it, then buffers it if its target asks for that. Both budget checks come
// before relaying, as a call cannot be taken back once sent.
void RoomServer::HandleRpc(Peer& peer, Room& room, NetReader& r) {
  const int viewId = r.I32();
  std::string name = r.Str();
  const uint8_t target = r.U8();
  engine::NetList args;
  const size_t argsAt = r.position();
  r.Values(args);
  // The size of the arguments as received: reading from position 20 to 84 gives 64 bytes.
  const size_t argBytes = r.position() - argsAt;
  // Must come before the number is used as an RpcTarget; the next test casts it only while the
  // reader is still ok.
  if (r.ok() && target > engine::kLastRpcTarget) r.Fail("bad call target");
  if (r.ok() && args.empty() && engine::IsStateKeyedByFirstArgument(static_cast<engine::RpcTarget>(target)))
    r.Fail("state call by entry without an entry argument");
  if (r.ok() && (name.empty() || name.size() > 128)) r.Fail("bad call name");
  if (!Complete(r)) return;
  const bool sceneView = viewId > 0 && viewId < kViewsPerActor && !room.destroyedSceneViews.count(viewId);
  if (!sceneView && !room.viewRoot.count(viewId))
    return Refuse(peer, engine::Str("call ", name, " for unknown view ", viewId));
  if (!CallArgumentsAdmitted(peer, argBytes)) return;

  NetWriter w = Begin(Op::RpcCall, peer.actor);
  w.I32(viewId);
  w.Str(name);
  w.Values(args);
  const auto t = static_cast<engine::RpcTarget>(target);
  // Refused whole rather than relayed unbuffered, so the players in the room and a later joiner
  // never disagree about what happened.
  if (engine::IsBuffered(t) && !CacheAdmits(peer, room, w.size(), Op::Rpc)) return;
  ++stats_.relayedCalls;

  switch (t) {
    case engine::RpcTarget::All:
    case engine::RpcTarget::AllBuffered:
    case engine::RpcTarget::AllBufferedState:
    case engine::RpcTarget::AllBufferedStateAt:
      // No actor is excluded, so the sender gets its own call back as well.
      SendToRoom(room, w.bytes());
      break;
    case engine::RpcTarget::Others:
    case engine::RpcTarget::OthersBuffered:
    case engine::RpcTarget::OthersBufferedState:
    case engine::RpcTarget::OthersBufferedStateAt:
      SendToRoom(room, w.bytes(), peer.actor);
      break;
    case engine::RpcTarget::MasterClient:
      // The master may be the sender itself. Without a peer for that actor number, nothing is
      // sent.
      if (Peer* m = PeerOfActor(room, room.master)) SendTo(*m, w.bytes());
      break;
  }
  if (engine::IsBufferedState(t)) {
    // The key is built from the view and the call name, plus the first argument for targets keyed
    // by it. Caching comes after sending because Take gives the message away.
    room.CacheState(StateCacheKey(viewId, name, args, engine::IsStateKeyedByFirstArgument(t)), {viewId}, w.Take());
  } else if (engine::IsBuffered(t)) {
    room.AddToCache({{viewId}, w.Take(), true});
  }
}

// Relays the entries the sender controls and leaves out the others, so one view that has just
// changed hands does not cost the whole update.
void RoomServer::HandleStream(Peer& peer, Room& room, NetReader& r) {
  const uint32_t sequence = r.U32();
  const uint32_t n = r.U32();
  // An entry takes more than one byte, so a count above the bytes left cannot be true. It stops a
  // claim of four billion entries before the loop starts.
  if (n > r.remaining()) r.Fail("stream count beyond the buffer");
  std::vector<std::pair<int, std::vector<uint8_t>>> entries;
  for (uint32_t i = 0; i < n && r.ok(); ++i) {
    const int id = r.I32();
    auto blob = r.Blob();
    entries.emplace_back(id, std::move(blob));
  }
  if (!Complete(r)) return;
  // The unreliable channel may reorder on the way in too: an older state never overtakes a newer.
  if (sequence <= peer.lastStreamSequence) return;
  // Stored only once the message has decoded. After 7, a 9 is accepted and a late 8 is dropped.
  // The start value is 0, so a sender's first number must be at least 1, and entering or leaving a
  // room does not restart the count.
  peer.lastStreamSequence = sequence;
  NetWriter w = Begin(Op::StreamData, peer.actor);
  // Numbered per room across all senders. A message with no entry kept still uses up a number, so
  // a gap does not prove a loss.
  w.U32(++room.streamSequence);
  std::vector<const std::pair<int, std::vector<uint8_t>>*> kept;
  for (auto& e : entries) {
    const bool known = (e.first > 0 && e.first < kViewsPerActor) || room.viewRoot.count(e.first);
    // Only the view's controller may write its state.
    if (known && room.ControllerOf(e.first) == peer.actor) {
      // Pointers avoid copying the blobs; entries must not grow or shrink until they are written.
      // The list is needed because the count goes out before the entries.
      kept.push_back(&e);
    } else {
      ++stats_.refused;
    }
  }
  if (kept.empty()) return;
  w.U32(static_cast<uint32_t>(kept.size()));
  for (auto* e : kept) {
    w.I32(e->first);
    w.Blob(e->second);
  }
  SendToRoom(room, w.bytes(), peer.actor, NetChannel::Unreliable);
}

// Checks no permission; that is up to the caller. Owner 0 means none and is stored as a missing
// entry: moving a view from actor 3 to 0 erases it and sends 0 as new and 3 as previous. Everyone
// is told, the sender included.
void RoomServer::ChangeOwner(Room& room, int viewId, int newOwner, int sender) {
  // Read before the map changes, or it would return the new owner.
  const int previous = room.OwnerOf(viewId);
  if (newOwner == 0) {
    room.owners.erase(viewId);
  } else {
    room.owners[viewId] = newOwner;
  }
  NetWriter w = Begin(Op::OwnershipChanged, sender);
  w.I32(viewId);
  w.I32(newOwner);
  w.I32(previous);
  SendToRoom(room, w.bytes());
}

}  // namespace server

namespace server {

// Only notes a deadline; EnforceKicks removes the player if it is still in the room by then.
// Repeating a kick keeps the first deadline, so it cannot extend the player's stay.
void RoomServer::HandleKick(Peer& peer, Room& room, const std::string& userId) {
  if (room.master != peer.actor) return Refuse(peer, "kick from a non-master");
  const Peer* target = PeerOfUser(userId);
  if (!target || target->room != room.name) return Refuse(peer, "kick of a player who is not in the room");
  for (const PendingKick& k : kicks_)
    if (k.room == room.name && k.userId == userId) return;
  kicks_.push_back({room.name, userId, Now() + engine::proto::kKickGraceSeconds});
}

// Expired entries leave kicks_ whether or not the player is still found. Both user id and room
// must match, so a player who has moved to another room is left alone.
void RoomServer::EnforceKicks(double now) {
  std::vector<PendingKick> due;
  std::erase_if(kicks_, [&](const PendingKick& k) {
    if (k.due > now) return false;
    due.push_back(k);
    return true;
  });
  for (const PendingKick& k : due)
    for (auto& [id, p] : peers_)
      if (p.userId == k.userId && p.room == k.room) {
        // Logged first, because RemoveFromRoom resets the actor number to 0.
        engine::Debug::Log(engine::Str("[Server]: player ", p.actor, " kicked from room ", k.room, " stayed; removed"));
        // May erase the room when this was its last member. It does not touch peers_, so the loop
        // and p stay valid, and the player can still be sent LeftRoom.
        RemoveFromRoom(p);
        SendTo(p, Begin(Op::LeftRoom, 0).bytes());
        break;
      }
}

}  // namespace server
