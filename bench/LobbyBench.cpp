// Lobby and chat costs on the server: a room list change round for many members, and word masking.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "server/chat/WordFilter.h"
#include "server/lobby/LobbyList.h"

namespace {

std::vector<server::LobbyEntry> Rooms(int n) {
  std::vector<server::LobbyEntry> rooms;
  for (int i = 0; i < n; ++i) {
    server::LobbyEntry e;
    e.name = engine::Str("Room", i);
    // Between 1 and 7 players, so flipping the lowest bit later gives 0 to 7 and never passes the
    // limit of 8.
    e.playerCount = 1 + i % 7;
    e.maxPlayers = 8;
    e.listed = {{"map", engine::NetValue("island")},
                {"pass", engine::NetValue(false)},
                {"ver", engine::NetValue("1.0")},
                {"run", engine::NetValue(false)}};
    rooms.push_back(std::move(e));
  }
  return rooms;
}

// One interval's work: every lobby member gets the one room that changed.
void BM_LobbyChangeRound(benchmark::State& state) {
  const int roomCount = static_cast<int>(state.range(0)), members = static_cast<int>(state.range(1));
  auto rooms = Rooms(roomCount);
  server::LobbyList lobby(5.0);
  const server::LobbyCounts counts{members, members, roomCount};
  // All join at time 0, so they fall due together.
  for (int m = 1; m <= members; ++m) lobby.Join(static_cast<engine::PeerId>(m), rooms, counts, 0.0);
  double now = 0;
  size_t sent = 0;
  for (auto _ : state) {
    rooms[static_cast<size_t>(sent % rooms.size())].playerCount ^= 1;
    lobby.MarkChanged();
    // A whole interval passes on each iteration, which makes every member due again.
    now += 5.0;
    // The first lambda returns the rooms by value, so whenever Tick calls it the copy is part of
    // the timed work.
    auto updates = lobby.Tick(
        now, [&] { return rooms; }, [&] { return counts; });
    // One update can serve many peers, so members are counted, not updates.
    for (const auto& u : updates) sent += u.peers.size();
    benchmark::DoNotOptimize(updates);
  }
  state.counters["members_per_s"] = benchmark::Counter(static_cast<double>(sent), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LobbyChangeRound)->Args({100, 100})->Args({1000, 100})->Args({1000, 1000});

// Members who joined at different moments come due at different ticks, so they share no update:
// one interval of 50 ticks, a room changing on each.
void BM_LobbyStaggeredInterval(benchmark::State& state) {
  const int roomCount = static_cast<int>(state.range(0)), members = static_cast<int>(state.range(1));
  constexpr int kTicks = 50;
  auto rooms = Rooms(roomCount);
  server::LobbyList lobby(5.0);
  const server::LobbyCounts counts{members, members, roomCount};
  // Join times are spread in steps of 0.1 s: member 73 joins at 5.0 * 23 / 50 = 2.3. With 1000
  // members, 20 share each moment.
  for (int m = 1; m <= members; ++m)
    lobby.Join(static_cast<engine::PeerId>(m), rooms, counts, 5.0 * (m % kTicks) / kTicks);
  // Later than the last join at 4.9, so time never runs backwards for the list.
  double now = 5.0;
  size_t sent = 0, changes = 0;
  for (auto _ : state) {
    for (int t = 0; t < kTicks; ++t) {
      // Walks through the rooms in turn and wraps round at the end.
      rooms[changes++ % rooms.size()].playerCount ^= 1;
      lobby.MarkChanged();
      // Fifty steps of 0.1 s make up the 5 s interval.
      now += 5.0 / kTicks;
      auto updates = lobby.Tick(
          now, [&] { return rooms; }, [&] { return counts; });
      for (const auto& u : updates) sent += u.peers.size();
      benchmark::DoNotOptimize(updates);
    }
  }
  state.counters["members_per_s"] = benchmark::Counter(static_cast<double>(sent), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LobbyStaggeredInterval)->Args({1000, 1000});

void BM_WordFilterMask(benchmark::State& state) {
  server::WordFilter filter;
  std::vector<std::string> words;
  for (int i = 0; i < state.range(0); ++i) words.push_back(engine::Str("word", i, "x"));
  filter.SetWords(words);
  // Holds word17x, which is on the list of 1000 words but not on the list of 10, which ends at
  // word9x. The larger run therefore also has a listed word to find.
  const std::string text = "a chat line of ordinary length with word17x and some more words after it";
  for (auto _ : state) benchmark::DoNotOptimize(filter.Mask(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_WordFilterMask)->Arg(10)->Arg(1000);

}  // namespace
