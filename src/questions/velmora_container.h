#pragma once
// One question bank and the game's two ways of reading one: from the app's resources
// and from downloaded text. Both hand back only questions the game can play.
#include <optional>
#include <string>
#include <vector>

#include "questions/velmora.h"

namespace trivium {

class Log;
class Resources;
class TextReader;

struct VelmoraContainer {
  std::vector<Velmora> Quizes;  // document order

  // The bank at a text resource path without extension ("banks/science"). Nothing when
  // the resource is missing, is not a question bank or holds no playable question; the
  // reason goes to the log as one error line, and each dropped question as a warning.
  static std::optional<VelmoraContainer> Load(const std::string& path, Resources& resources, Log& log);
  // The same for downloaded text; the reader is closed afterwards, whatever the outcome.
  static std::optional<VelmoraContainer> DownloadedXML(TextReader& OnlineXML, Log& log);

  bool operator==(const VelmoraContainer&) const = default;
};

}  // namespace trivium
