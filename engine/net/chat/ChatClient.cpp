/*
 * Runs one chat connection as a small state machine. Connect opens a fresh transport, and from
 * then on progress is made in Service, which polls events, sends Hello once the link is up and
 * hands received bytes to Handle. Handle decodes one message, updates the channel map and then
 * tells the listener. The sending methods need the connected state, which begins when Welcome
 * arrives, and pass through SendOp. An established connection ends in Lost, which resets the
 * shared peer, cause and channel state before the listener hears of it.
 */
#include "engine/net/chat/ChatClient.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/net/EnetTransport.h"
#include "engine/net/NetCodec.h"
#include "engine/net/chat/ChatProtocol.h"

namespace engine {

using chatproto::Op;

namespace {
// Lines kept per channel on the client; the server keeps the history that matters.
constexpr size_t kKeptMessages = 100;

// Senders and Messages are parallel lists, so the same count is cut from the front of both to keep
// each line beside its author. With 130 lines, drop is 30 and the newest 100 stay.
void Trim(ChatChannel& c) {
  if (c.Messages.size() <= kKeptMessages) return;
  const auto drop = static_cast<long>(c.Messages.size() - kKeptMessages);
  c.Messages.erase(c.Messages.begin(), c.Messages.begin() + drop);
  c.Senders.erase(c.Senders.begin(), c.Senders.begin() + drop);
}
}  // namespace

const char* ChatStateName(ChatState state) {
  switch (state) {
    case ChatState::Uninitialized:
      return "Uninitialized";
    case ChatState::Disconnected:
      return "Disconnected";
    case ChatState::ConnectingToFrontEnd:
      return "ConnectingToFrontEnd";
    case ChatState::ConnectedToFrontEnd:
      return "ConnectedToFrontEnd";
    case ChatState::Disconnecting:
      return "Disconnecting";
  }
  // Reached for a value outside the enum. With no default label, a compiler that warns about
  // unhandled enumerators can point out a newly added state.
  return "Unknown";
}

const char* ChatDisconnectCauseName(ChatDisconnectCause cause) {
  switch (cause) {
    case ChatDisconnectCause::None:
      return "None";
    case ChatDisconnectCause::DisconnectByClientLogic:
      return "DisconnectByClientLogic";
    case ChatDisconnectCause::DisconnectByServerLogic:
      return "DisconnectByServerLogic";
    case ChatDisconnectCause::ServerTimeout:
      return "ServerTimeout";
    case ChatDisconnectCause::ExceptionOnConnect:
      return "ExceptionOnConnect";
    case ChatDisconnectCause::InvalidAuthentication:
      return "InvalidAuthentication";
    case ChatDisconnectCause::MaxCcuReached:
      return "MaxCcuReached";
  }
  return "Unknown";
}

std::string ChatRegionFor(const std::string& cloudRegion) {
  std::string r = cloudRegion;
  // The lambda takes unsigned char because toupper is undefined for negative values, which a plain
  // char can hold for non-ASCII bytes.
  std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (r == "RU" || r == "RU/*") return "EU";
  return r;
}

ChatClient::ChatClient(ChatClientListener* listener, TransportFactory factory)
    : listener_(listener), factory_(std::move(factory)) {
  // An empty factory falls back to ENet; passing one lets the caller substitute another Transport.
  if (!factory_) factory_ = [] { return std::make_unique<EnetTransport>(); };
}

// Closes the transport without going through Lost, so destruction raises no listener callback.
ChatClient::~ChatClient() {
  if (transport_) transport_->Close();
}

// Just stores the address: a connection already open stays where it is until the next Connect.
void ChatClient::SetServer(const std::string& address, uint16_t port) {
  address_ = address;
  port_ = port;
}

void ChatClient::SetState(ChatState s) {
  // Setting the current state again is silent, so the listener hears of real changes. The field is
  // written before the callback, which therefore reads the new value from State().
  if (state_ == s) return;
  state_ = s;
  if (listener_) listener_->OnChatStateChange(s);
}

bool ChatClient::Connect(const std::string& appId, const std::string& appVersion, const std::string& userId,
                         const std::string& ticket) {
  // Connecting again is refused while an attempt or a session is live; the caller has to
  // Disconnect first.
  if (state_ == ChatState::ConnectingToFrontEnd || state_ == ChatState::ConnectedToFrontEnd) return false;
  if (userId.empty() || userId.size() > chatproto::kMaxNameLength) {
    if (listener_) listener_->DebugReturn("Chat: user id missing or too long");
    return false;
  }
  // Each attempt gets its own transport, so events still queued in the previous one cannot reach
  // the new session. Channels from the last session go as well.
  if (transport_) transport_->Close();
  transport_ = factory_();
  channels_.clear();
  appId_ = appId;
  appVersion_ = appVersion;
  userId_ = userId;
  ticket_ = ticket;
  cause_ = ChatDisconnectCause::None;
  peer_ = transport_ ? transport_->Connect(address_, port_) : kNoPeer;
  // An immediate failure is reported through the return value, the cause and the state change;
  // OnDisconnected is not raised, since no connection existed.
  if (peer_ == kNoPeer) {
    cause_ = ChatDisconnectCause::ExceptionOnConnect;
    SetState(ChatState::Disconnected);
    return false;
  }
  helloPending_ = true;
  SetState(ChatState::ConnectingToFrontEnd);
  return true;
}

void ChatClient::Disconnect(ChatDisconnectCause cause) {
  if (!transport_ || state_ == ChatState::Disconnected || state_ == ChatState::Uninitialized) return;
  // The cause is stored now because Service passes it to Lost on its next call, when the
  // disconnect is completed.
  cause_ = cause;
  if (peer_ != kNoPeer) transport_->DisconnectPeer(peer_);
  peer_ = kNoPeer;
  // The transport reports nothing for a peer we let go: the next Service finishes the step.
  SetState(ChatState::Disconnecting);
}

// Peer, cause and channels are settled before either callback runs, so a listener that looks at
// the client from inside them sees the finished state. Channel pointers obtained from
// TryGetChannel are invalid afterwards.
void ChatClient::Lost(ChatDisconnectCause cause) {
  peer_ = kNoPeer;
  cause_ = cause;
  channels_.clear();
  helloPending_ = false;
  SetState(ChatState::Disconnected);
  if (listener_) listener_->OnDisconnected();
}

void ChatClient::Service() {
  if (!transport_) return;
  if (state_ == ChatState::Disconnecting) {
    // One last pass lets the transport send what is still queued before the disconnect is
    // reported.
    transport_->Service(0);
    Lost(cause_);
    return;
  }
  if (state_ != ChatState::ConnectingToFrontEnd && state_ != ChatState::ConnectedToFrontEnd) return;
  transport_->Service(0);
  TransportEvent e;
  while (transport_ && transport_->Poll(e)) {
    // Events of a peer other than the current one are skipped, so they cannot affect this session.
    if (e.peer != peer_) continue;
    switch (e.type) {
      case TransportEvent::Type::Connected:
        // The flag makes Hello go out once per Connect. The fields must be written in the order
        // the protocol lists for Hello, and the ticket is written even when it is empty.
        if (helloPending_) {
          helloPending_ = false;
          NetWriter w;
          w.U8(static_cast<uint8_t>(Op::Hello));
          w.U16(chatproto::kVersion);
          w.Str(appId_);
          w.Str(appVersion_);
          w.Str(userId_);
          w.Str(region_);
          w.Str(ticket_);
          SendOp(w.bytes());
        }
        break;
      case TransportEvent::Type::Disconnected:
        // With no cause recorded, the state decides: a drop before Welcome means the connection
        // could not be made, a drop after it counts as a timeout. A cause that was already set is
        // kept.
        Lost(state_ == ChatState::ConnectingToFrontEnd && cause_ == ChatDisconnectCause::None
                 ? ChatDisconnectCause::ExceptionOnConnect
                 : (cause_ == ChatDisconnectCause::None ? ChatDisconnectCause::ServerTimeout : cause_));
        return;
      case TransportEvent::Type::Received:
        Handle(e.data);
        break;
    }
    // Handling an event may have ended the session, through a refusal or a listener calling
    // Disconnect. The remaining events are then left alone.
    if (state_ == ChatState::Disconnected || state_ == ChatState::Disconnecting) return;
  }
}

bool ChatClient::SendOp(const std::vector<uint8_t>& bytes) {
  return transport_ && peer_ != kNoPeer && transport_->Send(peer_, NetChannel::Reliable, bytes);
}

// Cases that complete return from the switch; breaking out of it, as an unknown op does, leads to
// the shared report at the end. Fields are read in protocol order and ok() is checked after the
// reads, before their values are relied on.
void ChatClient::Handle(const std::vector<uint8_t>& data) {
  NetReader r(data);
  const auto op = static_cast<Op>(r.U8());
  switch (op) {
    case Op::Welcome: {
      std::string id = r.Str();
      if (!r.ok()) break;
      // The id from the server replaces the one given to Connect, so UserId() reports the name the
      // server signed in. It is set before the callbacks so they can read it.
      userId_ = id;
      SetState(ChatState::ConnectedToFrontEnd);
      if (listener_) listener_->OnConnected();
      return;
    }
    case Op::Refused: {
      const auto reason = static_cast<chatproto::RefuseReason>(r.U8());
      const std::string message = r.Str();
      if (listener_) listener_->DebugReturn(Str("Chat: refused: ", message));
      // A full server has its own cause; every other reason, a version mismatch included, is
      // reported as InvalidAuthentication.
      const ChatDisconnectCause cause = reason == chatproto::RefuseReason::ServerFull
                                            ? ChatDisconnectCause::MaxCcuReached
                                            : ChatDisconnectCause::InvalidAuthentication;
      // The peer must be let go before Lost clears peer_. It is checked because the DebugReturn
      // callback above may already have disconnected. The transport raises no local event for
      // this, so Lost is called directly.
      if (peer_ != kNoPeer) transport_->DisconnectPeer(peer_);
      Lost(cause);
      return;
    }
    case Op::Subscribed: {
      const uint32_t n = r.U32();
      std::vector<std::string> names;
      std::vector<bool> results;
      // The count comes from the message, so the loop also stops at the first failed read and at
      // the request limit.
      for (uint32_t i = 0; i < n && r.ok() && i < chatproto::kMaxChannelsPerRequest; ++i) {
        std::string name = r.Str();
        const bool ok = r.Bool();
        const uint32_t m = r.U32();
        std::vector<std::string> subs;
        for (uint32_t k = 0; k < m && r.ok(); ++k) subs.push_back(r.Str());
        if (!r.ok()) break;
        // A refused channel gets no entry but is still listed with result false, which keeps names
        // and results aligned. A channel already known keeps its messages and has its subscriber
        // list replaced.
        if (ok) {
          ChatChannel& c = channels_[name];
          c.Name = name;
          c.Subscribers = std::move(subs);
        }
        names.push_back(std::move(name));
        results.push_back(ok);
      }
      if (r.ok() && listener_) listener_->OnSubscribed(names, results);
      return;
    }
    case Op::Unsubscribed: {
      const uint32_t n = r.U32();
      std::vector<std::string> names;
      for (uint32_t i = 0; i < n && r.ok() && i < chatproto::kMaxChannelsPerRequest; ++i) names.push_back(r.Str());
      if (!r.ok()) break;
      // Entries go before the callback, so the listener no longer finds these channels in
      // PublicChannels. Erasing an unknown name does nothing.
      for (const auto& name : names) channels_.erase(name);
      if (listener_) listener_->OnUnsubscribed(names);
      return;
    }
    case Op::Messages: {
      const std::string channel = r.Str();
      const uint32_t n = r.U32();
      std::vector<std::string> senders, messages;
      for (uint32_t i = 0; i < n && r.ok(); ++i) {
        senders.push_back(r.Str());
        messages.push_back(r.Str());
      }
      // The whole batch is decoded before anything is stored, so a truncated message adds no
      // lines.
      if (!r.ok()) break;
      auto it = channels_.find(channel);
      if (it != channels_.end()) {
        it->second.Senders.insert(it->second.Senders.end(), senders.begin(), senders.end());
        it->second.Messages.insert(it->second.Messages.end(), messages.begin(), messages.end());
        Trim(it->second);
      }
      // The listener gets the full batch even when the channel is unknown or was trimmed: 120
      // lines into an empty channel leave 100 stored but report 120.
      if (listener_) listener_->OnGetMessages(channel, senders, messages);
      return;
    }
    case Op::PrivateMessage: {
      const std::string sender = r.Str();
      const std::string text = r.Str();
      const std::string channel = r.Str();
      if (r.ok() && listener_) listener_->OnPrivateMessage(sender, text, channel);
      if (r.ok()) return;
      break;
    }
    case Op::UserSubscribed:
    case Op::UserUnsubscribed: {
      const std::string channel = r.Str();
      const std::string user = r.Str();
      if (!r.ok()) break;
      auto it = channels_.find(channel);
      if (it != channels_.end()) {
        auto& subs = it->second.Subscribers;
        if (op == Op::UserSubscribed) {
          subs.push_back(user);
        } else if (auto s = std::find(subs.begin(), subs.end(), user); s != subs.end()) {
          subs.erase(s);
        }
      }
      if (listener_) {
        if (op == Op::UserSubscribed) {
          listener_->OnUserSubscribed(channel, user);
        } else {
          listener_->OnUserUnsubscribed(channel, user);
        }
      }
      return;
    }
    case Op::Failed: {
      // The op byte is read to step over it; the text is what gets reported.
      r.U8();
      const std::string message = r.Str();
      if (r.ok() && listener_) listener_->DebugReturn(Str("Chat: ", message));
      if (r.ok()) return;
      break;
    }
    default:
      break;
  }
  if (listener_) listener_->DebugReturn(Str("Chat: dropped a malformed message (", r.error(), ")"));
}

bool ChatClient::Subscribe(const std::vector<std::string>& channels, int messagesFromHistory,
                           const ChannelCreationOptions& options) {
  if (!CanChat() || channels.empty() || channels.size() > chatproto::kMaxChannelsPerRequest) return false;
  NetWriter w;
  w.U8(static_cast<uint8_t>(Op::Subscribe));
  w.U32(static_cast<uint32_t>(channels.size()));
  for (const auto& c : channels) {
    // Returning halfway through sends nothing, since the writer is local and goes out in one piece
    // after the loop.
    if (c.empty() || c.size() > chatproto::kMaxNameLength) return false;
    w.Str(c);
  }
  w.I32(messagesFromHistory);
  w.I32(options.MaxSubscribers);
  w.Bool(options.PublishSubscribers);
  // True means the request was handed to the transport, not that the server accepted it.
  return SendOp(w.bytes());
}

bool ChatClient::Unsubscribe(const std::vector<std::string>& channels) {
  if (!CanChat() || channels.empty() || channels.size() > chatproto::kMaxChannelsPerRequest) return false;
  NetWriter w;
  w.U8(static_cast<uint8_t>(Op::Unsubscribe));
  w.U32(static_cast<uint32_t>(channels.size()));
  for (const auto& c : channels) w.Str(c);
  return SendOp(w.bytes());
}

// The channel is not looked up in the local map, so judging the name is left to the server.
bool ChatClient::PublishMessage(const std::string& channelName, const std::string& message) {
  if (!CanChat()) return false;
  NetWriter w;
  w.U8(static_cast<uint8_t>(Op::Publish));
  w.Str(channelName);
  w.Str(message);
  return SendOp(w.bytes());
}

bool ChatClient::SendPrivateMessage(const std::string& target, const std::string& message) {
  if (!CanChat() || target.empty()) return false;
  NetWriter w;
  w.U8(static_cast<uint8_t>(Op::Private));
  w.Str(target);
  w.Str(message);
  return SendOp(w.bytes());
}

// The pointer refers into the map. Adding other channels leaves it valid, but unsubscribing,
// losing the connection or a new Connect ends it.
bool ChatClient::TryGetChannel(const std::string& name, const ChatChannel*& channel) const {
  auto it = channels_.find(name);
  channel = it == channels_.end() ? nullptr : &it->second;
  return channel != nullptr;
}

}  // namespace engine
