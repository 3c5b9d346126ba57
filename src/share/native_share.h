#pragma once
// Sends the picture of the answered question, with its answers unmarked, to another app
// through the Android share sheet: an ACTION_SEND intent with the picture and a short
// text, wrapped in a chooser that the running activity starts; then the review panel
// closes. The two variants each have their own kind beside their controller, which differ
// only in the controller they serve.
#include <string>

#include "core/routine.h"
#include "core/scene/component.h"
#include "core/scene/scene.h"
#include "quiz/quiz_controller.h"

namespace trivium {

class NativeShare : public Component {
 public:
  void Reflect(FieldVisitor& v) override;
  void Operations(OperationTable& ops) override;

  // The share button: names the file to send and starts the share routine.
  void ShareQuestion();
  Routine Share();
  // Closes the review panel once the chooser is up.
  void Hide();

  std::string ShareText = "Can you answer this one? I'm playing Trivium, the quiz where every second left scores.";
  std::string subject = "Share with";
  std::string destination;  // the full path of the file to send, set by each press

 protected:
  virtual QuizController* Controller() const = 0;
};

// The share component of one variant: looks up that variant's controller at start-up.
template <class C>
class NativeShareFor : public NativeShare {
 public:
  void Start() override { GameController = ComponentRef<C>(GetScene().template FindAny<C>()); }
  ComponentRef<C> GameController;

 protected:
  QuizController* Controller() const override { return GameController.Get(); }
};

}  // namespace trivium
