#pragma once
// The random game's category wheel: one segment per category record, with its tile and its
// name, drawn once; the wheel's element turns it. It is drawn ahead, over the home page's
// frames: the tiles decoded on a lane of the job system, the names, then bands of rows
// on the job system, so the category screen opens with the wheel made; a
// screen opened before that finishes the rest in its first frame, to the same pixels.
//
// When the roulette starts, the wheel plans its spin to ease to rest on the category the
// roulette will pick, in the frame the pick is shown: the roulette's draws come from the
// game's random source, and a copy of that source tells the wheel what they will be. At
// rest it points at the category the page names.
#include <memory>
#include <string>
#include <vector>

#include "core/routine.h"
#include "core/scene/component.h"
#include "core/types.h"

namespace trivium {

class Demo2Controller;
class JobLane;
class Picture;
struct Sprite;

class CategoryWheel final : public ComponentKind<"CategoryWheel"> {
 public:
  CategoryWheel();
  ~CategoryWheel() override;
  void Reflect(FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  Color SegmentColor{0.263f, 0.220f, 0.792f, 1};  // #4338CA
  Color AltColor{0.192f, 0.180f, 0.506f, 1};      // #312E81
  Color OddColor{0.357f, 0.129f, 0.714f, 1};      // #5B21B6, for an odd count's last segment
  int WholeTurns = 3;                             // full turns before it eases onto the pick
  float NameFontSize = 30;
  // More segments than this leave no room for names along them: the wheel shows the tiles
  // alone, and the caption under it names the segment under the pointer, as always.
  int MostNamedSegments = 8;

  float Angle() const { return angle_; }
  bool Spinning() const { return spinning_; }
  // The record whose segment is under the pointer.
  int SegmentAtPointer() const;
  // Spins whose pick the wheel did not foresee (it then turns to the pick when it is shown).
  int Unforeseen() const { return unforeseen_; }
  // Whether the wheel's picture is made (ahead, or by the screen's first frame).
  bool Composed() const { return sprite_ != nullptr; }
  // How the drawing ahead went: bands of rows made ahead, and rows the first frame made.
  int RowsMadeAhead() const { return rowsAhead_; }
  int RowsMadeAtStart() const { return rowsAtStart_; }

 private:
  struct Drawing;
  // The steps of the drawing, each of which may run ahead or in the screen's first frame.
  bool BeginDrawing();
  void ReadTile(std::size_t k);
  void DrawNames();
  void Compose();
  Routine ComposeAhead();
  void BeginSpin();
  void Land();
  void PointAtNamedRecord();
  void SetAngle(float degrees);
  int Count() const;

  ComponentRef<Demo2Controller> controller_;
  Picture* picture_ = nullptr;
  std::shared_ptr<Sprite> sprite_;
  std::shared_ptr<Drawing> drawing_;  // while the wheel is drawn ahead
  std::unique_ptr<JobLane> tiles_;    // where the tiles are decoded ahead
  int rowsAhead_ = 0, rowsAtStart_ = 0;
  bool spinning_ = false;
  float angle_ = 0;
  float from_ = 0, to_ = 0;     // the planned spin, in degrees
  double start_ = 0, end_ = 0;  // scaled times of its start and of the pick
  int foreseen_ = -1;
  int unforeseen_ = 0;
  std::string named_;  // the name the wheel last turned to
};

}  // namespace trivium
