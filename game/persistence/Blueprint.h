#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/persistence/SaveRecords.h"

namespace game {

class Fade;

// One entry of the blueprints window: its picture and name, and the buttons that place, delete
// and share the file.
class Blueprint : public engine::Behaviour {
  TINKER_COMPONENT(Blueprint)
 public:
  static constexpr const char* kShareText =
      "Hey! Check my crafted mechanism in game Brassmoth Tinker: Junkyard Workshop";

  ObjectSave objectSave;
  std::string path;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> nameText;

  void LoadObject();
  void OnDeleteClicked();
  void OnDeleteConfirmed() { Delete(); }
  void OnShareClicked();
  void SetSprite(std::shared_ptr<engine::Sprite> sprite);
  // The file name of `filePath` without its ".txt".
  void SetName(const std::string& filePath);
  void Delete();

 private:
  Fade* fade();
  engine::Ref<Fade> fade_;
};

}  // namespace game
