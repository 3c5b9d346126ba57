#pragma once
// What the game adds (feedback, badges, the wheel, notices, pages of its own) stands beside
// the game's own views and never over one that is on screen. CoverCheck looks at every
// frame the simulation host draws and records each time an added element lies over a shown
// view of the game and draws above it; CONTRIBUTING.md states the rule it holds.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/scene/scene.h"
#include "core/types.h"
#include "support/sim/sim_host.h"

namespace trivium::cover {

// The game's own views in a scene: every element its controller and its category records
// name (read through their Reflect, as the scene loader binds them), what the controller
// finds among them at start-up (the answer buttons, their labels, the toggles' labels, the
// category buttons), and the elements of the decorative components that the game's design
// places on its menus (RandomText, UIAnimator, CategoryCanvasSetter).
std::set<const Element*> GameViewsOf(const Scene& scene);

// One time an addition was found over a view.
struct Cover {
  std::string view;      // path of the game's view, and what of it is covered ("Label")
  std::string addition;  // path of what lies over it, and what it draws
  std::string screen;    // the screens and panels up at the time
  std::uint64_t frame = 0;
  ScreenRect overlap;
};

class CoverCheck {
 public:
  // Looks at every frame `sim` draws from now on, until destroyed. The views are those of
  // the scene current now (GameViewsOf), unless given.
  explicit CoverCheck(sim::SimHost& sim);
  CoverCheck(sim::SimHost& sim, std::set<const Element*> views);
  ~CoverCheck();
  CoverCheck(const CoverCheck&) = delete;
  CoverCheck& operator=(const CoverCheck&) = delete;

  // Every pair of view and addition once, with the first frame it was seen in.
  const std::vector<Cover>& Covers() const { return covers_; }
  std::string Report() const;

  // What the check has looked at: frames, and the distinct views it saw drawn on screen
  // (and so checked), by path.
  int framesChecked = 0;
  std::set<std::string> viewsSeen;
  // Frames in which a page the player opened lay over the whole screen.
  int framesUnderAPage = 0;

 private:
  void Check(const Scene& scene);

  sim::SimHost& sim_;
  std::set<const Element*> views_;
  std::vector<Cover> covers_;
  std::set<std::pair<std::string, std::string>> known_;
  // Full-screen pages of additions, and whether each came up in a frame of the player's input.
  std::map<const Element*, bool> pages_;
};

}  // namespace trivium::cover
