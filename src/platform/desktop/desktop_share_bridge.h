#pragma once
// The desktop's stand-in for Android's share sheet. It answers the framework calls a
// share makes (an ACTION_SEND intent with a picture stream and a text, wrapped in a
// chooser), and when the chooser is started it "shares" on the desktop: the picture is
// copied into the player's pictures directory (Trivium/ under it) with the text beside
// it, the player is told where, and the picture is opened in the desktop's viewer when
// there is a desktop.
#include <filesystem>
#include <functional>
#include <string>

#include "core/log.h"
#include "mobile/android_bridge.h"

namespace trivium {

class DesktopShareBridge final : public AndroidBridge {
 public:
  // notify shows a short message to the player (the app puts it on screen).
  DesktopShareBridge(std::filesystem::path picturesDir, Log& log, std::function<void(const std::string&)> notify,
                     bool openViewer);

  // Where a host has a share sheet of its own (a browser), it takes the picture and the
  // text instead of the pictures directory, and returns what to tell the player.
  using Delivery = std::function<Result<std::string>(const std::filesystem::path& picture, const std::string& text)>;
  void SetDelivery(Delivery delivery) { deliver_ = std::move(delivery); }
  // A text shared alone (a text/plain intent without a picture) goes here: the desktop puts
  // it on the clipboard, a browser hands it to its share sheet. It returns what to tell the
  // player. Without one, the text is saved beside the shared pictures.
  using TextDelivery = std::function<Result<std::string>(const std::string& text)>;
  void SetTextDelivery(TextDelivery delivery) { deliverText_ = std::move(delivery); }

  Result<JavaRef> FindClass(const std::string& qualifiedName) override;
  Result<JavaRef> NewObject(const std::string& className, const std::vector<JavaValue>& args) override;
  Result<std::string> GetStaticString(const JavaRef& cls, const std::string& field) override;
  Result<JavaRef> GetStaticObject(const JavaRef& cls, const std::string& field) override;
  Result<void> Call(const JavaRef& object, const std::string& method, const std::vector<JavaValue>& args) override;
  Result<JavaRef> CallStatic(const JavaRef& cls, const std::string& method,
                             const std::vector<JavaValue>& args) override;
  Result<JavaRef> CurrentActivity() override;

  // The files the last share wrote.
  const std::filesystem::path& LastPicture() const { return lastPicture_; }
  const std::filesystem::path& LastText() const { return lastText_; }

 private:
  Result<void> Share(const JavaRef& started);
  // Copies the picture and writes its text beside it; why is a short reason for the toast.
  Result<std::filesystem::path> SavePicture(const std::filesystem::path& source, const std::string& shareText,
                                            std::string& why);
  std::filesystem::path dir_;
  Log& log_;
  std::function<void(const std::string&)> notify_;
  bool openViewer_;
  Delivery deliver_;
  TextDelivery deliverText_;
  Result<void> ShareText(const std::string& text);
  std::filesystem::path lastPicture_, lastText_;
};

// $XDG_PICTURES_DIR, else the XDG user-dirs file's entry, else ~/Pictures.
std::filesystem::path PlayerPicturesDir();

}  // namespace trivium
