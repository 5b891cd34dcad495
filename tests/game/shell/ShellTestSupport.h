#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/ui/UIFactory.h"
#include "game/shell/Fade.h"
#include "game/shell/ShellLinks.h"
#include "tests/support/TestWorld.h"

namespace shell_test {

class ShellTest : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    game::ShellLinks::Reset();
    engine::Screen::SetResolution(1280, 720);
    canvas = engine::UIFactory::CreateCanvas("Canvas");
    canvas->scaleMode = engine::ScaleMode::ConstantPixelSize;
  }
  void TearDown() override {
    game::ShellLinks::Reset();
    TestWorld::TearDown();
  }
  // A panel with a group and a fade, configured before its first frame.
  game::Fade* MakePanel(const std::string& name, engine::Transform* parent = nullptr) {
    engine::Image* img = engine::UIFactory::CreateImage(name, parent ? parent : canvas->transform(), engine::Color::white,
                                                        {300.f, 200.f});
    img->gameObject()->AddComponent<engine::CanvasGroup>();
    return img->gameObject()->AddComponent<game::Fade>();
  }
  float Alpha(game::Fade* f) { return f->GetComponent<engine::CanvasGroup>()->alpha(); }
  engine::Canvas* canvas = nullptr;
};

}  // namespace shell_test
