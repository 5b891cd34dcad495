/*
 * Runs a chat service over one transport: Service polls events and hands each to a handler, which
 * finishes before the next event is read. A connection must sign in with Hello before its other
 * operations are taken. Subscriptions are held twice, as names in the client and as peers in the
 * channel, and HandleSubscribe and Unsubscribe change both together. Handlers read their whole
 * request before they act on it, so one that cannot be read changes nothing and is counted as
 * dropped.
 */
#include "server/chat/ChatServer.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/net/chat/ChatProtocol.h"
#include "engine/platform/Utf8.h"

namespace server {

using engine::Debug;
using engine::NetReader;
using engine::NetWriter;
using engine::PeerId;
using engine::Str;
using engine::chatproto::Op;
using engine::chatproto::RefuseReason;

namespace {
bool ValidName(const std::string& s) {
  if (s.empty() || s.size() > engine::chatproto::kMaxNameLength) return false;
  // Plain char may be signed: without the cast a UTF-8 byte such as 0xC3 would be negative, fall
  // below 0x20 and make the name invalid.
  return std::none_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// Chat texts are single lines: a control or line-break character would let a text draw a line
// that looks like another player's, so each becomes a space. The text is decoded strictly first, so
// an overlong form of a line break is not a way around this.
std::string OneLine(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  char32_t c;
  for (size_t i = 0; i < text.size();) {
    i += engine::utf8::Next(text, i, c);
    // Besides the controls below 0x20 this takes DEL, the range up to 0x9F, which holds the
    // next-line character 0x85, and the Unicode line and paragraph separators. Each gives one
    // space, so a CR LF pair becomes two.
    const bool lineBreaking = c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
    engine::utf8::Append(out, lineBreaking ? U' ' : c);
  }
  return out;
}
}  // namespace

ChatServer::ChatServer(std::unique_ptr<engine::Transport> transport, ChatServerSettings settings)
    : transport_(std::move(transport)), settings_(std::move(settings)) {}

ChatServer::~ChatServer() { Stop(); }

bool ChatServer::Start(const std::string& address, uint16_t port) {
  if (!transport_ || running_) return false;
  startError_.clear();
  if (!transport_->Listen(address, port, settings_.maxConnections)) {
    // The caller tells: a port in use is the normal case for a second copy of the game.
    startError_ = Str("cannot listen on ", address, ":", port);
    return false;
  }
  running_ = true;
  Debug::Log(Str("[Chat]: listening on ", address, ":", transport_->localPort()));
  return true;
}

void ChatServer::Stop() {
  // Lets the destructor follow an explicit Stop, and keeps a null transport_ from being used:
  // running_ is set only after Start has found a transport.
  if (!running_) return;
  running_ = false;
  transport_->Close();
  clients_.clear();
  channels_.clear();
  signedInUsers_.clear();
  Debug::Log("[Chat]: stopped");
}

double ChatServer::Now() const {
  if (clock_) return clock_();
  using namespace std::chrono;
  // The steady clock never jumps with the wall clock, so a time change on the host cannot stretch
  // or cut a rate window. Only differences between two values matter.
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void ChatServer::Service(int timeoutMs) {
  if (!running_) return;
  transport_->Service(timeoutMs);
  engine::TransportEvent e;
  while (transport_->Poll(e)) {
    switch (e.type) {
      case engine::TransportEvent::Type::Connected:
        OnConnected(e.peer);
        break;
      case engine::TransportEvent::Type::Disconnected:
        OnDisconnected(e.peer);
        break;
      case engine::TransportEvent::Type::Received:
        OnReceived(e.peer, e.data);
        break;
    }
  }
}

void ChatServer::Send(PeerId peer, const std::vector<uint8_t>& bytes) {
  transport_->Send(peer, engine::NetChannel::Reliable, bytes);
}

void ChatServer::OnConnected(PeerId peer) {
  // A peer turned away here gets no entry in clients_, so later events from it find nothing and
  // are ignored.
  if (static_cast<int>(clients_.size()) >= settings_.maxConnections) {
    NetWriter w;
    w.U8(static_cast<uint8_t>(Op::Refused));
    w.U8(static_cast<uint8_t>(RefuseReason::ServerFull));
    w.Str("server full");
    Send(peer, w.bytes());
    transport_->DisconnectPeer(peer);
    return;
  }
  // The entry counts toward maxConnections from now on, before any sign-in.
  clients_[peer].peer = peer;
  Debug::Log(Str("[Chat]: peer ", peer, " connected"));
}

void ChatServer::OnDisconnected(PeerId peer) {
  auto it = clients_.find(peer);
  if (it == clients_.end()) return;
  Client& c = it->second;
  // A copy, because Unsubscribe erases from c.channels and would break a loop over the set itself.
  const std::vector<std::string> held(c.channels.begin(), c.channels.end());
  for (const auto& name : held) Unsubscribe(c, name);
  Debug::Log(Str("[Chat]: peer ", peer, c.signedIn ? Str(" (", c.userId, ")") : std::string(), " disconnected"));
  // Must come last: it destroys the entry c refers to, and Unsubscribe still needs the user id for
  // its notices.
  Forget(peer);
}

// Leaves channels alone, so a client that holds any must be unsubscribed first. A refused Hello
// may call it directly, since a client that has not signed in holds none.
void ChatServer::Forget(PeerId peer) {
  auto it = clients_.find(peer);
  if (it == clients_.end()) return;
  if (it->second.signedIn) {
    auto u = signedInUsers_.find(it->second.userId);
    // A user with two connections goes from 2 to 1 and stays listed; the second one to leave
    // removes the id. MayHold tests only for presence, so an entry left at zero would keep the
    // name reserved.
    if (u != signedInUsers_.end() && --u->second <= 0) signedInUsers_.erase(u);
  }
  clients_.erase(it);
}

void ChatServer::OnReceived(PeerId peer, const std::vector<uint8_t>& data) {
  auto it = clients_.find(peer);
  if (it == clients_.end()) return;
  Client& c = it->second;
  NetReader r(data);
  const auto op = static_cast<Op>(r.U8());
  // A second Hello is dropped too, so the user id cannot change while channels are held under it.
  if (!r.ok() || (!c.signedIn && op != Op::Hello) || (c.signedIn && op == Op::Hello)) {
    ++dropped_;
    return;
  }
  switch (op) {
    case Op::Hello:
      HandleHello(c, r);
      break;
    case Op::Subscribe:
      HandleSubscribe(c, r);
      break;
    case Op::Unsubscribe:
      HandleUnsubscribe(c, r);
      break;
    case Op::Publish:
      HandlePublish(c, r);
      break;
    case Op::Private:
      HandlePrivate(c, r);
      break;
    default:
      r.Fail("unknown operation");
      break;
  }
  if (!r.ok()) {
    ++dropped_;
    Debug::LogWarning(Str("[Chat]: dropped a malformed message from peer ", peer, ": ", r.error()));
  }
}

void ChatServer::HandleHello(Client& c, NetReader& r) {
  const uint16_t version = r.U16();
  const std::string app = r.Str();
  const std::string appVersion = r.Str();
  const std::string user = r.Str();
  const std::string region = r.Str();
  // The ticket is optional on the wire: a Hello that ends after the region gives an empty one, and
  // verify, when set, decides on that.
  const std::string ticket = r.ok() && !r.AtEnd() ? r.Str() : std::string();
  if (!r.ok()) return;
  auto refuse = [&](RefuseReason reason, const std::string& why) {
    NetWriter w;
    w.U8(static_cast<uint8_t>(Op::Refused));
    w.U8(static_cast<uint8_t>(reason));
    w.Str(why);
    Send(c.peer, w.bytes());
    Debug::LogWarning(Str("[Chat]: refused peer ", c.peer, ": ", why));
    // Copied because Forget erases the client that c refers to. After refuse, c must not be used
    // again, which is why each call to it returns at once.
    const PeerId peer = c.peer;
    transport_->DisconnectPeer(peer);
    Forget(peer);
  };
  if (version != engine::chatproto::kVersion) return refuse(RefuseReason::BadVersion, "protocol version differs");
  if (!settings_.applicationId.empty() && app != settings_.applicationId)
    return refuse(RefuseReason::BadApplication, "unknown application id");
  if (!ValidName(user)) return refuse(RefuseReason::BadUserId, "user id missing or not valid");
  // Anyone can type anyone's id; only the room server's ticket says the id is theirs.
  if (identity_.verify && !identity_.verify(user, ticket))
    return refuse(RefuseReason::BadTicket, Str("user id ", user, " not confirmed by its ticket"));
  c.signedIn = true;
  // Goes together with signedIn: Forget lowers this count only for clients with that flag set.
  ++signedInUsers_[user];
  c.userId = user;
  c.appVersion = appVersion;
  c.region = region;
  NetWriter w;
  w.U8(static_cast<uint8_t>(Op::Welcome));
  w.Str(user);
  Send(c.peer, w.bytes());
  Debug::Log(Str("[Chat]: peer ", c.peer, " signed in as ", user, " (", region.empty() ? "no region" : region, ")"));
}

void ChatServer::HandleSubscribe(Client& c, NetReader& r) {
  const uint32_t n = r.U32();
  if (n > engine::chatproto::kMaxChannelsPerRequest) return r.Fail("too many channels");
  std::vector<std::string> names;
  for (uint32_t i = 0; i < n && r.ok(); ++i) names.push_back(r.Str());
  const int32_t history = r.I32();
  const int32_t maxSubscribers = r.I32();
  const bool publishSubscribers = r.Bool();
  if (!r.ok()) return;

  std::vector<bool> results;
  // A name repeated in one request joins once; its second occurrence is answered true as already
  // held and does not enter this list, so its history is sent once.
  std::vector<std::string> fresh;  // channels this request joined
  for (const auto& name : names) {
    bool ok = ValidName(name);
    // Runs before the channel is looked up, because it may free a place under maxSubscribers or
    // erase the channel altogether, which would leave an earlier iterator dangling.
    if (ok) Prune(name);
    if (ok && !MayHold(c, name)) ok = false;
    if (ok && c.channels.count(name)) {
      results.push_back(true);
      continue;
    }
    if (ok && static_cast<int>(c.channels.size()) >= settings_.maxSubscriptions) ok = false;
    auto ch = channels_.find(name);
    if (ok && ch != channels_.end() && ch->second.maxSubscribers > 0 &&
        static_cast<int>(ch->second.subscribers.size()) >= ch->second.maxSubscribers)
      ok = false;
    if (ok) {
      if (ch == channels_.end()) {
        Channel created;
        created.name = name;
        // The first subscriber's request fixes the limit and the publishing flag for as long as
        // the channel exists; later requests do not change them. A negative limit becomes 0, which
        // means no limit.
        created.maxSubscribers = std::max(0, static_cast<int>(maxSubscribers));
        created.publishSubscribers = publishSubscribers;
        ch = channels_.emplace(name, std::move(created)).first;
      }
      ch->second.subscribers.push_back(c.peer);
      c.channels.insert(name);
      fresh.push_back(name);
    }
    results.push_back(ok);
  }

  NetWriter w;
  w.U8(static_cast<uint8_t>(Op::Subscribed));
  w.U32(static_cast<uint32_t>(names.size()));
  for (size_t i = 0; i < names.size(); ++i) {
    w.Str(names[i]);
    w.Bool(results[i]);
    auto ch = channels_.find(names[i]);
    // Refused names, and channels that do not publish their subscribers, are answered with a count
    // of 0.
    if (results[i] && ch != channels_.end() && ch->second.publishSubscribers) {
      w.U32(static_cast<uint32_t>(ch->second.subscribers.size()));
      for (PeerId p : ch->second.subscribers) w.Str(clients_[p].userId);
    } else {
      w.U32(0);
    }
  }
  Send(c.peer, w.bytes());

  // History and join notices go out after the Subscribed answer, so the client is told of its new
  // channels before their old messages.
  for (const auto& name : fresh) {
    Channel& ch = channels_[name];
    if (history != 0 && !ch.history.empty()) {
      // A negative request means the whole history. With 100 messages stored and 10 asked for, the
      // loop below starts at 90 and sends the newest ten, oldest first.
      const size_t count = history < 0 ? ch.history.size() : std::min(ch.history.size(), static_cast<size_t>(history));
      NetWriter m;
      m.U8(static_cast<uint8_t>(Op::Messages));
      m.Str(name);
      m.U32(static_cast<uint32_t>(count));
      for (size_t i = ch.history.size() - count; i < ch.history.size(); ++i) {
        m.Str(ch.history[i].sender);
        m.Str(ch.history[i].text);
      }
      Send(c.peer, m.bytes());
    }
    if (ch.publishSubscribers) {
      NetWriter u;
      u.U8(static_cast<uint8_t>(Op::UserSubscribed));
      u.Str(name);
      u.Str(c.userId);
      for (PeerId p : ch.subscribers)
        if (p != c.peer) Send(p, u.bytes());
    }
  }
}

bool ChatServer::MayHold(const Client& c, const std::string& name) const {
  if (!identity_.verify) return true;
  // Comes before the two tests below: the user's own id is in signedInUsers_ as well and would
  // otherwise be refused.
  if (name == c.userId) return true;
  // A user's private channel is named by its id: nobody else may listen in on it.
  if (signedInUsers_.count(name)) return false;
  return !identity_.channelAccess || identity_.channelAccess(name, c.userId) != ChannelAccess::Refused;
}

void ChatServer::Prune(const std::string& name) {
  if (!identity_.verify) return;
  auto ch = channels_.find(name);
  if (ch == channels_.end()) return;
  // Someone may have held the name before its room or user existed, or left the room since.
  std::vector<PeerId> out;
  // Collects first and removes afterwards, since Unsubscribe edits this vector and may erase the
  // whole channel. The client whose request led here can be among those removed.
  for (PeerId p : ch->second.subscribers) {
    auto it = clients_.find(p);
    if (it != clients_.end() && !MayHold(it->second, name)) out.push_back(p);
  }
  for (PeerId p : out) {
    Client& other = clients_[p];
    if (!Unsubscribe(other, name)) continue;
    NetWriter w;
    w.U8(static_cast<uint8_t>(Op::Unsubscribed));
    w.U32(1);
    w.Str(name);
    Send(p, w.bytes());
    Debug::Log(Str("[Chat]: ", other.userId, " may no longer hold channel ", name));
  }
}

bool ChatServer::Unsubscribe(Client& c, const std::string& name) {
  // The client's own set decides: false means the channel was not held and nothing changed.
  // Callers use this to report only real removals.
  if (!c.channels.erase(name)) return false;
  auto ch = channels_.find(name);
  if (ch == channels_.end()) return true;
  auto& subs = ch->second.subscribers;
  subs.erase(std::remove(subs.begin(), subs.end(), c.peer), subs.end());
  if (subs.empty()) {
    // An empty channel goes with its history, so the server's memory follows the players online.
    channels_.erase(ch);
  } else if (ch->second.publishSubscribers) {
    NetWriter u;
    u.U8(static_cast<uint8_t>(Op::UserUnsubscribed));
    u.Str(name);
    u.Str(c.userId);
    // The leaver is already out of subs, so only those who remain get the notice.
    for (PeerId p : subs) Send(p, u.bytes());
  }
  return true;
}

void ChatServer::HandleUnsubscribe(Client& c, NetReader& r) {
  const uint32_t n = r.U32();
  if (n > engine::chatproto::kMaxChannelsPerRequest) return r.Fail("too many channels");
  std::vector<std::string> names;
  for (uint32_t i = 0; i < n && r.ok(); ++i) names.push_back(r.Str());
  if (!r.ok()) return;
  std::vector<std::string> done;
  // Names not held, and repeats of a name, are left out of the answer.
  for (const auto& name : names)
    if (Unsubscribe(c, name)) done.push_back(name);
  NetWriter w;
  w.U8(static_cast<uint8_t>(Op::Unsubscribed));
  w.U32(static_cast<uint32_t>(done.size()));
  for (const auto& name : done) w.Str(name);
  Send(c.peer, w.bytes());
}

bool ChatServer::WithinRate(Client& c) {
  const double now = Now();
  // Counts in fixed windows of at least one second, opened by the first message after the last one
  // ran out. With a limit of 20 the 21st message in a window is refused, and refused attempts
  // count as well.
  if (now - c.windowStart >= 1.0) {
    c.windowStart = now;
    c.windowCount = 0;
  }
  return ++c.windowCount <= settings_.messagesPerSecond;
}

void ChatServer::Fail(Client& c, uint8_t op, const std::string& message) {
  NetWriter w;
  w.U8(static_cast<uint8_t>(Op::Failed));
  w.U8(op);
  w.Str(message);
  Send(c.peer, w.bytes());
}

void ChatServer::HandlePublish(Client& c, NetReader& r) {
  const std::string name = r.Str();
  const std::string text = r.Str();
  if (!r.ok()) return;
  const auto op = static_cast<uint8_t>(Op::Publish);
  // Must precede the subscription test, so that a sender who has lost the right to the channel is
  // removed and then refused here.
  Prune(name);
  if (!c.channels.count(name)) return Fail(c, op, Str("not subscribed to ", name));
  // Measured in bytes and tested before the rate, so an overlong text does not use up the sender's
  // allowance.
  if (text.size() > settings_.maxMessageLength) return Fail(c, op, "message too long");
  if (!WithinRate(c)) return Fail(c, op, "too many messages");
  // The test above guarantees that the channel exists, so the lookup does not create one.
  Channel& ch = channels_[name];
  // Line breaks are replaced before masking, so the word filter works on the single line that is
  // sent out. History stores this same text.
  Message m{c.userId, settings_.words.Mask(OneLine(text))};
  NetWriter w;
  w.U8(static_cast<uint8_t>(Op::Messages));
  w.Str(name);
  w.U32(1);
  w.Str(m.sender);
  w.Str(m.text);
  // The sender is a subscriber too, so it sees its text as the others do.
  for (PeerId p : ch.subscribers) Send(p, w.bytes());
  ch.history.push_back(std::move(m));
  // At a limit of 100 the 101st message pushes out the oldest one. A limit of 0 or less empties
  // the history after each message.
  if (static_cast<int>(ch.history.size()) > settings_.maxHistory)
    ch.history.erase(ch.history.begin(),
                     ch.history.begin() + static_cast<long>(ch.history.size() - std::max(0, settings_.maxHistory)));
}

void ChatServer::HandlePrivate(Client& c, NetReader& r) {
  const std::string target = r.Str();
  const std::string text = r.Str();
  if (!r.ok()) return;
  const auto op = static_cast<uint8_t>(Op::Private);
  if (text.size() > settings_.maxMessageLength) return Fail(c, op, "message too long");
  if (!WithinRate(c)) return Fail(c, op, "too many messages");
  NetWriter w;
  w.U8(static_cast<uint8_t>(Op::PrivateMessage));
  w.Str(c.userId);
  w.Str(settings_.words.Mask(OneLine(text)));
  // Names the conversation by sender and target: a text from ana to bo carries "ana:bo" in both
  // copies, so the sender's copy shows whom it was for.
  w.Str(c.userId + ":" + target);
  bool delivered = false;
  // Does not stop at the first match, because one user id may be signed in on several connections
  // and each gets the message.
  for (auto& [peer, other] : clients_) {
    if (!other.signedIn || other.userId != target) continue;
    Send(peer, w.bytes());
    delivered = true;
  }
  if (!delivered) return Fail(c, op, Str("user ", target, " is not online"));
  // A text to oneself was already delivered by the loop, so an echo would show it twice.
  if (c.userId != target) Send(c.peer, w.bytes());
}

}  // namespace server
