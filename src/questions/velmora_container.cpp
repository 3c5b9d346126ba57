/*
 * Fetches bank text from a resource or a reader and passes it, with a name for messages, to
 * ReadPlayableBank, which parses, filters and logs.
 */
#include "questions/velmora_container.h"

#include "core/log.h"
#include "core/services/resources.h"
#include "questions/playable_bank.h"
#include "questions/text_reader.h"

namespace trivium {

std::optional<VelmoraContainer> VelmoraContainer::Load(const std::string& path, Resources& resources, Log& log) {
  std::optional<std::string> text = resources.ReadText(path);
  if (!text) {
    log.Error("Could not read question bank \"" + path + "\": there is no such text resource");
    return std::nullopt;
  }
  return ReadPlayableBank(std::move(*text), path, log);
}

std::optional<VelmoraContainer> VelmoraContainer::DownloadedXML(TextReader& OnlineXML, Log& log) {
  std::string text = OnlineXML.ReadToEnd();
  // Closed before parsing, so a failed read leaves it closed too; Close() does not clear the
  // source name used below.
  OnlineXML.Close();
  return ReadPlayableBank(std::move(text), OnlineXML.SourceName(), log);
}

}  // namespace trivium
