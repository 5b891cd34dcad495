#pragma once

#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// Password takes any one-line text and shows one asterisk per character.
enum class InputContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Password };

// A one-line or multi-line text box. Focus comes from a press on it (or ActivateInputField);
// typed text and editing keys arrive through the event system while it is selected.
class InputField final : public Selectable, public IPointerClickHandler, public ITextInputHandler {
  TINKER_COMPONENT(InputField)
 public:
  UIEvent<const std::string&> onValueChanged;
  UIEvent<const std::string&> onEndEdit;
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  InputContentType contentType = InputContentType::Standard;
  // 0 means no limit; counted in characters, not bytes.
  int characterLimit = 0;
  bool multiLine = false;
  Color caretColor{0.2f, 0.2f, 0.2f, 1.f};
  Color selectionColor{0.66f, 0.8f, 1.f, 0.75f};

  const std::string& text() const { return text_; }
  void SetText(const std::string& t) { Set(t, true); }
  void SetTextWithoutNotify(const std::string& t) { Set(t, false); }

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  // In characters.
  int caretPosition() const { return caret_; }
  void SetCaretPosition(int p);
  int selectionAnchorPosition() const { return anchor_; }
  int selectionFocusPosition() const { return caret_; }
  void SetSelection(int anchor, int focus);
  std::string SelectedText() const;

  void OnPointerClick(PointerEventData& e) override;
  void OnPointerDown(PointerEventData& e) override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnTextInput(const std::string& utf8) override;
  void OnKey(UIKey key, bool shift) override;
  void LateUpdate() override;

  // Caret and selection quads in the text's space, for the drawing pass.
  void PopulateCaret(UIDrawContext& ctx, float pixelScale);

 private:
  void Set(const std::string& t, bool notify);
  void Insert(const std::u32string& chars);
  bool Accepts(char32_t c, int at, const std::u32string& current) const;
  void DeleteSelection();
  void Changed();
  void ShowText();
  int Length() const;

  std::string text_;
  std::string textBeforeEdit_;
  bool focused_ = false;
  int caret_ = 0, anchor_ = 0;
};

}  // namespace engine
