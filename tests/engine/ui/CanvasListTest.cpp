#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class CanvasListTest : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    Screen::SetResolution(1280, 720);
  }
  static std::vector<std::string> Roots() {
    std::vector<std::string> out;
    for (Canvas* c : Canvas::RootCanvases()) out.push_back(c->gameObject()->name());
    return out;
  }
};

// The drawing order comes from the canvases' own list: only live, active and enabled root canvases,
// by sorting order and then creation order, copies and late activations included.
TEST_F(CanvasListTest, RootCanvasesFollowCreationActivationAndDestruction) {
  Canvas* a = UIFactory::CreateCanvas("a");
  Canvas* b = UIFactory::CreateCanvas("b");
  Canvas* hidden = UIFactory::CreateCanvas("hidden");
  hidden->gameObject()->SetActive(false);
  Canvas* off = UIFactory::CreateCanvas("off");
  off->SetEnabled(false);
  Canvas* nested = UIFactory::CreateCanvas("nested");
  nested->transform()->SetParent(a->transform(), false);
  Canvas* front = UIFactory::CreateCanvas("front");
  front->sortingOrder = -1;
  GameObject* copy = Instantiate(b->gameObject());
  copy->SetName("copy");
  EXPECT_EQ(Roots(), (std::vector<std::string>{"front", "a", "b", "copy"}));

  hidden->gameObject()->SetActive(true);
  off->SetEnabled(true);
  EXPECT_EQ(Roots(), (std::vector<std::string>{"front", "a", "b", "hidden", "off", "copy"}));

  Object::Destroy(b->gameObject());
  Step(1);
  EXPECT_EQ(Roots(), (std::vector<std::string>{"front", "a", "hidden", "off", "copy"}));
  Object::DestroyImmediate(copy);
  Object::DestroyImmediate(front->gameObject());
  Step(1);
  EXPECT_EQ(Roots(), (std::vector<std::string>{"a", "hidden", "off"}));
  // The list holds canvases only, however many other objects the scene has.
  for (int i = 0; i < 100; ++i) GameObject::Create("block");
  EXPECT_EQ(CanvasRegistry::Current().canvases().size(), 4u);
}

}  // namespace
