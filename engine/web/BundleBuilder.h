#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/web/AssetBundle.h"
#include "engine/web/BundleHash.h"

namespace engine {

class Mesh;

// Builds a content bundle file and the text manifest beside it ("NAME.manifest"). The manifest's
// sixth line carries the bundle's hash after its first ":", which is what a client reads to learn
// the current version; the lines around it (checksum, size, SHA-256, assets) are for people.
class BundleBuilder {
 public:
  struct Result {
    bool ok = false;
    std::string error;
    Hash128 hash;
    uint32_t crc = 0;
    uint64_t size = 0;
    std::string sha256;
    std::string manifest;  // its text
  };

  // PNG or JPEG bytes.
  void AddTexture(const std::string& name, std::vector<uint8_t> imageBytes);
  void AddMesh(const std::string& name, const Mesh& mesh);
  // A template the game registers in code, with the name of this bundle's mesh it shows (or none).
  void AddTemplate(const std::string& name, const std::string& templatePath, const std::string& meshName = "");
  // 16-bit PCM WAV bytes.
  void AddClip(const std::string& name, std::vector<uint8_t> wavBytes);

  // The archive's bytes; the same assets always give the same bytes.
  std::string BuildBytes(std::string* error = nullptr) const;
  // Writes `bundlePath` and `bundlePath` + ".manifest", each atomically.
  Result Build(const std::string& bundlePath) const;
  static std::string ManifestText(const std::string& bundleBytes, const std::vector<std::string>& assetLines);

 private:
  struct Asset {
    std::string name;
    BundleAssetKind kind;
    std::string bytes;
  };
  std::vector<Asset> assets_;
};

}  // namespace engine
