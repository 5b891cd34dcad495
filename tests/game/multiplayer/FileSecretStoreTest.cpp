/*
 * Checks that secrets saved to a file survive into a new store object, that the file is private to
 * its owner, and that damaged lines do not spoil the others. A new store on the same path stands
 * for the next run of the program.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/platform/Files.h"
#include "game/multiplayer/FileSecretStore.h"
#include "tests/engine/platform/TempFolder.h"

using game::FileSecretStore;

namespace {

TEST(FileSecretStore, KeepsSecretsAcrossRunsInAFileOnlyTheOwnerReads) {
  testing_support::TempFolder folder;
  const std::string path = folder / "secrets";
  // Space, newline, tab, a byte outside ASCII and an equals sign would each upset a plain
  // line-based format.
  const std::string awkward = "pa ss\nword\t\xff=";
  {
    FileSecretStore store(path);
    EXPECT_FALSE(store.Load("room").has_value());
    ASSERT_TRUE(store.Save("room", awkward));
    ASSERT_TRUE(store.Save("other", "x"));
    EXPECT_FALSE(store.Save("two words", "x")) << "a key is one word";
  }
  FileSecretStore again(path);
  EXPECT_EQ(again.Load("room").value(), awkward);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask keeps the permission bits alone; 0600 is read and write for the owner and nothing for
  // anyone else.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(engine::Files::ReadText(path)->find("pa ss"), std::string::npos) << "not written as it is typed";
  again.Remove("room");
  EXPECT_FALSE(FileSecretStore(path).Load("room").has_value());
  EXPECT_EQ(FileSecretStore(path).Load("other").value(), "x");
}

TEST(FileSecretStore, ADamagedLineIsSkippedAndTheRestRead) {
  testing_support::TempFolder folder;
  // One line has no value, one has characters that are not hex digits and one has an odd count of
  // digits. The last holds two full pairs, 6f and 6b, which read back as "ok".
  const std::string path = folder.Write("secrets", "broken\nbad zz\nodd abc\ngood 6f6b\n");
  FileSecretStore store(path);
  EXPECT_FALSE(store.Load("bad").has_value());
  EXPECT_FALSE(store.Load("odd").has_value());
  EXPECT_EQ(store.Load("good").value(), "ok");
}

}  // namespace
