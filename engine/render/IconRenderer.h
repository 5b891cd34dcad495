#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class GameObject;
class MeshRenderer;

// Draws an object's meshes into a small picture on the CPU: flat-lit faces of each renderer's
// colour, seen along a camera's view and fitted to the square, on a transparent ground. It needs
// no GL context, so icons look the same in a window, offscreen and headless.
class IconRenderer {
 public:
  struct View {
    int size = 64;
    // The camera's turn: it looks along rotation * forward.
    Quaternion rotation = Quaternion::Euler(30.f, 30.f, 0.f);
    // The renderer's colour; a caller may paint some renderers differently.
    std::function<Color(const MeshRenderer&)> colourOf;
  };

  // Every mesh under `root`, active or not. Null when nothing under it has a mesh.
  static std::shared_ptr<Texture2D> Render(const GameObject& root, const View& view);
  // The template built for the picture and thrown away again; null when it is unknown.
  static std::shared_ptr<Texture2D> RenderTemplate(const std::string& path, const View& view);
};

}  // namespace engine
