#pragma once
// Shows one of its captions, drawn afresh each time its element is shown. The draw runs
// from 0 to count - 2, so the last caption of two or more never shows: scenes keep a
// spare last entry.
#include <string>
#include <vector>

#include "core/scene/component.h"

namespace trivium {

class RandomText final : public ComponentKind<"RandomText"> {
 public:
  void Reflect(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;

  std::vector<std::string> RandomStrings;
};

}  // namespace trivium
