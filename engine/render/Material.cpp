/*
 * Stores a material's settings in maps keyed by property name, with colours, numbers, textures and
 * texture placement kept apart. Alias names are folded into one key for colours, textures and
 * placement, so a value set under one name is found under the other. The property setters raise
 * the version, which lets users of the material notice a change without comparing its contents.
 */
#include "engine/render/Material.h"

#include "engine/render/Texture.h"

namespace engine {

const char* ShaderName(ShaderKind kind) {
  switch (kind) {
    case ShaderKind::Lit:
      return "Lit";
    case ShaderKind::Unlit:
      return "Unlit";
    case ShaderKind::Transparent:
      return "Transparent";
    case ShaderKind::Emissive:
      return "Emissive";
    case ShaderKind::Gradient:
      return "Gradient";
  }
  return "Lit";
}

ShaderKind ShaderFromName(std::string_view name) {
  // Lit is left out of the search because it is also the fallback: "Lit", "Standard" and unknown
  // names all end there.
  for (auto k : {ShaderKind::Unlit, ShaderKind::Transparent, ShaderKind::Emissive, ShaderKind::Gradient})
    if (name == ShaderName(k)) return k;
  return ShaderKind::Lit;
}

Material::Material(ShaderKind shader) : shader_(shader) {
  // Set from the start, because a missing colour reads as transparent black.
  colors_["_Color"] = Color::white;
  SetName(ShaderName(shader));
  if (shader == ShaderKind::Transparent) renderQueue = 3000;
}

std::shared_ptr<Material> Material::Instantiate(const Material& source) {
  // The copy has its own property maps but points at the same textures, and it starts from the
  // source's version number.
  auto m = std::make_shared<Material>(source);
  m->SetName(source.name() + " (Instance)");
  return m;
}

std::string Material::Canonical(std::string_view name) {
  if (name == "_BaseColor") return "_Color";
  if (name == "_BaseMap") return "_MainTex";
  return std::string(name);
}

Color Material::GetColor(std::string_view name) const {
  auto it = colors_.find(Canonical(name));
  // An unset colour looks the same as one set to all zeros; HasProperty tells them apart.
  return it == colors_.end() ? Color(0, 0, 0, 0) : it->second;
}

void Material::SetColor(std::string_view name, const Color& c) {
  colors_[Canonical(name)] = c;
  ++version_;
}

float Material::GetFloat(std::string_view name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.f : it->second;
}

void Material::SetFloat(std::string_view name, float v) {
  floats_[std::string(name)] = v;
  ++version_;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
  auto it = textures_.find(Canonical(name));
  return it == textures_.end() ? nullptr : it->second;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> t) {
  textures_[Canonical(name)] = std::move(t);
  ++version_;
}

Vector4 Material::TextureST(std::string_view name) const {
  auto it = st_.find(Canonical(name));
  return it == st_.end() ? Vector4(1, 1, 0, 0) : it->second;
}

// The version is raised here, before the caller writes, so the reference is meant for immediate
// use. A first change starts from scale 1, 1 and offset 0, 0, so setting just the offset leaves
// the scale at 1.
Vector4& Material::TextureSTForChange(std::string_view name) {
  ++version_;
  return st_.try_emplace(Canonical(name), Vector4(1, 1, 0, 0)).first->second;
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
  const Vector4 st = TextureST(name);
  return Vector2(st.z, st.w);
}

void Material::SetTextureOffset(std::string_view name, Vector2 v) {
  Vector4& st = TextureSTForChange(name);
  st.z = v.x;
  st.w = v.y;
}

Vector2 Material::GetTextureScale(std::string_view name) const {
  const Vector4 st = TextureST(name);
  return Vector2(st.x, st.y);
}

void Material::SetTextureScale(std::string_view name, Vector2 v) {
  Vector4& st = TextureSTForChange(name);
  st.x = v.x;
  st.y = v.y;
}

bool Material::HasProperty(std::string_view name) const {
  const std::string n = Canonical(name);
  return colors_.count(n) || floats_.count(n) || textures_.count(n) || st_.count(n);
}

}  // namespace engine
