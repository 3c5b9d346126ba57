#pragma once
// "Question n / N" on the category-list game's screen: how far the game has gone through the
// category's questions. (The random game plays until the lives run out; it has no such count.)
#include "core/scene/component.h"

namespace trivium {

class Demo1Controller;
class Label;

class QuestionCounter final : public ComponentKind<"QuestionCounter"> {
 public:
  void Reflect(FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  std::string Prefix = "Question ";
  std::string Separator = " / ";

 private:
  ComponentRef<Demo1Controller> controller_;
  Label* label_ = nullptr;
};

}  // namespace trivium
