#pragma once
// The fixed rules in which the two games differ, given by each variant to the controller
// base when it is made, so the base reads them as values rather than asking a hook.

namespace trivium {

struct VariantRules {
  // At a time-out, both answer sets stop taking input (otherwise only the set on screen).
  bool timeOutLocksBothSets = false;
  // A new game also clears the marks on the screenshot copies of the answers.
  bool resetsScreenshotMarksOnPrepare = false;
  // Length of the cross-fades between menu pages, in seconds (the game's fadeDuration).
  float fadeDuration = 0.5f;
};

}  // namespace trivium
