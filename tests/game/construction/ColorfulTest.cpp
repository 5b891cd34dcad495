/*
 * Checks how a part's paint component tints materials and remembers the colour to go back to. The
 * first test builds a part from the block template, the second wires the component by hand to a
 * two-slot renderer. In both, a write through SetColor captures the base colour while it is unset,
 * then tints the renderer's own materials. The order of writes and frames is the point, so each
 * expectation holds just at its place.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/construction/Colorful.h"
#include "tests/game/construction/ConstructionFixture.h"

using engine::Color;
using game::Colorful;

namespace {

class Paint : public construction_testing::ConstructionWorld {
 protected:
  // The model sits in a child named "Model"; a template without that child would fail here on the
  // Find result.
  static engine::MeshRenderer* ModelOf(game::MultiBlock* m) {
    return m->transform()->Find("Model")->gameObject()->GetComponent<engine::MeshRenderer>();
  }
};

const Color kTemplate(0.78f, 0.78f, 0.78f, 1.f);
const Color kRed(1, 0, 0, 1);

TEST_F(Paint, PaintBeforeTheFirstFrameKeepsItsColourAndTheTemplateStaysTheBase) {
  game::MultiBlock* part = Part("blocks/block", engine::Vector3::zero);
  Colorful* paint = part->colorful();
  ASSERT_NE(paint, nullptr);
  // Transparent black stands for "no base captured yet"; the first write replaces it with the
  // template's grey before tinting.
  EXPECT_EQ(paint->baseColor, Color(0, 0, 0, 0));
  paint->SetColor(kRed, true);  // offline: only this part changes
  EXPECT_EQ(paint->baseColor, kTemplate);
  Step();
  EXPECT_EQ(paint->color(), kRed) << "the first frame reads the tinted material";
  EXPECT_EQ(paint->baseColor, kTemplate);
  EXPECT_EQ(ModelOf(part)->materials()[0]->color(), kRed);

  game::MultiBlock* other = Part("blocks/block", engine::Vector3(2, 0, 0));
  Step();
  EXPECT_EQ(other->colorful()->color(), kTemplate) << "painting one part tints no other";
  EXPECT_EQ(other->colorful()->baseColor, kTemplate);

  paint->SetColor(paint->baseColor, true);
  EXPECT_EQ(ModelOf(part)->materials()[0]->color(), kTemplate);
}

TEST_F(Paint, EveryListedSlotIsTintedAndOnlyEntryZeroGivesTheBase) {
  auto* go = engine::GameObject::Create("two slots");
  auto* renderer = go->AddComponent<engine::MeshRenderer>();
  auto black = std::make_shared<engine::Material>();
  black->SetColor(Color(0, 0, 0, 0));
  auto blue = std::make_shared<engine::Material>();
  blue->SetColor(Color(0, 0, 1, 1));
  renderer->SetSharedMaterials({black, blue});
  auto* paint = go->AddComponent<Colorful>();
  // Each entry pairs a renderer with a material slot; entry zero, here the black slot, is the one
  // the base is read from.
  paint->colorfulRenderers = {{renderer, 0}, {renderer, 1}};
  Step();
  EXPECT_EQ(paint->baseColor, Color(0, 0, 0, 0)) << "transparent black leaves the base unset";
  paint->SetColor(kRed, false);
  EXPECT_EQ(renderer->materials()[0]->color(), kRed);
  EXPECT_EQ(renderer->materials()[1]->color(), kRed);
  EXPECT_EQ(black->color(), Color(0, 0, 0, 0)) << "shared materials are never written";
  EXPECT_EQ(paint->baseColor, Color(0, 0, 0, 0)) << "captured again at the next write: still unset";
  // The base is still unset, so this write first reads slot 0, which the previous write left red,
  // and then tints it green.
  paint->SetColor(Color(0, 1, 0, 1), false);
  EXPECT_EQ(paint->baseColor, kRed) << "the capture repeats at every write while unset";
}

}  // namespace
