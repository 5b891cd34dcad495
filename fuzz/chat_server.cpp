// The chat server fed by three peers that send whatever they like, with a word list to mask.
#include "engine/net/MemoryTransport.h"
#include "fuzz/FuzzSupport.h"
#include "server/chat/ChatServer.h"

TINKER_FUZZ_QUIET

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The network and the server read this variable by reference, so time moves by what the input
  // says and a run can be repeated.
  double now = 1000.0;
  auto net = engine::MemoryNetwork::Create();
  net->SetClock([&] { return now; });
  server::ChatServerSettings settings;
  settings.words.SetWords({"badword", "ass", "idiot"});
  server::ChatServer chat(net->NewTransport(), std::move(settings));
  chat.SetClock([&] { return now; });
  if (!chat.Start("", 0)) return 0;
  constexpr int kPeers = 3;
  std::unique_ptr<engine::MemoryTransport> peers[kPeers];
  engine::PeerId ids[kPeers];
  for (int i = 0; i < kPeers; ++i) {
    peers[i] = net->NewTransport();
    ids[i] = peers[i]->Connect("", chat.port());
  }
  auto pump = [&] {
    chat.Service();
    for (auto& p : peers) {
      p->Service();
      engine::TransportEvent ev;
      // Events are drained and dropped, so they do not pile up in the peers.
      while (p->Poll(ev)) {
      }
    }
  };
  pump();
  for (const fuzz::Chunk& c : fuzz::SplitChunks(data, size)) {
    // One byte sets peer, channel and time step: 0x85 is peer 5 % 3 = 2, unreliable, after 0.01 s.
    // The longest step is 0.31 s.
    const int p = (c.who & 0x7F) % kPeers;
    now += 0.01 * ((c.who >> 2) & 0x1F);
    peers[p]->Send(ids[p], c.channel(), c.bytes);
    pump();
  }
  chat.Stop();
  return 0;
}
