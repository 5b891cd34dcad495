/*
 * Tests how world files are written, found, named and read in a temporary data folder.
 * Asynchronous calls run on the fixture's own pool of two threads, and Done drains that pool
 * before a future is examined, so results do not depend on thread timing. SaveFileStore is given
 * the folder explicitly, while LevelSaveService finds the same one through DataFolder.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>

#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "game/persistence/LevelSaveService.h"
#include "game/persistence/SaveFileStore.h"
#include "game/persistence/WorldFileFormat.h"
#include "tests/engine/platform/TempFolder.h"

using game::LevelSaveService;
using game::SaveFileStore;

namespace {

class SaveFileStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SaveFileStore::SetPoolForTesting(&pool);
    engine::DataFolder::Set(data.path());
  }
  // Queued work must finish while the pool and the data folder are still in place. These settings
  // are global, so each is cleared here or the next test would inherit it.
  void TearDown() override {
    pool.WaitIdle();
    SaveFileStore::SetPoolForTesting(nullptr);
    engine::Files::SetWriteFaultForTesting(nullptr);
    engine::DataFolder::Set("");
  }

  // Takes a future whose task is already queued, waits until the pool has nothing left to run and
  // hands the future back finished, whether it holds a value or an error.
  template <class T>
  engine::Future<T> Done(engine::Future<T> f) {
    pool.WaitIdle();
    EXPECT_TRUE(f.IsDone());
    return f;
  }

  // A file whose last write was at hh:mm of one fixed day.
  std::string WriteAt(const std::string& name, int hour, int minute, const std::string& text = "{}") {
    const std::string path = data.Write(name, text);
    // tm_year counts from 1900 and tm_mon from zero. timegm reads the fields as UTC, so the stamps
    // do not shift with the machine's time zone.
    std::tm day{};
    day.tm_year = 126;
    day.tm_mon = 11;
    day.tm_mday = 30;
    day.tm_hour = hour;
    day.tm_min = minute;
    const timespec when{timegm(&day), 0};
    // utimensat takes the access time first and the write time second; both get the same moment.
    // It has to follow the write, which would otherwise stamp the file with the current time.
    const timespec times[2] = {when, when};
    EXPECT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    return path;
  }

  engine::ThreadPool pool{2};
  testing_support::TempFolder data;
};

TEST_F(SaveFileStoreTest, OrderedFilesAreNewestFirstAndAPatternMatchingNothingGivesNone) {
  const std::string ten = WriteAt("a.txt", 10, 0);
  const std::string tenFive = WriteAt("b.txt", 10, 5);
  const std::string nineFiftyFive = WriteAt("c.txt", 9, 55);
  // The newest file of all, so it would lead the list if the pattern were not applied.
  WriteAt("d.json", 11, 0);
  auto files = Done(SaveFileStore::GetOrderedFilesAsync(data.path(), "*.txt"));
  EXPECT_EQ(files.value(), (std::vector<std::string>{tenFive, ten, nineFiftyFive}));
  EXPECT_EQ(Done(SaveFileStore::GetOrderedFilesAsync(data.path(), "*.png")).value(), std::vector<std::string>{});
  EXPECT_EQ(SaveFileStore::GetOrderedFiles(data.path(), "").size(), 4u) << "no pattern lists every file";
  // GetFiles ignores the times: a, b, c here, where newest first would be b, a, c.
  EXPECT_EQ(SaveFileStore::GetFiles(data.path(), "*.txt"), (std::vector<std::string>{ten, tenFive, nineFiftyFive}));

  auto missing = Done(SaveFileStore::GetOrderedFilesAsync(data / "nowhere", "*.txt"));
  EXPECT_TRUE(missing.failed());
}

TEST_F(SaveFileStoreTest, ReadingAMissingOrOversizedFileFailsInTheFuture) {
  auto missing = Done(SaveFileStore::ReadFileAsync(data / "World9_brassmoth.txt"));
  ASSERT_TRUE(missing.failed());
  EXPECT_NE(missing.error().find("Could not find file"), std::string::npos) << missing.error();
  // The failure stays inside the future until Get, which throws it as a SaveFileError.
  EXPECT_THROW(missing.Get(), game::SaveFileError);

  const std::string path = data.Write("big.txt", std::string(2000, 'x'));
  EXPECT_TRUE(Done(SaveFileStore::ReadFileAsync(path, 1000)).failed());
  EXPECT_EQ(Done(SaveFileStore::ReadFileAsync(path)).value()->size(), 2000u);
}

TEST_F(SaveFileStoreTest, AWriteThatFailsMidWayLeavesTheOldFileAndFails) {
  const std::string path = data / "World3_brassmoth.txt";
  ASSERT_TRUE(Done(SaveFileStore::WriteFileAsync(path, "old world")).IsDone());
  // The write runs on a pool thread, so the fault has to be set before the call and may be cleared
  // only after Done has drained the pool.
  engine::Files::SetWriteFaultForTesting([](size_t written) { return written < 4; });
  auto failed = Done(SaveFileStore::WriteFileAsync(path, std::string(100000, 'n')));
  engine::Files::SetWriteFaultForTesting(nullptr);
  EXPECT_TRUE(failed.failed());
  EXPECT_EQ(engine::Files::ReadText(path), "old world");
  EXPECT_EQ(SaveFileStore::GetOrderedFiles(data.path(), "*").size(), 1u) << "no temporary file is left behind";
}

TEST_F(SaveFileStoreTest, TextConversionsRunOnThePoolAndCarryTheirErrors) {
  game::ObjectSave blueprint;
  blueprint.roots.emplace_back().GUID = "r";
  auto text = Done(SaveFileStore::SerializeObjectAsync(blueprint));
  ASSERT_TRUE(text.value());
  auto back = Done(SaveFileStore::DeserializeObjectAsync(*text.value()));
  ASSERT_TRUE(back.value());
  EXPECT_EQ(back.value()->roots.at(0).GUID, "r");
  auto bad = Done(SaveFileStore::DeserializeLevelAsync(R"({"time": "noon"})"));
  ASSERT_TRUE(bad.failed());
  EXPECT_NE(bad.error().find("time"), std::string::npos) << bad.error();
}

TEST_F(SaveFileStoreTest, SaveNamesComeFromBothSuffixes) {
  WriteAt("World1_2_bmt.txt", 10, 0);
  WriteAt("World2_brassmoth.txt", 9, 0);
  WriteAt("notes.txt", 11, 0);
  // World2 is an hour older than World1 yet comes first: files with the current suffix precede
  // legacy ones, whatever their times. GetSaveNames puts the two groups the other way round. The
  // notes file has neither suffix and is left out.
  EXPECT_EQ(Done(SaveFileStore::FindSavesAsync(data.path())).value(), (std::vector<std::string>{"World2", "World1"}));
  EXPECT_EQ(LevelSaveService::GetSaveNames(), (std::vector<std::string>{"World1", "World2"}))
      << "the older-named worlds first";

  struct Case {
    const char* file;
    const char* name;
  };
  // Only a complete suffix is cut, so World1_2_bmt.txt gives World1, while a name without one
  // keeps even its extension. A file name that is nothing but a suffix gives an empty name.
  const Case cases[] = {
      {"a_brassmoth.txt", "a"}, {"World1_2_bmt.txt", "World1"}, {"notes.txt", "notes.txt"}, {"_brassmoth.txt", ""},
      {"x_2_bmt.txt", "x"},     {"World.json", "World.json"},   {"_2_bmt.txt", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(LevelSaveService::StripSaveSuffix(c.file), c.name) << c.file;
  EXPECT_EQ(LevelSaveService::GetSaveNameFromPath(data / "Castle_brassmoth.txt"), "Castle");
}

TEST_F(SaveFileStoreTest, ALegacyAndACurrentFileOfOneWorldCountAsTheOneWrittenLast) {
  const std::string legacy = WriteAt("World3_2_bmt.txt", 10, 0);
  const std::string current = WriteAt("World3_brassmoth.txt", 10, 5);
  EXPECT_EQ(LevelSaveService::GetSavePath("World3"), current);
  EXPECT_EQ(Done(SaveFileStore::FindSavesAsync(data.path())).value(), std::vector<std::string>{"World3"});
  EXPECT_EQ(Done(LevelSaveService::GetSaveFilesAsync(data.path())).value(), std::vector<std::string>{current});

  // Rewriting the legacy file at 10:10 makes it newer than the current one of 10:05, so the path
  // switches to it while the world is still listed once.
  WriteAt("World3_2_bmt.txt", 10, 10);
  EXPECT_EQ(LevelSaveService::GetSavePath("World3"), legacy);
  EXPECT_EQ(LevelSaveService::GetSaveNames(), std::vector<std::string>{"World3"});
  EXPECT_EQ(Done(LevelSaveService::GetSaveFilesAsync(data.path())).value(), std::vector<std::string>{legacy});

  EXPECT_EQ(LevelSaveService::GetSavePath("World4"), std::nullopt) << "never the text \"null\"";
}

TEST_F(SaveFileStoreTest, WorldNamesBecomeOneSafeFileNameAndTakenNamesAreFound) {
  struct Case {
    const char* name;
    const char* file;
  };
  // Separators, reserved characters and controls each become one underscore, and leading dots are
  // dropped, so ../../etc ends as _.._etc. If nothing is left, as with two dots, the name is
  // unnamed.
  const Case cases[] = {
      {"World3", "World3"}, {"Room 4711", "Room 4711"}, {"a/b", "a_b"}, {"../../etc", "_.._etc"}, {"..", "unnamed"},
      {"C:\\x?", "C__x_"},  {"tab\there", "tab_here"},  {"", "unnamed"}};
  for (const Case& c : cases) EXPECT_EQ(LevelSaveService::SaveFileName(c.name), c.file) << c.name;
  EXPECT_EQ(LevelSaveService::SaveFileName(std::string(500, 'w')).size(), 100u);
  EXPECT_EQ(LevelSaveService::WorldFilePath("a/b"), data.path() + "/a_b_brassmoth.txt");

  data.Write("World_3_brassmoth.txt", "{}");
  EXPECT_TRUE(LevelSaveService::SaveNameTaken("World/3")) << "a new world that sanitises onto an existing one";
  EXPECT_TRUE(LevelSaveService::SaveNameTaken("World_3"));
  EXPECT_FALSE(LevelSaveService::SaveNameTaken("World 3"));
}

TEST_F(SaveFileStoreTest, TheMapOfASaveComesFromItsThirdLine) {
  game::LevelSave save;
  save.MapName = "snow_hills";
  data.Write("Hills_brassmoth.txt", game::WorldFileFormat::WriteWorld(save));
  // A single line of valid JSON that does hold a map name, but has no third line to read it from.
  // It gives no name, just like a world without a file.
  data.Write("Flat_brassmoth.txt", R"({"Version":2,"MapName":"forest"})");
  EXPECT_EQ(LevelSaveService::GetSaveMapName("Hills"), "snow_hills");
  EXPECT_EQ(LevelSaveService::GetSaveMapName("Flat"), std::nullopt);
  EXPECT_EQ(LevelSaveService::GetSaveMapName("Gone"), std::nullopt);
}

}  // namespace
