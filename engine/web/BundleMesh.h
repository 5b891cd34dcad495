#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Mesh;

// A mesh as a bundle stores it: "TMSH", format 1, counts, then positions, normals, texture
// coordinates and colours (each optional) and the triangle indices, all little-endian.
std::string EncodeBundleMesh(const Mesh& mesh);
// Null for anything but a whole, consistent mesh (sizes, finite numbers, indices in range).
std::shared_ptr<Mesh> DecodeBundleMesh(std::string_view bytes);

}  // namespace engine
