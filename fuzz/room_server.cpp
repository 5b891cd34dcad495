// The room server fed by three peers that send whatever they like, in any order.
#include "engine/net/MemoryTransport.h"
#include "fuzz/FuzzSupport.h"
#include "server/RoomServer.h"

TINKER_FUZZ_QUIET

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  double now = 1000.0;
  auto net = engine::MemoryNetwork::Create();
  net->SetClock([&] { return now; });
  server::RoomServer room(net->NewTransport());
  server::ServerOptions options;
  options.clock = [&] { return now; };
  if (!room.Start(options)) return 0;
  constexpr int kPeers = 3;
  std::unique_ptr<engine::MemoryTransport> peers[kPeers];
  engine::PeerId ids[kPeers];
  for (int i = 0; i < kPeers; ++i) {
    peers[i] = net->NewTransport();
    ids[i] = peers[i]->Connect("", room.port());
  }
  auto pump = [&] {
    room.Service();
    for (auto& p : peers) {
      p->Service();
      engine::TransportEvent ev;
      while (p->Poll(ev)) {
      }
    }
  };
  pump();
  for (const fuzz::Chunk& c : fuzz::SplitChunks(data, size)) {
    const int p = (c.who & 0x7F) % kPeers;
    now += 0.001 * ((c.who >> 2) & 0x1F);  // time passes too, for rate limits and time-outs
    peers[p]->Send(ids[p], c.channel(), c.bytes);
    pump();
  }
  now += 20.0;  // everyone times out
  pump();
  room.Stop();
  return 0;
}
