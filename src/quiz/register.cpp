#include "quiz/register.h"

#include "quiz/answer_mark.h"
#include "quiz/countdown_tint.h"

namespace trivium {

void RegisterQuizComponents(ComponentRegistry& registry) {
  registry.Register<AnswerMark>();
  registry.Register<CountdownTint>();
}

}  // namespace trivium
