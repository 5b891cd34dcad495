/*
 * Reads, writes, lists, moves and names files through POSIX calls and std::filesystem, reporting
 * failures as a FileResult, an empty optional or false. WriteBytes and Copy both end in
 * WriteAtomic, which fills a temporary file beside the target, syncs it and renames it over the
 * target, so a reader sees either the old content or the new. Both read methods share one
 * template. The only state kept between calls is the test hook, guarded by its mutex.
 */
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>

#include "engine/core/Log.h"
#include "engine/platform/Utf8.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
constexpr size_t kChunk = 64 * 1024;

// The mutex and the hook are function-local statics, so they are built on first use and do not
// depend on the order in which other statics start.
std::mutex& HookMutex() {
  static std::mutex m;
  return m;
}
std::function<bool(size_t)>& Hook() {
  static std::function<bool(size_t)> hook;
  return hook;
}

// The hook runs with the mutex held. It must not write files or set the hook itself, because the
// mutex is not recursive and the call would block on its own lock.
bool HookAllows(size_t written) {
  std::lock_guard lock(HookMutex());
  return !Hook() || Hook()(written);
}

// Reads errno, so callers build this text before any close or unlink that could overwrite it.
std::string ErrnoText(const char* what, const std::string& path) {
  return Str(what, " \"", path, "\": ", std::strerror(errno));
}

// The process id keeps two processes apart, the counter two calls within one process, and the
// random part a leftover from an earlier process with the same id. "save.json" may give
// ".save.json.4242.1.73051.tmp", which a "*.json" listing does not pick up.
std::string TempNameFor(const fs::path& target) {
  static std::atomic<uint64_t> counter{0};
  std::random_device rd;
  return Str(".", target.filename().string(), ".", getpid(), ".", ++counter, ".", rd() % 100000, ".tmp");
}

// Syncing the folder is what makes the rename itself last through a power loss. A bare file name
// has an empty parent path, which stands for the working folder.
bool SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// Reads until read() returns 0 and does not ask for the size first, so a file that grows meanwhile
// is still read to its end. An empty file gives an empty container, which callers can tell from
// the nullopt of a failure.
template <class Container>
std::optional<Container> ReadAll(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  Container out;
  char buf[kChunk];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    // A signal interrupted the call before any byte arrived, so nothing is lost by asking again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.insert(out.end(), buf, buf + n);
  }
  ::close(fd);
  return out;
}

}  // namespace

FileResult Files::WriteAtomic(const std::string& path, std::string_view bytes) {
  const fs::path target(path);
  // A path such as "saves/" ends in a separator and has no file name to rename onto.
  if (target.filename().empty()) return FileResult::Fail(Str("no file name in \"", path, "\""));
  const fs::path folder = target.parent_path();
  // The temporary file has to share the target's folder because rename() cannot cross file
  // systems.
  const fs::path temp = folder / TempNameFor(target);
  // O_EXCL makes the open fail if the name is already there, so another writer's temporary file is
  // never reused.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return FileResult::Fail(ErrnoText("cannot create", temp.string()));

  // For use only while the descriptor is open. The argument is built before the body runs, so its
  // errno text is not disturbed by close and unlink.
  auto fail = [&](std::string why) {
    ::close(fd);
    ::unlink(temp.c_str());
    return FileResult::Fail(std::move(why));
  };
  size_t written = 0;
  // With full writes, 150000 bytes go out as 65536, 65536 and 18928, and the hook sees 0, 65536
  // and 131072. A short write just moves `written` on by what was taken.
  while (written < bytes.size()) {
    if (!HookAllows(written)) {
      errno = ENOSPC;
      return fail(ErrnoText("cannot write", temp.string()));
    }
    const size_t n = std::min(kChunk, bytes.size() - written);
    const ssize_t w = ::write(fd, bytes.data() + written, n);
    if (w < 0 && errno == EINTR) continue;
    // A result of 0 counts as a failure too; otherwise the loop could spin without progress.
    if (w <= 0) return fail(ErrnoText("cannot write", temp.string()));
    written += static_cast<size_t>(w);
  }
  // One more hook call with the full size lets a test fail the sync step. For empty input it is
  // the only call, with 0.
  if (!HookAllows(written)) {
    errno = EIO;
    return fail(ErrnoText("cannot sync", temp.string()));
  }
  // The data must reach the disk before the rename does. Otherwise a crash could leave the new
  // name pointing at incomplete content.
  if (::fsync(fd) != 0) return fail(ErrnoText("cannot sync", temp.string()));
  // The descriptor is given up even when close reports an error, so this branch removes the
  // temporary file itself and does not go through `fail`, which would close it again.
  if (::close(fd) != 0) {
    ::unlink(temp.c_str());
    return FileResult::Fail(ErrnoText("cannot close", temp.string()));
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    // The message is taken first because unlink may change errno.
    const std::string why = ErrnoText("cannot replace", path);
    ::unlink(temp.c_str());
    return FileResult::Fail(why);
  }
  // The rename is in place; a failed folder sync only weakens durability, so it is logged.
  if (!SyncFolder(folder)) Debug::LogWarning(Str("Files: the folder of \"", path, "\" could not be synced"));
  return FileResult::Ok();
}

FileResult Files::WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  return WriteAtomic(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<std::string> Files::ReadText(const std::string& path) { return ReadAll<std::string>(path); }

std::optional<std::vector<uint8_t>> Files::ReadBytes(const std::string& path) {
  return ReadAll<std::vector<uint8_t>>(path);
}

bool Files::Matches(std::string_view name, std::string_view pattern) {
  // Iterative glob with one backtrack point for the last '*'.
  size_t n = 0, p = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    // '*' in the pattern is always a wildcard, even where the name has a '*' of its own.
    if (p < pattern.size() && pattern[p] == '*') {
      // Remembers the star and lets it match nothing at first; `mark` is where the text after the
      // star begins.
      star = p++;
      mark = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (star != std::string_view::npos) {
      // On a mismatch the last star swallows one more character and matching resumes behind it.
      // For "a.b.json" against "*.json", the star first takes "a", fails at "b" against "j", then
      // grows to "a.b" and the rest fits. Earlier stars never need another try.
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Pattern left over after trailing stars means the name was too short. An empty name matches
  // only an empty pattern or one made of stars.
  return p == pattern.size();
}

// A folder that cannot be opened gives an empty list, and an entry that disappears during the walk
// is skipped.
std::vector<FileEntry> Files::List(const std::string& folder, const std::string& pattern) {
  std::vector<FileEntry> out;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fec;
    if (!it->is_regular_file(fec)) continue;
    const std::string name = it->path().filename().string();
    if (!Matches(name, pattern)) continue;
    struct stat st {};
    if (::stat(it->path().c_str(), &st) != 0) continue;
    FileEntry e;
    e.path = it->path().string();
    e.name = name;
    e.modified = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    e.size = static_cast<uint64_t>(st.st_size);
    out.push_back(std::move(e));
  }
  // Names are unique within a folder, so the tie-break makes the order fully determined even when
  // files share a time stamp.
  std::sort(out.begin(), out.end(), [](const FileEntry& a, const FileEntry& b) {
    if (a.modified != b.modified) return a.modified > b.modified;
    return a.name < b.name;
  });
  return out;
}

bool Files::Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool Files::IsFolder(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// A missing path is a failure, and a folder goes with everything in it.
FileResult Files::Delete(const std::string& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return FileResult::Fail(Str("no file \"", path, "\""));
  if (fs::is_directory(path, ec) ? fs::remove_all(path, ec) == 0 : !fs::remove(path, ec))
    return FileResult::Fail(Str("cannot delete \"", path, "\": ", ec.message()));
  // remove_all reports an error as the largest count, not 0, so the test above lets it through and
  // the error code has to be checked as well.
  if (ec) return FileResult::Fail(Str("cannot delete \"", path, "\": ", ec.message()));
  return FileResult::Ok();
}

// Success is judged by the folder being there afterwards, so an existing folder is fine.
FileResult Files::CreateFolder(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (!fs::is_directory(path, ec))
    return FileResult::Fail(Str("cannot create the folder \"", path, "\": ", ec.message()));
  return FileResult::Ok();
}

// Holds the whole file in memory. The copy is created with WriteAtomic's mode, not the source's.
FileResult Files::Copy(const std::string& from, const std::string& to) {
  auto bytes = ReadText(from);
  if (!bytes) return FileResult::Fail(ErrnoText("cannot read", from));
  return WriteAtomic(to, *bytes);
}

// A plain rename: it replaces an existing target file and fails when the two paths are on
// different file systems.
FileResult Files::Move(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return FileResult::Fail(ErrnoText("cannot move", from));
  return FileResult::Ok();
}

// Characters are replaced and the length cut first, then the ends are trimmed, so the result may
// be shorter than `maxBytes`. "../a:b" becomes ".._a_b" and then "_a_b". `fallback` is returned as
// given, neither cleaned nor cut.
std::string Files::SafeFileName(std::string_view text, std::string_view fallback, size_t maxBytes) {
  std::string out;
  char32_t cp;
  bool valid;
  for (size_t i = 0; i < text.size();) {
    // Strict decoding drops overlong forms (such as C0 AF for '/') with every other invalid byte.
    const size_t len = utf8::Next(text, i, cp, &valid);
    const size_t at = i;
    // Advanced before the skips below, so that an invalid byte cannot stall the loop.
    i += len;
    if (!valid) continue;
    if (cp >= 0x80 && cp <= 0x9F) continue;  // C1 control characters
    if (len == 1) {
      // Separators, control characters and characters other systems refuse in names become '_'.
      const auto c = static_cast<unsigned char>(cp);
      const bool bad = c < 0x20 || c == 0x7F || std::strchr("/\\:*?\"<>|", static_cast<char>(c)) != nullptr;
      if (out.size() + 1 > maxBytes) break;
      out += bad ? '_' : static_cast<char>(c);
    } else {
      // Stops at the first character that does not fit whole: with a limit of 5, three 2-byte
      // letters give two letters, 4 bytes.
      if (out.size() + len > maxBytes) break;
      out.append(text.substr(at, len));
    }
  }
  // No hidden files and no names made only of dots or spaces.
  const size_t start = out.find_first_not_of(". ");
  out = start == std::string::npos ? std::string() : out.substr(start);
  while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
  if (out.empty()) return std::string(fallback);
  return out;
}

// An empty function removes the hook.
void Files::SetWriteFaultForTesting(std::function<bool(size_t)> hook) {
  std::lock_guard lock(HookMutex());
  Hook() = std::move(hook);
}

}  // namespace engine
