#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Texture;

// The shaders the game uses. Gradient blends "_DarkColor" (bottom) into "_Color" (top).
enum class ShaderKind { Lit, Unlit, Transparent, Emissive, Gradient };

const char* ShaderName(ShaderKind kind);
// "Standard"/"Lit" -> Lit, "Unlit", "Transparent", "Emissive", "Gradient"; Lit for anything else.
ShaderKind ShaderFromName(std::string_view name);

// Named shader properties. "_BaseColor" is the same colour as "_Color"; "_MainTex" (and "_Texture",
// read when "_MainTex" is unset) carries an offset and a scale.
class Material : public Object {
 public:
  explicit Material(ShaderKind shader = ShaderKind::Lit);
  Material(const Material& other) = default;
  // A copy, named like the original with " (Instance)".
  static std::shared_ptr<Material> Instantiate(const Material& source);

  ShaderKind shader() const { return shader_; }
  void SetShader(ShaderKind s) { shader_ = s; }

  Color color() const { return GetColor("_Color"); }
  void SetColor(const Color& c) { SetColor("_Color", c); }
  Color GetColor(std::string_view name) const;
  void SetColor(std::string_view name, const Color& c);
  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float v);
  int GetInt(std::string_view name) const { return int(GetFloat(name)); }
  void SetInt(std::string_view name, int v) { SetFloat(name, float(v)); }
  std::shared_ptr<Texture> GetTexture(std::string_view name) const;
  void SetTexture(std::string_view name, std::shared_ptr<Texture> t);
  Vector2 GetTextureOffset(std::string_view name) const;
  void SetTextureOffset(std::string_view name, Vector2 v);
  Vector2 GetTextureScale(std::string_view name) const;
  void SetTextureScale(std::string_view name, Vector2 v);
  bool HasProperty(std::string_view name) const;

  std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
  Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
  void SetMainTextureOffset(Vector2 v) { SetTextureOffset("_MainTex", v); }
  Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
  void SetMainTextureScale(Vector2 v) { SetTextureScale("_MainTex", v); }

  bool enableInstancing = true;
  int renderQueue = 2000;
  // Bumped on every change, so batches can tell materials with equal settings apart cheaply.
  unsigned version() const { return version_; }
  // Every setting equal (shader, colours, numbers, textures and their placement): the two draw alike.
  bool SameLook(const Material& other) const {
    return shader_ == other.shader_ && colors_ == other.colors_ && floats_ == other.floats_ &&
           textures_ == other.textures_ && st_ == other.st_ && renderQueue == other.renderQueue;
  }

 private:
  static std::string Canonical(std::string_view name);
  // A texture's scale and offset, unscaled and unmoved until set.
  Vector4 TextureST(std::string_view name) const;
  Vector4& TextureSTForChange(std::string_view name);
  ShaderKind shader_;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
  std::map<std::string, Vector4, std::less<>> st_;  // scale xy, offset zw
  unsigned version_ = 0;
};

}  // namespace engine
