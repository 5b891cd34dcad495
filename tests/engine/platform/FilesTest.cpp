/*
 * Exercises file access in throwaway folders: atomic writes, listing, deleting, wildcard matching
 * and turning player text into file names. The write tests check that a replaced file holds the
 * new content, and that a failed write keeps the old one and leaves no extra file behind. A fault
 * hook makes writes fail at a chosen byte count; it is static, so it has to be removed after use.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>

#include "engine/platform/Files.h"
#include "tests/engine/platform/TempFolder.h"

using namespace engine;

namespace {

TEST(Files, AtomicWriteReplacesAndReadsBack) {
  testing_support::TempFolder folder;
  const std::string path = folder / "world_brassmoth.txt";
  ASSERT_TRUE(Files::WriteText(path, "first"));
  ASSERT_TRUE(Files::WriteText(path, "second"));
  EXPECT_EQ(Files::ReadText(path).value(), "second");
  const std::vector<uint8_t> bytes{0, 1, 2, 255};
  ASSERT_TRUE(Files::WriteBytes(folder / "b.bin", bytes));
  EXPECT_EQ(Files::ReadBytes(folder / "b.bin").value(), bytes);
  EXPECT_FALSE(Files::ReadText(folder / "missing").has_value());
  // No temporary file is left behind.
  EXPECT_EQ(Files::List(folder.path(), ".*").size(), 0u);
}

TEST(Files, FailedWriteLeavesTheOldFileByteForByte) {
  testing_support::TempFolder folder;
  const std::string path = folder / "save.txt";
  std::string old(200000, 'o');
  // A zero byte inside the text shows that the content is handled by its length and not cut off as
  // a C string.
  old[12345] = '\0';
  ASSERT_TRUE(Files::WriteAtomic(path, old));
  // The hook refuses once failAt bytes are written: at the start, partway, or after the last byte.
  // With 300000 all the new text goes through, so the hook must be asked once more before the old
  // file is replaced.
  for (size_t failAt : {size_t(0), size_t(64 * 1024), size_t(300000)}) {
    Files::SetWriteFaultForTesting([failAt](size_t written) { return written < failAt; });
    FileResult r = Files::WriteAtomic(path, std::string(300000, 'n'));
    // Cleared before the checks, since the hook would otherwise stay set for later writes.
    Files::SetWriteFaultForTesting(nullptr);
    EXPECT_FALSE(r.ok) << failAt;
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(Files::ReadText(path).value(), old) << failAt;
  }
  // Just save.txt remains, so the three failed writes cleaned up their partial files.
  EXPECT_EQ(Files::List(folder.path()).size(), 1u);
  // A folder that does not exist is a reported failure too.
  EXPECT_FALSE(Files::WriteText(folder / "no/such/folder/x.txt", "x"));
}

TEST(Files, ListsMatchingFilesNewestFirst) {
  testing_support::TempFolder folder;
  const char* names[] = {"b_brassmoth.txt", "a_brassmoth.txt", "c_brassmoth.txt", "notes.md"};
  const time_t times[] = {2000, 1000, 3000, 4000};
  for (int i = 0; i < 4; ++i) {
    const std::string p = folder.Write(names[i], names[i]);
    // Files created in quick succession have nearly equal times, so the times are set by hand to
    // fix the order. The newest file, notes.md, does not match the pattern and must not come
    // first.
    utimbuf t{times[i], times[i]};
    ASSERT_EQ(utime(p.c_str(), &t), 0);
  }
  // A folder whose name matches the pattern must stay out of the list, which holds files alone.
  std::filesystem::create_directory(folder / "dir_brassmoth.txt");
  auto list = Files::List(folder.path(), "*_brassmoth.txt");
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].name, "c_brassmoth.txt");
  EXPECT_EQ(list[1].name, "b_brassmoth.txt");
  EXPECT_EQ(list[2].name, "a_brassmoth.txt");
  EXPECT_EQ(Files::List(folder.path()).size(), 4u);
  EXPECT_TRUE(Files::List(folder / "missing").empty());

  EXPECT_TRUE(Files::Exists(folder / "notes.md"));
  EXPECT_TRUE(Files::Delete(folder / "notes.md"));
  EXPECT_FALSE(Files::Exists(folder / "notes.md"));
  // Deleting a file that is already gone reports false.
  EXPECT_FALSE(Files::Delete(folder / "notes.md"));
  EXPECT_TRUE(Files::CreateFolder(folder / "Blueprints/deep"));
  EXPECT_TRUE(Files::IsFolder(folder / "Blueprints/deep"));
}

TEST(Files, PatternMatching) {
  // The case "abcbd" against "a*bd" needs backtracking: the first b is followed by c, so the '*'
  // has to grow to take "bc" before "bd" fits.
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  } cases[] = {
      {"a_brassmoth.txt", "*_brassmoth.txt", true},
      {"a_2_bmt.txt", "*_brassmoth.txt", false},
      {"abc", "a?c", true},
      {"ac", "a?c", false},
      {"anything", "*", true},
      {"", "*", true},
      {"x.txt", "*.txt", true},
      {"x.txt.bak", "*.txt", false},
      {"aXbXc", "a*b*c", true},
      {"abcbd", "a*bd", true},
      // A '*' in the name is an ordinary character: only the pattern's is a wildcard.
      {"*x.txt", "*.txt", true},
      {"a*b", "*b", true},
      {"**", "*x", false},
  };
  for (auto& c : cases) EXPECT_EQ(Files::Matches(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

TEST(Files, SafeFileNameFromPlayerText) {
  // Separators become '_' first and leading dots go afterwards: "../../etc/passwd" turns into
  // ".._.._etc_passwd" and then "_.._etc_passwd". Text with nothing usable left becomes "unnamed".
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"My World", "My World"},
      {"../../etc/passwd", "_.._etc_passwd"},
      {"..", "unnamed"},
      {".hidden", "hidden"},
      {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
      {"tab\there\nnew", "tab_here_new"},
      {"", "unnamed"},
      {"   ", "unnamed"},
      {"Мой мир", "Мой мир"},
      {"bad\xff\xfe utf", "bad utf"},
      {"trailing. ", "trailing"},
      // Overlong forms of '/' and '.', and C1 controls such as the next-line character, are removed.
      {"a\xC0\xAF..\xC0\xAF_", "a.._"},
      {"\xE0\x80\xAE\xE0\x80\xAEname", "name"},
      {"x\xC2\x85y\xC2\x9B", "xy"},
      {"\xED\xA0\x80surrogate", "surrogate"},
  };
  for (auto& c : cases) EXPECT_EQ(Files::SafeFileName(c.text), c.expected) << c.text;
  // Length is capped without splitting a character.
  const std::string longName = Files::SafeFileName(std::string(60, 'x') + std::string(30, 'y') + "Ж", "u", 91);
  // The limit counts bytes: 60 + 30 = 90 fit into 91, but the two-byte "Ж" would need 92 and is
  // dropped whole.
  EXPECT_EQ(longName, std::string(60, 'x') + std::string(30, 'y'));
  EXPECT_EQ(Files::SafeFileName("ЖЖ", "u", 3), "Ж");
}

}  // namespace
