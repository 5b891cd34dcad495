// The room client's handling of whatever a server sends, between the client's own requests.
#include "engine/net/MemoryTransport.h"
#include "engine/net/NetProtocol.h"
#include "engine/net/NetworkClient.h"
#include "fuzz/FuzzSupport.h"

TINKER_FUZZ_QUIET

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  double now = 1000.0;
  auto net = engine::MemoryNetwork::Create();
  net->SetClock([&] { return now; });
  // A bare transport plays the server, so the client hears nothing but the input's bytes and gets
  // no valid reply to a request unless the input happens to spell one.
  auto fakeServer = net->NewTransport();
  if (!fakeServer->Listen("", 0, 4)) return 0;
  // No scene here: a networked object is built as nothing, as for a template that is not known.
  engine::NetworkClient::instantiateTemplate = [](const std::string&, const engine::Vector3&,
                                                  const engine::Quaternion&) -> engine::GameObject* { return nullptr; };
  engine::NetworkClient client;
  client.SetClock([&] { return now; });
  client.SetNickName("fuzz");
  client.Connect(net->NewTransport(), "", fakeServer->localPort());
  engine::PeerId peer = engine::kNoPeer;
  // The server end is polled first, and that is where peer is learned: until a Connected event
  // arrives, peer stays kNoPeer and the chunks are not sent.
  auto pump = [&] {
    for (int i = 0; i < 2; ++i) {
      fakeServer->Service();
      engine::TransportEvent ev;
      while (fakeServer->Poll(ev))
        if (ev.type == engine::TransportEvent::Type::Connected) peer = ev.peer;
      client.Service();
    }
  };
  pump();
  for (const fuzz::Chunk& c : fuzz::SplitChunks(data, size)) {
    // Bits 4 to 6 of who pick the request: 0x35 gives 3, JoinRoom, while 0, 6 and 7 make none and
    // only the bytes go out.
    switch ((c.who >> 4) & 0x7) {
      case 1:
        client.JoinLobby();
        break;
      case 2:
        client.CreateRoom("room");
        break;
      case 3:
        client.JoinRoom("room");
        break;
      case 4:
        client.LeaveRoom();
        break;
      case 5:
        client.SetRoomProperties({{"k", engine::NetValue(1)}});
        break;
      default:
        break;
    }
    // Time moves only here, 10 ms a chunk, so it depends on the input and not on the machine.
    now += 0.01;
    if (peer != engine::kNoPeer) fakeServer->Send(peer, c.channel(), c.bytes);
    pump();
  }
  client.Disconnect();
  pump();
  return 0;
}
