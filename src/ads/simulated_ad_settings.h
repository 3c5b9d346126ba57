#pragma once
// Editor values for the desktop's simulated ad network, so a content author can see the
// no-fill paths: how often a request fills, the message a failed load carries and how
// long a load takes. The network finds this component in the scene by its kind name and
// reads the fields through Reflect; a phone build's SDK ignores it. A scene without one
// gets the defaults.
#include <string>

#include "core/scene/component.h"

namespace trivium {

class SimulatedAdSettings final : public ComponentKind<"SimulatedAdSettings"> {
 public:
  void Reflect(FieldVisitor& v) override {
    v.Float("fillRate", fillRate, FieldRole::Editor, {0, 1});
    v.String("failMessage", failMessage);
    v.Float("loadSeconds", loadSeconds, FieldRole::Editor, {0, 60});
  }

  float fillRate = 1;  // share of requests that fill; the rest fail with failMessage
  std::string failMessage = "No fill";
  float loadSeconds = 1;  // unscaled seconds from a request to its advert or its failure
};

}  // namespace trivium
