/*
 * Builds UI objects in code and returns them with their parts wired up. CreateElement makes the
 * bare rect, CreateImage and CreateText put a graphic on it, and the larger controls combine these
 * and then fill in the references their components need. Sizes passed to a part are often only a
 * start, since Stretch or explicit anchors replace them afterwards. The anchors decide what a size
 * delta means: with both at one point it is the size itself, with them apart it is added to the
 * span between them.
 */
#include "engine/ui/UIFactory.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/Mask.h"

namespace engine {

Canvas* UIFactory::CreateCanvas(const std::string& name, int sortingOrder, Vector2 referenceResolution) {
  GameObject* go = GameObject::Create(name);
  EnsureRect(go);
  auto* c = go->AddComponent<Canvas>();
  c->sortingOrder = sortingOrder;
  c->scaleMode = ScaleMode::ScaleWithScreenSize;
  c->referenceResolution = referenceResolution;
  c->matchWidthOrHeight = 0.5f;
  c->UpdateRootRect();
  go->AddComponent<GraphicRaycaster>();
  return c;
}

RectTransform* UIFactory::CreateElement(const std::string& name, Transform* parent, Vector2 size) {
  GameObject* go = GameObject::Create(name);
  RectTransform* rt = EnsureRect(go);
  // Without a parent the element stays a root and keeps its own layer; a child takes its parent's
  // layer once, at creation.
  if (parent) {
    go->transform()->SetParent(parent, false);
    go->SetLayer(parent->gameObject()->layer());
  }
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(Vector2::zero);
  return rt;
}

void UIFactory::Stretch(RectTransform* rt, float inset) {
  rt->SetAnchorMin(Vector2::zero);
  rt->SetAnchorMax(Vector2::one);
  // With the anchors on the parent's corners the delta is relative to the parent: an inset of 8 in
  // a 200x40 parent leaves 184x24.
  rt->SetSizeDelta(Vector2(-2.f * inset, -2.f * inset));
  rt->SetAnchoredPosition(Vector2::zero);
}

Image* UIFactory::CreateImage(const std::string& name, Transform* parent, const Color& color, Vector2 size,
                              std::shared_ptr<Sprite> sprite) {
  RectTransform* rt = CreateElement(name, parent, size);
  auto* img = rt->gameObject()->AddComponent<Image>();
  img->SetColor(color);
  img->sprite = std::move(sprite);
  // A sprite with a border is sliced, so its corners keep their shape when the image is stretched.
  if (img->sprite && img->sprite->hasBorder()) img->type = ImageType::Sliced;
  return img;
}

Text* UIFactory::CreateText(const std::string& name, Transform* parent, const std::string& text, int fontSize,
                            Vector2 size, TextAnchor alignment, const Color& color) {
  RectTransform* rt = CreateElement(name, parent, size);
  auto* t = rt->gameObject()->AddComponent<Text>();
  t->SetText(text);
  t->fontSize = fontSize;
  t->alignment = alignment;
  t->SetColor(color);
  // Labels take no raycasts, so they do not cover the control behind them.
  t->raycastTarget = false;
  return t;
}

Button* UIFactory::CreateButton(const std::string& name, Transform* parent, const std::string& label, Vector2 size,
                                const Color& color) {
  Image* img = CreateImage(name, parent, color, size, Sprite::RoundedBox(10));
  auto* b = img->gameObject()->AddComponent<Button>();
  b->targetGraphic = img;
  Text* t = CreateText("Text", img->transform(), label, 22, size);
  // Replaces the fixed size given above, so the label follows later changes to the button's size.
  Stretch(t->rectTransform());
  return b;
}

Toggle* UIFactory::CreateToggle(const std::string& name, Transform* parent, const std::string& label, Vector2 size) {
  RectTransform* rt = CreateElement(name, parent, size);
  auto* toggle = rt->gameObject()->AddComponent<Toggle>();
  Image* box = CreateImage("Background", rt->transform(), Color(0.95f, 0.95f, 0.95f, 1.f), {size.y, size.y},
                           Sprite::RoundedBox(6));
  // Pins the box to the middle of the left edge, so it stays there when the toggle gets wider.
  box->rectTransform()->SetAnchorMin({0.f, 0.5f});
  box->rectTransform()->SetAnchorMax({0.f, 0.5f});
  // With a centred pivot, half the height brings the box's left side onto the toggle's edge: 15
  // for a height of 30.
  box->rectTransform()->SetAnchoredPosition({size.y * 0.5f, 0.f});
  Image* check = CreateImage("Checkmark", box->transform(), Color(0.2f, 0.55f, 0.25f, 1.f),
                             {size.y * 0.6f, size.y * 0.6f}, Sprite::RoundedBox(4));
  check->raycastTarget = false;
  toggle->targetGraphic = box;
  // The part that Toggle shows and hides; the box behind it stays visible in both states.
  toggle->graphic = check;
  Text* t =
      CreateText("Label", rt->transform(), label, 20, size, TextAnchor::MiddleLeft, Color(0.95f, 0.95f, 0.95f, 1.f));
  Stretch(t->rectTransform());
  // Leaves room for the square box and a gap of 8, so at height 30 the label starts at 38. It has
  // to follow Stretch, which would reset it.
  t->rectTransform()->SetOffsetMin({size.y + 8.f, 0.f});
  return toggle;
}

Slider* UIFactory::CreateSlider(const std::string& name, Transform* parent, Vector2 size) {
  RectTransform* rt = CreateElement(name, parent, size);
  auto* slider = rt->gameObject()->AddComponent<Slider>();
  Image* bg = CreateImage("Background", rt->transform(), Color(0.8f, 0.8f, 0.82f, 1.f), size, Sprite::RoundedBox(6));
  Stretch(bg->rectTransform());
  // Keeps the full width but takes half the height off: a slider 20 high gets a bar of 10.
  bg->rectTransform()->SetSizeDelta({0.f, -size.y * 0.5f});
  RectTransform* fillArea = CreateElement("Fill Area", rt->transform());
  Stretch(fillArea);
  Image* fill =
      CreateImage("Fill", fillArea->transform(), Color(0.3f, 0.6f, 0.95f, 1.f), {0.f, 0.f}, Sprite::RoundedBox(6));
  // The middle half of the height lines up with the bar. UpdateVisuals sets the x anchors from the
  // value but leaves these y anchors alone.
  fill->rectTransform()->SetAnchorMin({0.f, 0.25f});
  fill->rectTransform()->SetAnchorMax({0.f, 0.75f});
  // No extra size, so the fill is exactly as wide as its anchors span and vanishes at the minimum.
  fill->rectTransform()->SetSizeDelta({0.f, 0.f});
  fill->raycastTarget = false;
  RectTransform* handleArea = CreateElement("Handle Slide Area", rt->transform());
  // UpdateDrag measures this area. It spans the full width, so the handle's centre can reach both
  // ends and half of it hangs over there.
  Stretch(handleArea);
  Image* handle = CreateImage("Handle", handleArea->transform(), Color::white, {size.y, 0.f}, Sprite::Circle(64));
  handle->rectTransform()->SetAnchorMin({0.f, 0.f});
  handle->rectTransform()->SetAnchorMax({0.f, 1.f});
  // As wide as the slider is high and stretched to full height, so the handle is square and its
  // circle stays round.
  handle->rectTransform()->SetSizeDelta({size.y, 0.f});
  slider->fillRect = fill->rectTransform();
  slider->handleRect = handle->rectTransform();
  slider->targetGraphic = handle;
  // The references are plain fields that redraw nothing when set, so this call moves the fill and
  // handle to the starting value.
  slider->UpdateVisuals();
  return slider;
}

InputField* UIFactory::CreateInputField(const std::string& name, Transform* parent, const std::string& placeholderText,
                                        Vector2 size) {
  Image* bg = CreateImage(name, parent, Color::white, size, Sprite::RoundedBox(6));
  auto* field = bg->gameObject()->AddComponent<InputField>();
  field->targetGraphic = bg;
  Text* ph = CreateText("Placeholder", bg->transform(), placeholderText, 20, size, TextAnchor::MiddleLeft,
                        Color(0.5f, 0.5f, 0.5f, 0.8f));
  // The same inset as the typed text below, so both start at the same place.
  Stretch(ph->rectTransform(), 8.f);
  Text* t = CreateText("Text", bg->transform(), "", 20, size, TextAnchor::MiddleLeft);
  Stretch(t->rectTransform(), 8.f);
  // Typed text runs on in one line and is not wrapped at the field's width.
  t->horizontalOverflow = HorizontalWrapMode::Overflow;
  field->textComponent = t;
  field->placeholder = ph;
  return field;
}

ScrollRect* UIFactory::CreateScrollView(const std::string& name, Transform* parent, Vector2 size) {
  Image* bg = CreateImage(name, parent, Color(1.f, 1.f, 1.f, 0.4f), size);
  auto* scroll = bg->gameObject()->AddComponent<ScrollRect>();
  Image* view = CreateImage("Viewport", bg->transform(), Color::white, size);
  Stretch(view->rectTransform());
  // The white image is there for the mask to use and is not meant to be seen itself.
  view->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
  // The zero width is relative to the anchors set below, so the content is as wide as the
  // viewport. Its height starts at twice the view: 600 for 300.
  RectTransform* content = CreateElement("Content", view->transform(), {0.f, size.y * 2.f});
  content->SetAnchorMin({0.f, 1.f});
  content->SetAnchorMax({1.f, 1.f});
  // With the pivot at the top, content that gets taller grows downward and its first row stays in
  // place.
  content->SetPivot({0.f, 1.f});
  // Measured from the anchors and the pivot, so it comes after both and puts the content's top at
  // the top of the viewport.
  content->SetAnchoredPosition(Vector2::zero);
  scroll->content = content;
  scroll->viewport = view->rectTransform();
  return scroll;
}

// A null control gives null, so a lookup result can be passed in unchecked.
Text* UIFactory::LabelOf(Component* control) { return control ? control->GetComponentInChildren<Text>(true) : nullptr; }

}  // namespace engine
