/*
 * Collects assets in memory, packs them with a JSON index into a zip archive and writes that
 * beside a text manifest. The Add methods append encoded bytes; BuildBytes turns the collected
 * list into an archive without changing it, and Build calls it, derives the manifest and writes
 * both files.
 */
#include "engine/web/BundleBuilder.h"

#include <zip.h>

#include <nlohmann/json.hpp>

#include "engine/platform/Files.h"
#include "engine/web/BundleMesh.h"

namespace engine {

namespace {

// A fixed time stamp keeps rebuilt bundles byte for byte the same, so their hash only moves with
// their content.
constexpr time_t kEntryTime = 315964800;  // 1980-01-06

}  // namespace

void BundleBuilder::AddTexture(const std::string& name, std::vector<uint8_t> imageBytes) {
  assets_.push_back({name, BundleAssetKind::Texture, std::string(imageBytes.begin(), imageBytes.end())});
}

// Encodes at once, so later changes to the mesh do not reach the bundle.
void BundleBuilder::AddMesh(const std::string& name, const Mesh& mesh) {
  assets_.push_back({name, BundleAssetKind::Mesh, EncodeBundleMesh(mesh)});
}

void BundleBuilder::AddTemplate(const std::string& name, const std::string& templatePath, const std::string& meshName) {
  nlohmann::json j;
  j["template"] = templatePath;
  if (!meshName.empty()) j["mesh"] = meshName;
  assets_.push_back({name, BundleAssetKind::Template, j.dump()});
}

void BundleBuilder::AddClip(const std::string& name, std::vector<uint8_t> wavBytes) {
  assets_.push_back({name, BundleAssetKind::Clip, std::string(wavBytes.begin(), wavBytes.end())});
}

std::string BundleBuilder::BuildBytes(std::string* error) const {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return std::string();
  };
  nlohmann::json index;
  index["assets"] = nlohmann::json::array();
  // Holds pointers to the assets' bytes and to `indexText`. libzip does not copy them and reads
  // them when the archive is closed, so they must stay put until zip_close returns.
  std::vector<std::pair<std::string, const std::string*>> entries;
  for (size_t i = 0; i < assets_.size(); ++i) {
    // Entry names are made here, not taken from asset names.
    const std::string entry = "assets/" + std::to_string(i);
    index["assets"].push_back(
        {{"name", assets_[i].name}, {"kind", BundleAssetKindName(assets_[i].kind)}, {"entry", entry}});
    entries.emplace_back(entry, &assets_[i].bytes);
  }
  const std::string indexText = index.dump(1);
  entries.insert(entries.begin(), {"index.json", &indexText});

  zip_error_t zerr;
  zip_error_init(&zerr);
  zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &zerr);
  if (!out) return fail("Cannot make an archive");
  // Closing or discarding the archive drops its own hold on `out`. This extra reference keeps the
  // buffer alive so that the finished bytes can be read back.
  zip_source_keep(out);
  zip_t* za = zip_open_from_source(out, ZIP_TRUNCATE, &zerr);
  if (!za) {
    zip_source_free(out);
    zip_error_fini(&zerr);
    return fail("Cannot make an archive");
  }
  zip_error_fini(&zerr);
  for (auto& [entry, bytes] : entries) {
    zip_source_t* s = zip_source_buffer(za, bytes->data(), bytes->size(), 0);
    const zip_int64_t at = s ? zip_file_add(za, entry.c_str(), s, ZIP_FL_ENC_UTF_8) : -1;
    if (at < 0) {
      // Only a failed add leaves `s` to be freed here; after a successful one the archive owns it.
      if (s) zip_source_free(s);
      zip_discard(za);
      zip_source_free(out);
      return fail("Cannot add " + entry + " to the archive");
    }
    zip_file_set_mtime(za, zip_uint64_t(at), kEntryTime, 0);
  }
  // The archive is written here, not while entries are added. A failed close leaves it open, so it
  // must be discarded.
  if (zip_close(za) != 0) {
    zip_discard(za);
    zip_source_free(out);
    return fail("Cannot write the archive");
  }
  std::string bytes;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_source_stat(out, &st) == 0 && zip_source_open(out) == 0) {
    bytes.resize(size_t(st.size));
    const zip_int64_t got = bytes.empty() ? 0 : zip_source_read(out, bytes.data(), bytes.size());
    zip_source_close(out);
    // A short read counts as a failure, shown by an empty string; a finished archive is never
    // empty because it holds at least the index.
    if (got < 0 || uint64_t(got) != st.size) bytes.clear();
  }
  zip_source_free(out);
  if (bytes.empty()) return fail("Cannot read the archive back");
  return bytes;
}

std::string BundleBuilder::ManifestText(const std::string& bundleBytes, const std::vector<std::string>& assetLines) {
  std::string m;
  m += "TinkerBundleManifest: 1\n";
  m += "Crc32: " + std::to_string(Crc32(bundleBytes)) + "\n";
  m += "Size: " + std::to_string(bundleBytes.size()) + "\n";
  m += "Sha256: " + Sha256Hex(bundleBytes) + "\n";
  m += "Hashes:\n";
  // BundleCache::ManifestHash skips five line breaks to find this line, so a line added above it
  // would break reading the version.
  m += "  BundleHash: " + Hash128::OfBundle(bundleBytes).ToString() + "\n";
  m += "Assets: " + std::to_string(assetLines.size()) + "\n";
  for (auto& line : assetLines) m += "- " + line + "\n";
  return m;
}

BundleBuilder::Result BundleBuilder::Build(const std::string& bundlePath) const {
  Result r;
  const std::string bytes = BuildBytes(&r.error);
  if (bytes.empty()) return r;
  std::vector<std::string> lines;
  for (auto& a : assets_) lines.push_back(std::string(BundleAssetKindName(a.kind)) + " " + a.name);
  r.manifest = ManifestText(bytes, lines);
  // The bundle goes first, so a failed write never leaves a new manifest announcing a bundle that
  // is not there. If the manifest fails, the new bundle stays on disk.
  if (auto w = Files::WriteAtomic(bundlePath, bytes); !w) {
    r.error = w.error;
    return r;
  }
  if (auto w = Files::WriteAtomic(bundlePath + ".manifest", r.manifest); !w) {
    r.error = w.error;
    return r;
  }
  r.ok = true;
  r.hash = Hash128::OfBundle(bytes);
  r.crc = Crc32(bytes);
  r.size = bytes.size();
  r.sha256 = Sha256Hex(bytes);
  return r;
}

}  // namespace engine
