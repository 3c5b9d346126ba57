#pragma once
// The shipped game's data, read as the party server reads it.
#include "platform/beast/party_program.h"

namespace trivium::party {

inline ServerOptions ShippedOptions() { return PartyOptionsFromAssets(TRIVIUM_TEST_ASSETS); }

inline std::optional<std::string> ReadAsset(const std::string& path) {
  static const ReadResource read = ShippedOptions().read;
  return read(path);
}

}  // namespace trivium::party
