// Writing and reading a world of 10,000 painted blocks (10 bodies of 1,000) through the save
// records, as ratios to the JSON library's own dump and parse of the same document, without and
// with the file written and read.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/Files.h"
#include "game/persistence/SaveFileStore.h"
#include "game/persistence/SaveRecords.h"
#include "game/persistence/WorldFileFormat.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::Vector3;

// Builds the one document that both the game's records and the JSON library work on, so their
// times can be divided by each other. GUIDs are made anew for each run, so the text is not the
// same from run to run.
game::LevelSave TenThousandBlocks() {
  game::LevelSave world;
  world.MapName = "forest";
  world.QuickAccess.assign(10, "block");
  world.GroundRoot = game::RootSave{};
  world.GroundRoot->GUID = engine::Guid::NewGuid().ToString();
  for (int r = 0; r < 10; ++r) {
    // This reference is used only within its own pass; the next emplace_back may move the
    // elements.
    game::RootSave& root = world.DynamicRoots.emplace_back();
    root.GUID = engine::Guid::NewGuid().ToString();
    root.side = "None";
    root.Position = Vector3(float(r) * 12.5f, 0.5f, 3.25f);
    root.Rotation = engine::Quaternion::Euler(0, float(r) * 33.f, 0);
    root.Mass = 500.f;
    root.rigidbodiesGUID = {root.GUID};
    for (int i = 0; i < 1000; ++i) {
      game::MultiblockSave& m = root.Multiblocks.emplace_back();
      m.GUID = engine::Guid::NewGuid().ToString();
      // Digits of i pick the cell, x fastest, then z, then y: i = 234 gives (4, 2, 3), so the
      // thousand blocks fill a 10 x 10 x 10 cube without overlap.
      m.Position = Vector3(float(i % 10), float(i / 100), float((i / 10) % 10));
      m.pillar = Vector3(0, 1, 0);
      m.indificator = "block";
      m.colorful = game::ColorfulSave{engine::Color(0.1f * float(i % 10), 0.5f, 0.25f, 1.f)};
    }
  }
  return world;
}

template <class F>
double Seconds(int repeats, F&& work) {
  // Mean wall time per call, with no warm-up call left out. repeats must be above zero, as it is
  // the divisor.
  const auto t0 = Clock::now();
  for (int i = 0; i < repeats; ++i) work();
  return std::chrono::duration<double>(Clock::now() - t0).count() / repeats;
}

void BM_SaveAndLoad10000BlockWorldAgainstTheLibrary(benchmark::State& state) {
  const game::LevelSave world = TenThousandBlocks();
  const std::string text = game::WorldFileFormat::WriteWorld(world);
  // Parsed from the game's own output, so dump handles the same content; ordered_json keeps the
  // keys in file order instead of sorting them.
  const nlohmann::ordered_json tree = nlohmann::ordered_json::parse(text);
  for (auto _ : state) {
    constexpr int kRepeats = 5;
    // Every timed call adds to this sum, and DoNotOptimize uses it at the end, so the work can't
    // be dropped as having no result.
    size_t sink = 0;
    const double save = Seconds(kRepeats, [&] { sink += game::WorldFileFormat::WriteWorld(world).size(); });
    const double dump = Seconds(kRepeats, [&] { sink += tree.dump(2).size(); });
    const double load = Seconds(kRepeats, [&] { sink += game::WorldFileFormat::ReadWorld(text)->DynamicRoots.size(); });
    const double parse = Seconds(kRepeats, [&] { sink += nlohmann::ordered_json::parse(text).size(); });
    // With the file: the game's atomic write and its read, the same calls on the library's side.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("tinker-bench-world-" + std::to_string(::getpid()) + ".json"))
            .string();
    // Covers building the text as well as writing it, to match dumpFile below.
    const double saveFile = Seconds(
        kRepeats, [&] { sink += engine::Files::WriteAtomic(path, game::WorldFileFormat::WriteWorld(world)) ? 1 : 0; });
    const double dumpFile = Seconds(kRepeats, [&] { sink += engine::Files::WriteAtomic(path, tree.dump(2)) ? 1 : 0; });
    // Must follow the writes. The dump was written last, so this and the parse below read the same
    // bytes.
    const double loadFile = Seconds(kRepeats, [&] {
      sink += game::WorldFileFormat::ReadWorld(game::SaveFileStore::ReadFile(path))->DynamicRoots.size();
    });
    const double parseFile =
        Seconds(kRepeats, [&] { sink += nlohmann::ordered_json::parse(game::SaveFileStore::ReadFile(path)).size(); });
    // With an error_code, a failed removal doesn't throw and end the run.
    std::error_code ec;
    std::filesystem::remove(path, ec);
    state.counters["save_write_over_dump_write"] = saveFile / dumpFile;
    state.counters["read_load_over_read_parse"] = loadFile / parseFile;
    benchmark::DoNotOptimize(sink);
    // Millions of bytes of the game's text: 4 MB saved in 0.05 s would show as 80 MB/s.
    const double mb = double(text.size()) / 1e6;
    state.counters["file_MB"] = mb;
    state.counters["save_ms"] = save * 1e3;
    state.counters["load_ms"] = load * 1e3;
    // Above 1 means the game's path is slower than the library's.
    state.counters["save_over_dump"] = save / dump;
    state.counters["load_over_parse"] = load / parse;
    state.counters["save_MB_per_s"] = mb / save;
    state.counters["load_MB_per_s"] = mb / load;
  }
}
// One iteration is enough because each figure is already a mean of five calls. The benchmark's own
// time lumps them all together; the counters hold the results.
BENCHMARK(BM_SaveAndLoad10000BlockWorldAgainstTheLibrary)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
