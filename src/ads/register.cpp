/*
 * Adds the two advert component kinds to the registry scenes are built from.
 */
#include "ads/register.h"

#include "ads/admob_manager.h"
#include "ads/simulated_ad_settings.h"

namespace trivium {

void RegisterAdComponents(ComponentRegistry& registry) {
  registry.Register<AdmobManager>();
  registry.Register<SimulatedAdSettings>();
}

}  // namespace trivium
