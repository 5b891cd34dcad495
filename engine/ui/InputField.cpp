/*
 * Keeps an editable UTF-8 string with a caret and a selection anchor, both counted in code points,
 * and turns focus changes, typed text and editing keys into changes of them. Text given by code
 * goes through Set, typed text goes through Insert, which filters each character, and keys edit
 * directly in OnKey. A changed string is first shown through ShowText and then announced by
 * onValueChanged, unless Set was told to stay quiet. An edit begins in ActivateInputField and ends
 * in DeactivateInputField, which raises onEndEdit. PopulateCaret draws from the same two indices.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"

namespace engine {

int InputField::Length() const { return static_cast<int>(Font::Utf8ToUtf32(text_).size()); }

// Rich text is switched off so typed tags stay visible characters and caret indices match what is
// drawn. A password gets one asterisk per code point, not per byte, for the same reason: a
// two-byte letter shows as one asterisk.
void InputField::ShowText() {
  if (Text* t = textComponent.get()) {
    t->supportRichText = false;
    t->SetText(contentType == InputContentType::Password ? std::string(static_cast<size_t>(Length()), '*') : text_);
  }
  if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

// The limit cuts code points before converting back, so a multi-byte character is never split:
// with a limit of 3, "héllo" becomes "hél". The content type is not checked on this path.
void InputField::Set(const std::string& t, bool notify) {
  std::u32string chars = Font::Utf8ToUtf32(t);
  if (characterLimit > 0 && static_cast<int>(chars.size()) > characterLimit) chars.resize(characterLimit);
  const std::string clipped = Font::Utf32ToUtf8(chars);
  // Unchanged text still refreshes the display, as contentType may have changed, but raises no
  // event.
  if (clipped == text_) {
    ShowText();
    return;
  }
  text_ = clipped;
  // Both indices must lie within the new text before the listener runs, since later substr, erase
  // and insert calls use them as they are.
  caret_ = std::min(caret_, Length());
  anchor_ = std::min(anchor_, Length());
  ShowText();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetCaretPosition(int p) { caret_ = anchor_ = std::clamp(p, 0, Length()); }

// The anchor is the end that stays put and the focus is the caret, so the anchor may be the
// larger: (5, 2) selects characters 2 to 4 with the caret at 2.
void InputField::SetSelection(int anchor, int focus) {
  anchor_ = std::clamp(anchor, 0, Length());
  caret_ = std::clamp(focus, 0, Length());
}

std::string InputField::SelectedText() const {
  const auto chars = Font::Utf8ToUtf32(text_);
  const int a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
  return Font::Utf32ToUtf8(chars.substr(a, b - a));
}

void InputField::ActivateInputField() {
  if (!IsInteractable() || !isActiveAndEnabled()) return;
  if (EventSystem::Current()->currentSelectedGameObject() != gameObject())
    EventSystem::Current()->SetSelectedGameObject(gameObject());
  // OnSelect calls this method too, so the test comes after the selection: if selecting has
  // already focused the field, the set-up below is not repeated.
  if (focused_) return;
  focused_ = true;
  textBeforeEdit_ = text_;
  // Focus selects everything, so typing replaces the old text.
  anchor_ = 0;
  caret_ = Length();
}

// The flag is cleared before the event, so a listener that calls back in here returns at once and
// onEndEdit is raised once per edit.
void InputField::DeactivateInputField() {
  if (!focused_) return;
  focused_ = false;
  anchor_ = caret_;
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerDown(PointerEventData& e) { Selectable::OnPointerDown(e); }

void InputField::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  ActivateInputField();
}

void InputField::OnSelect() {
  Selectable::OnSelect();
  ActivateInputField();
}

void InputField::OnDeselect() {
  Selectable::OnDeselect();
  DeactivateInputField();
}

// Ends the edit when the field stops being interactable, or is no longer the selected object,
// without an OnDeselect having done it.
void InputField::LateUpdate() {
  Selectable::LateUpdate();
  if (focused_ && (!IsInteractable() || EventSystem::Current()->currentSelectedGameObject() != gameObject()))
    DeactivateInputField();
}

// Judges one character against the text it would enter at index `at`; number types depend on both.
bool InputField::Accepts(char32_t c, int at, const std::u32string& current) const {
  if (c == U'\n') return multiLine && contentType == InputContentType::Standard;
  if (c < 32 || c == 127) return false;
  switch (contentType) {
    case InputContentType::Standard:
    case InputContentType::Password:
      return true;
    case InputContentType::Alphanumeric:
      return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    case InputContentType::IntegerNumber:
      // No digit may go in front of a leading minus: typing 3 at the start of "-5" would give
      // "3-5".
      if (c >= U'0' && c <= U'9') return !(at == 0 && !current.empty() && current[0] == U'-');
      return c == U'-' && at == 0 && (current.empty() || current[0] != U'-');
    case InputContentType::DecimalNumber:
      if (c >= U'0' && c <= U'9') return !(at == 0 && !current.empty() && current[0] == U'-');
      if (c == U'-') return at == 0 && (current.empty() || current[0] != U'-');
      // Insert turns a comma into a point beforehand, so looking for a point alone is enough to
      // keep to one separator.
      if (c == U'.' || c == U',') return current.find(U'.') == std::u32string::npos;
      return false;
  }
  return false;
}

// Raises no event itself; callers compare the text before and after, so replacing a selection is
// announced once.
void InputField::DeleteSelection() {
  if (anchor_ == caret_) return;
  auto chars = Font::Utf8ToUtf32(text_);
  const int a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
  chars.erase(a, b - a);
  text_ = Font::Utf32ToUtf8(chars);
  caret_ = anchor_ = a;
}

void InputField::Insert(const std::u32string& typed) {
  const std::string before = text_;
  // The selection goes first so the limit and Accepts judge the text without it: with a limit of 5
  // and "hello" selected, typing "a" gives "a".
  DeleteSelection();
  auto chars = Font::Utf8ToUtf32(text_);
  for (char32_t c : typed) {
    if (c == U'.' || c == U',') c = contentType == InputContentType::DecimalNumber ? U'.' : c;
    if (characterLimit > 0 && static_cast<int>(chars.size()) >= characterLimit) break;
    if (!Accepts(c, caret_, chars)) continue;
    chars.insert(chars.begin() + caret_, c);
    ++caret_;
  }
  anchor_ = caret_;
  text_ = Font::Utf32ToUtf8(chars);
  if (text_ != before) Changed();
}

void InputField::Changed() {
  ShowText();
  onValueChanged.Invoke(text_);
}

void InputField::OnTextInput(const std::string& utf8) {
  if (!focused_) ActivateInputField();
  // Activation can be refused, for instance when the field is not interactable, and the typed text
  // is then dropped.
  if (!focused_) return;
  std::u32string chars = Font::Utf8ToUtf32(utf8);
  if (!multiLine) std::erase(chars, U'\n');
  Insert(chars);
}

void InputField::OnKey(UIKey key, bool shift) {
  if (!focused_) return;
  const int len = Length();
  // With shift held the anchor stays behind, so the selection grows or shrinks with the caret.
  auto move = [&](int to) {
    caret_ = std::clamp(to, 0, len);
    if (!shift) anchor_ = caret_;
  };
  switch (key) {
    case UIKey::Backspace:
    case UIKey::Delete: {
      const std::string before = text_;
      if (anchor_ != caret_) {
        DeleteSelection();
      } else {
        // Backspace steps the caret back before erasing, Delete leaves it. At either end of the
        // text nothing is erased, so no event follows.
        auto chars = Font::Utf8ToUtf32(text_);
        if (key == UIKey::Backspace && caret_ > 0)
          chars.erase(--caret_, 1);
        else if (key == UIKey::Delete && caret_ < len)
          chars.erase(caret_, 1);
        text_ = Font::Utf32ToUtf8(chars);
        anchor_ = caret_;
      }
      if (text_ != before) Changed();
      break;
    }
    case UIKey::Left:
      // A plain arrow collapses a selection to its edge instead of moving a step: with 2 to 5
      // selected, Left puts the caret at 2.
      if (!shift && anchor_ != caret_)
        caret_ = anchor_ = std::min(anchor_, caret_);
      else
        move(caret_ - 1);
      break;
    case UIKey::Right:
      if (!shift && anchor_ != caret_)
        caret_ = anchor_ = std::max(anchor_, caret_);
      else
        move(caret_ + 1);
      break;
    case UIKey::Home:
    case UIKey::Up:
      move(0);
      break;
    case UIKey::End:
    case UIKey::Down:
      move(len);
      break;
    case UIKey::SelectAll:
      anchor_ = 0;
      caret_ = len;
      break;
    case UIKey::Return:
      if (multiLine) {
        Insert(U"\n");
        break;
      }
      DeactivateInputField();
      break;
    case UIKey::Escape:
      // Escape gives back the text the edit began with.
      if (text_ != textBeforeEdit_) {
        // The old text is restored before the edit ends, so onEndEdit reports it too.
        text_ = textBeforeEdit_;
        caret_ = anchor_ = std::min(caret_, Length());
        Changed();
      }
      DeactivateInputField();
      break;
    case UIKey::Tab:
      break;
  }
}

void InputField::PopulateCaret(UIDrawContext& ctx, float pixelScale) {
  Text* t = textComponent.get();
  if (!focused_ || !t || !t->isActiveAndEnabled()) return;
  const float lh = t->LineHeight(pixelScale);
  Font* f = t->font ? t->font.get() : Font::Default().get();
  const float ascent = f->Ascent(t->fontSize);
  auto quad = [&](float x0, float y0, float x1, float y1, const Color& c, UIQuadKind kind) {
    UIQuad q;
    const Vector2 p[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    if (!ctx.QuadToScreen(t->transform(), p, q.pos)) return;
    for (int i = 0; i < 4; ++i) {
      q.uv[i] = Vector2::zero;
      q.color[i] = Color(c.r, c.g, c.b, c.a * ctx.alpha);
    }
    q.clipped = ctx.clipped;
    q.clip = ctx.clip;
    q.kind = kind;
    q.canvasOrder = ctx.canvasOrder;
    q.sourceId = gameObject()->GetInstanceID();
    ctx.list->quads.push_back(std::move(q));
  };
  if (anchor_ != caret_) {
    const int a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
    for (int i = a; i < b; ++i) {
      const Vector2 p0 = t->CharacterPosition(i, pixelScale), p1 = t->CharacterPosition(i + 1, pixelScale);
      // Skips a character whose successor starts on another line, or which has no width, as the
      // two positions then span no usable box.
      if (p1.y != p0.y || p1.x <= p0.x) continue;
      quad(p0.x, p0.y - (lh - ascent), p1.x, p0.y + ascent, selectionColor, UIQuadKind::Selection);
    }
  }
  // Blinks twice a second in real time.
  if (static_cast<long long>(ctx.time * 2.0) % 2 == 1) return;
  // Position y is the baseline: with a line height of 20 and an ascent of 15, the bar runs from 5
  // below it to 15 above.
  const Vector2 p = t->CharacterPosition(caret_, pixelScale);
  quad(p.x, p.y - (lh - ascent), p.x + 2.f, p.y + ascent, caretColor, UIQuadKind::Caret);
}

}  // namespace engine
