#pragma once
// One question and its answer choices, as a bank file spells them. A field the file does
// not give is empty (no value), which is not the same as an empty text.
#include <optional>
#include <string>
#include <vector>

namespace trivium {

// One answer choice.
struct Answers {
  std::optional<std::string> Choices;  // the button's text; no value when the element has none
  bool Correct = false;

  bool operator==(const Answers&) const = default;
};

// What our own banks add to a question, each in an element of its own after <Image>:
// <Difficulty> ("easy", "medium" or "hard") and <Explanation> (one line on why the answer
// is right). A reader that knows only the three fields above skips both elements, so a
// bank with them plays exactly as one without. No value when the element is missing.
struct QuestionExtras {
  std::optional<std::string> Difficulty;
  std::optional<std::string> Explanation;

  bool operator==(const QuestionExtras&) const = default;
};

// How hard a question is, from its <Difficulty>; Unrated when it has none the game knows.
enum class QuestionDifficulty { Unrated, Easy, Medium, Hard };

inline QuestionDifficulty DifficultyOf(const QuestionExtras& extras) {
  if (!extras.Difficulty) return QuestionDifficulty::Unrated;
  if (*extras.Difficulty == "easy") return QuestionDifficulty::Easy;
  if (*extras.Difficulty == "medium") return QuestionDifficulty::Medium;
  if (*extras.Difficulty == "hard") return QuestionDifficulty::Hard;
  return QuestionDifficulty::Unrated;
}

// One question.
struct Velmora {
  std::optional<std::string> Question;
  std::vector<Answers> Answer;  // the choices in document order
  // A built-in picture's name or a download link. Two or more characters mean the
  // question has a picture; a missing, empty or one-character text means text-only.
  std::optional<std::string> Image;
  // Kept beside the record's own fields; nothing of the record depends on them.
  QuestionExtras Extras{};  // with its own initializer, so that {question, answers, image} stays a whole record

  bool operator==(const Velmora&) const = default;

  // Swaps field by field (each in place, no temporary question), so that shuffling a large
  // bank costs a few pointer swaps per move even in a debug build.
  friend void swap(Velmora& a, Velmora& b) noexcept {
    a.Question.swap(b.Question);
    a.Answer.swap(b.Answer);
    a.Image.swap(b.Image);
    a.Extras.Difficulty.swap(b.Extras.Difficulty);
    a.Extras.Explanation.swap(b.Extras.Explanation);
  }
};

// True when the question shows a picture: a reference of at least two characters, counted
// as code points, so that one "é" or no-break space (two bytes each) stays text-only.
inline bool HasPicture(const Velmora& question) {
  if (!question.Image) return false;
  int characters = 0;
  for (const char c : *question.Image) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && ++characters == 2) return true;
  }
  return false;
}

}  // namespace trivium
