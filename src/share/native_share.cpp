/*
 * Turns a press of the share button into an Android send intent, built call by call over the
 * platform bridge. ShareQuestion stores the file's path in destination and starts Share, which
 * waits for the picture's writes, fills the intent and starts a chooser. Each step needs the
 * result of earlier ones, so the first failure is logged and ends the routine.
 */
#include "share/native_share.h"

#include "core/log.h"
#include "core/scene/element.h"
#include "core/scene/scene.h"
#include "core/services/host.h"
#include "mobile/android_bridge.h"
#include "mobile/android_names.h"
#include "mobile/mobile_services.h"
#include "quiz/cam_screenshot.h"

namespace trivium {

void NativeShare::Reflect(FieldVisitor& v) {
  v.String("ShareText", ShareText);
  v.String("subject", subject);
  QuizController* controller = Controller();
  std::string path = controller ? controller->GetElement().Path() : std::string();
  // The visitor gets a local copy of the path, so writing to it does not change which controller
  // is used.
  v.String("GameController", path, FieldRole::State);
  v.String("destination", destination, FieldRole::State);
}

void NativeShare::Operations(OperationTable& ops) {
  ops.Add("ShareQuestion", [this] { ShareQuestion(); });
}

void NativeShare::ShareQuestion() {
  Log& log = GetHost().log;
  QuizController* controller = Controller();
  if (!controller) {
    log.Error("share: the scene has no game controller for " + std::string(TypeName()));
    return;
  }
  CamScreenshot* camera = CamScreenshot::Instance();
  if (!camera) {
    log.Error("share: the scene has no screenshot camera, so there is no picture to send");
    return;
  }
  // Set before the routine starts, because Share reads this member after its wait to build the
  // picture's URI.
  destination = camera->ScreenShotName(controller->ShareImageName);
  GetHost().scheduler.Start(this, Share());
}

Routine NativeShare::Share() {
  co_await WaitEndOfFrame{};

  // The picture is encoded and written off the frame; the receiving app must find it whole.
  if (CamScreenshot* camera = CamScreenshot::Instance()) camera->FinishWrites();

  Log& log = GetHost().log;
  AndroidBridge* platform = BridgeOf(GetHost());
  if (!platform) {
    log.Error("share: this host has no platform bridge to share through");
    co_return;
  }
  AndroidBridge& bridge = *platform;
  // A failed call ends the share there: no chooser, and the review panel stays open.
  auto failed = [&log](const auto& result, const std::string& step) {
    // True tells the caller to stop; the error is already logged by then.
    if (result.Ok()) return false;
    log.Error("share: " + step + " failed: " + result.ErrorText());
    return true;
  };

  auto intentClass = bridge.FindClass(android::kIntentClass);
  if (failed(intentClass, "looking up " + std::string(android::kIntentClass))) co_return;
  auto intent = bridge.NewObject(android::kIntentClass, {});
  if (failed(intent, "creating the intent")) co_return;

  auto actionSend = bridge.GetStaticString(*intentClass, "ACTION_SEND");
  if (failed(actionSend, "reading ACTION_SEND")) co_return;
  if (failed(bridge.Call(*intent, "setAction", {*actionSend}), "setAction")) co_return;

  auto uriClass = bridge.FindClass(android::kUriClass);
  if (failed(uriClass, "looking up " + std::string(android::kUriClass))) co_return;
  auto uri = bridge.CallStatic(*uriClass, "parse", {std::string("file://") + destination});
  if (failed(uri, "Uri.parse")) co_return;

  auto extraStream = bridge.GetStaticString(*intentClass, "EXTRA_STREAM");
  if (failed(extraStream, "reading EXTRA_STREAM")) co_return;
  // The stream extra takes the Uri object that parse returned, not its text.
  if (failed(bridge.Call(*intent, "putExtra", {*extraStream, *uri}), "putExtra(EXTRA_STREAM)")) co_return;

  auto extraText = bridge.GetStaticString(*intentClass, "EXTRA_TEXT");
  if (failed(extraText, "reading EXTRA_TEXT")) co_return;
  if (failed(bridge.Call(*intent, "putExtra", {*extraText, ShareText}), "putExtra(EXTRA_TEXT)")) co_return;

  // Android's setType clears an intent's data URI; nothing is lost here, since the picture travels
  // as an extra.
  if (failed(bridge.Call(*intent, "setType", {std::string("image/png")}), "setType")) co_return;

  auto activity = bridge.CurrentActivity();
  if (failed(activity, "getting the current activity")) co_return;
  // The second argument is the title shown on the chooser, so subject never reaches the receiving
  // app.
  auto chooser = bridge.CallStatic(*intentClass, "createChooser", {*intent, subject});
  if (failed(chooser, "createChooser")) co_return;
  // Started from an activity, the chooser needs no new-task flag.
  if (failed(bridge.Call(*activity, "startActivity", {*chooser}), "startActivity")) co_return;

  // Reached only when every call succeeded. startActivity does not wait for the player's choice,
  // so the panel closes even if the chooser is then dismissed.
  Hide();
}

void NativeShare::Hide() {
  // Asks for the controller again, since Share has waited since the press checked it.
  if (QuizController* controller = Controller()) controller->HideReview();
}

}  // namespace trivium
