/*
 * Checks that preferences kept in an SQLite file survive a restart and a crash, and that a damaged
 * or unreachable file does not stop the game. Tests write through one store, close it or kill its
 * process, then open a second store on the same file and compare. A file that cannot be used is
 * moved aside intact and a fresh one takes its place. Where no file can be created, values stay in
 * memory and Save reports failure.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/PlayerPrefs.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class PlayerPrefsTest : public testing_support::TestWorld {
 protected:
  testing_support::TempFolder folder;
  // Built from folder, so it must be declared after it: members are initialised in order of
  // declaration.
  std::string file = folder / "preferences.sqlite";
};

TEST_F(PlayerPrefsTest, ValuesSurviveARestartOfTheStore) {
  {
    PreferencesStore store(file);
    // Reading with a default does not create the key, as the next check shows.
    EXPECT_EQ(store.GetInt("Money", 7), 7);
    EXPECT_FALSE(store.HasKey("Money"));
    store.SetInt("Money", 1500);
    store.SetFloat("Sensivity", 0.25f);
    store.SetString("LastMap", "island");
    // This comes back unchanged only if the value is stored as data and not pasted into an SQL
    // statement.
    store.SetString("quote", "it's \"fine\"; DROP TABLE prefs; --");
    store.SetInt("gone", 1);
    EXPECT_EQ(store.GetInt("Money"), 1500);  // readable before any Save
    EXPECT_TRUE(store.Save());
    store.DeleteKey("gone");
    // Pending changes are saved when the store closes normally.
  }
  PreferencesStore again(file);
  EXPECT_TRUE(again.movedAside().empty());
  EXPECT_EQ(again.GetInt("Money"), 1500);
  EXPECT_FLOAT_EQ(again.GetFloat("Sensivity"), 0.25f);
  EXPECT_EQ(again.GetString("LastMap"), "island");
  EXPECT_EQ(again.GetString("quote"), "it's \"fine\"; DROP TABLE prefs; --");
  EXPECT_FALSE(again.HasKey("gone"));
  // A value of another type reads as the default.
  EXPECT_EQ(again.GetInt("LastMap", -1), -1);
  EXPECT_EQ(again.GetString("Money", "none"), "none");

  again.DeleteAll();
  EXPECT_FALSE(again.HasKey("Money"));
  again.SetInt("after", 2);
  EXPECT_TRUE(again.Save());
  // Opened while the other store is still open, so it sees what Save has put in the file and not
  // that store's memory.
  PreferencesStore third(file);
  EXPECT_FALSE(third.HasKey("LastMap"));
  EXPECT_EQ(third.GetInt("after"), 2);
}

TEST_F(PlayerPrefsTest, SavedValuesSurviveACrashedProcess) {
  // The crash happens in a child process, so the test itself goes on and can inspect the file that
  // is left.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The store is never closed: the process dies right after Save, and after a later unsaved change.
    auto* store = new PreferencesStore(file);
    store->SetInt("Money", 42);
    store->SetString("name", "saved");
    const bool saved = store->Save();
    store->SetInt("Money", 99);
    // _exit runs no destructors, so the child neither saves on closing nor removes the temporary
    // folder the parent still needs. Code 3 tells the parent that Save itself failed.
    _exit(saved ? 0 : 3);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  PreferencesStore store(file);
  // The saved 42 is expected; the later 99 was still pending when the process ended.
  EXPECT_EQ(store.GetInt("Money"), 42);
  EXPECT_EQ(store.GetString("name"), "saved");
}

TEST_F(PlayerPrefsTest, UnreadableFileIsMovedAsideAndAFreshOneUsed) {
  const std::string garbage(4096, '\x5a');
  // The first text opens with the words of a real SQLite header and then turns to junk; the second
  // does not resemble a database at all.
  const std::string contents[] = {"SQLite format 3" + garbage, "plain text, not a database" + garbage};
  for (const std::string& broken : contents) {
    // The error count below is per case, so messages from the previous round must go.
    logs.clear();
    ASSERT_TRUE(Files::WriteAtomic(file, broken));
    {
      PreferencesStore store(file);
      EXPECT_TRUE(store.persistent());
      ASSERT_FALSE(store.movedAside().empty());
      EXPECT_EQ(Files::ReadText(store.movedAside()).value(), broken);
      EXPECT_EQ(CountLogs(LogType::Error), 1);
      EXPECT_FALSE(store.HasKey("x"));
      store.SetInt("x", 5);
      EXPECT_TRUE(store.Save());
    }
    PreferencesStore reopened(file);
    EXPECT_TRUE(reopened.movedAside().empty());
    EXPECT_EQ(reopened.GetInt("x"), 5);
  }
}

TEST_F(PlayerPrefsTest, DatabaseOfAnotherShapeIsMovedAside) {
  {
    PreferencesStore store(file);
    store.SetInt("a", 1);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // The file stays a valid SQLite database, but its prefs table no longer has the columns the
  // store works with, so checking the file format alone would not find the problem.
  sqlite3_exec(db, "DROP TABLE prefs; CREATE TABLE prefs (other INTEGER)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  PreferencesStore store(file);
  EXPECT_FALSE(store.movedAside().empty());
  EXPECT_TRUE(store.persistent());
  store.SetString("b", "fresh");
  EXPECT_TRUE(store.Save());
}

TEST_F(PlayerPrefsTest, FileWhoseIndexNoLongerMatchesItsRowsIsMovedAside) {
  {
    PreferencesStore store(file);
    store.SetInt("index-key-one", 7);
    ASSERT_TRUE(store.Save());
  }
  // The key's copy in the index (page 3, after the table's page 2) no longer matches its row: the
  // structure stays sound, so only a full integrity check sees it, and a delete by key would miss.
  std::string bytes = Files::ReadText(file).value();
  // SQLite keeps the page size at offset 16 as two bytes, high byte first: 0x10 0x00 gives 16 *
  // 256 + 0 = 4096.
  const size_t pageSize = (size_t(uint8_t(bytes[16])) << 8) | uint8_t(bytes[17]);
  // Pages count from 1, so page 3 starts at 2 * pageSize, or 8192 for pages of 4096. The checks
  // below make sure the match lies inside that page and is not the row in the table.
  const size_t inIndex = bytes.find("index-key-one", 2 * pageSize);
  ASSERT_NE(inIndex, std::string::npos);
  ASSERT_LT(inIndex, 3 * pageSize);
  // Both keys are 13 bytes long, so no offset in the page moves and just the content differs.
  bytes.replace(inIndex, 13, "index-key-two");
  ASSERT_TRUE(Files::WriteAtomic(file, bytes));

  PreferencesStore store(file);
  EXPECT_FALSE(store.movedAside().empty());
  EXPECT_TRUE(store.persistent());
  EXPECT_FALSE(store.HasKey("index-key-one"));
  store.SetInt("after", 1);
  EXPECT_TRUE(store.Save());
}

TEST_F(PlayerPrefsTest, StoreThatCannotReachItsFileKeepsValuesButSaveSaysSo) {
  // The folder the file should be in is a plain file: nothing can be created there.
  ASSERT_TRUE(Files::WriteAtomic(folder / "blocker", "x"));
  PreferencesStore store(folder / "blocker/preferences.sqlite");
  EXPECT_FALSE(store.persistent());
  EXPECT_GE(CountLogs(LogType::Error), 1);
  store.SetInt("Money", 3);
  EXPECT_EQ(store.GetInt("Money"), 3);
  EXPECT_FALSE(store.Save());  // nothing reached a disk
  EXPECT_EQ(store.GetInt("Money"), 3);
}

TEST_F(PlayerPrefsTest, DataFolderThatCannotBeMadeKeepsPreferencesInMemoryWithTheReason) {
  ASSERT_TRUE(Files::WriteAtomic(folder / "blocker", "x"));
  // The process moves into an empty folder, so a store that fell back to a relative path would
  // leave a visible file there.
  const std::string workingFolder = folder / "cwd";
  std::filesystem::create_directories(workingFolder);
  const auto wasIn = std::filesystem::current_path();
  std::filesystem::current_path(workingFolder);
  // The data folder is once a plain file itself and once a path beneath one.
  for (const std::string& data : {folder / "blocker", folder / "blocker/deeper"}) {
    logs.clear();
    DataFolder::Set(data);
    // Closing drops the store in use, so the next access opens one for the new data folder.
    PlayerPrefs::Close();
    PlayerPrefs::SetInt("Money", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("Money"), 3);
    EXPECT_FALSE(PlayerPrefs::Save()) << data;
    EXPECT_FALSE(PlayerPrefs::Store().persistent());
    EXPECT_TRUE(Logged("Not a directory")) << data;
    // "Success" is the system's text for error code 0; it would mean the real reason was lost
    // before it was logged.
    EXPECT_FALSE(Logged(": Success")) << data;
    PlayerPrefs::Close();
  }
  EXPECT_TRUE(std::filesystem::is_empty(workingFolder));  // nothing written where the game was started
  // The old working folder is restored before the temporary one is removed.
  std::filesystem::current_path(wasIn);
  DataFolder::Set("");
}

TEST_F(PlayerPrefsTest, StaticFacadeUsesTheOpenedFile) {
  PlayerPrefs::Open(file);
  PlayerPrefs::SetInt("TutorialSkip", 1);
  // Without this close and reopen, the value could come from memory and prove nothing about the
  // file.
  PlayerPrefs::Close();
  PlayerPrefs::Open(file);
  EXPECT_EQ(PlayerPrefs::GetInt("TutorialSkip"), 1);
  PlayerPrefs::Close();
}

}  // namespace
