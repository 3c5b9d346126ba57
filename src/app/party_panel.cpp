/*
 * Builds the party buttons of the home page and one hidden card that serves several views. AddTo
 * creates the elements once and keeps pointers to them; Show then rewrites the texts and
 * visibility for a view, and the card's first two buttons look at view_ when pressed to decide
 * what to do. Hosting goes from HostParty through Allow, which opens the PartyHost, to the Hosting
 * view. Joining goes from JoinParty to JoinInBrowser, which checks the typed text and hands a link
 * to the device. Show clears the error line, so a failure is reported by setting it and staying in
 * the view.
 */
#include "app/party_panel.h"

#include "core/log.h"
#include "core/scene/element.h"
#include "core/scene/scene.h"
#include "core/scene/ui.h"
#include "core/services/device.h"
#include "core/services/host.h"
#include "core/services/input.h"
#include "party/party_host.h"
#include "party/room_code.h"

namespace trivium {
namespace {

constexpr Color kMenuButton{0.263f, 0.220f, 0.792f, 1};  // #4338CA
constexpr Color kAmber{0.961f, 0.620f, 0.043f, 1};       // #F59E0B
constexpr Color kInk{0.122f, 0.161f, 0.216f, 1};         // #1F2937
constexpr Color kCard{0.192f, 0.180f, 0.506f, 1};        // #312E81

// Fills the parent but for the given margins.
RectLayout Inset(float left, float top, float right, float bottom) {
  // The anchors stretch with the parent, so sizeDelta says how much smaller the element is, and
  // unequal margins move its centre by half their difference. Left 20 and right 10 give a width 30
  // less, shifted 5 to the right.
  return RectLayout{.anchorMin = {0, 0},
                    .anchorMax = {1, 1},
                    .pivot = {0.5f, 0.5f},
                    .anchoredPosition = {(left - right) / 2, (bottom - top) / 2},
                    .sizeDelta = {-(left + right), -(top + bottom)}};
}

Element& MakeButton(Element& parent, std::string name, RectLayout layout, const std::string& text, Color color,
                    Color textColor, std::function<void()> onClick) {
  Element& e = parent.AddChild(std::move(name));
  e.layout = layout;
  auto& back = e.Add<Picture>();
  back.color = color;
  back.cornerRadius = 28;
  back.shadow = 6;
  auto& button = e.Add<Button>();
  button.AddListener(std::move(onClick));
  // SetCaption finds this child by the name "Text", so the two must stay the same.
  Element& caption = e.AddChild("Text");
  caption.layout = Inset(16, 8, 16, 8);
  auto& label = caption.Add<Label>();
  label.text = text;
  label.color = textColor;
  label.fontSize = 40;
  label.bold = true;
  label.maxLines = 1;
  label.shrinkToFit = true;
  return e;
}

// An empty text hides the whole button, which is how Show drops a choice that a view does not
// have.
void SetCaption(Element* button, const std::string& text) {
  if (!button) return;
  button->SetActive(!text.empty());
  if (Element* caption = button->FindChild("Text")) {
    if (auto* label = caption->Get<Label>()) label->text = text;
  }
}

TextInput& MakeInput(Element& parent, std::string name, RectLayout layout, const std::string& placeholder,
                     int maxLength) {
  Element& e = parent.AddChild(std::move(name));
  e.layout = layout;
  auto& back = e.Add<Picture>();
  back.color = Color::White();
  back.cornerRadius = 20;
  auto& input = e.Add<TextInput>();
  input.placeholder = placeholder;
  input.maxLength = maxLength;
  return input;
}

}  // namespace

PartyPanel* PartyPanel::AddTo(Scene& scene, party::PartyHost& host) {
  Element* home = scene.Find("Homepage");
  // Checked before anything is added, so a scene without a home page is left as it was.
  if (!home) return nullptr;
  Element& root = scene.Root().AddChild("PartyPanel");
  // The button callbacks below capture this reference, so the component must live as long as the
  // buttons do.
  auto& panel = root.Add<PartyPanel>();
  // Kept as a bare pointer: the host must outlive the panel.
  panel.host_ = &host;

  // Below the home page's own buttons and its keys line: the one free band of the page.
  Element& row = home->AddChild("PartyButtons");
  // The two buttons fill the row exactly: 474 + a gap of 36 + 474 = 984.
  row.layout = BoxLayout(48, 1420, 984, 128);
  MakeButton(row, "HostPartyButton", BoxLayout(0, 0, 474, 128), "Host a party", kMenuButton, Color::White(),
             [&panel] { panel.HostParty(); });
  MakeButton(row, "JoinPartyButton", BoxLayout(510, 0, 474, 128), "Join a party", kMenuButton, Color::White(),
             [&panel] { panel.JoinParty(); });

  // The panel: a dimmed backdrop that takes every touch, and a card.
  root.layout = Inset(0, 0, 0, 0);
  auto& dim = root.Add<Picture>();
  dim.color = Color{0, 0, 0, 0.6f};
  Element& card = root.AddChild("Card");
  card.layout = BoxLayout(48, 420, 984, 1080);
  auto& cardBack = card.Add<Picture>();
  cardBack.color = kCard;
  cardBack.cornerRadius = 28;
  Element& title = card.AddChild("Title");
  title.layout = BoxLayout(48, 48, 888, 96);
  panel.title_ = &title.Add<Label>();
  panel.title_->fontSize = 64;
  panel.title_->bold = true;
  panel.title_->maxLines = 1;
  panel.title_->shrinkToFit = true;
  Element& body = card.AddChild("Body");
  // Body covers 168 to 488 and the inputs start at 300, so they overlap; the Join view, which
  // shows the inputs, empties the body text for that reason.
  body.layout = BoxLayout(48, 168, 888, 320);
  panel.body_ = &body.Add<Label>();
  panel.body_->fontSize = 36;
  panel.body_->color = Color{0.780f, 0.824f, 0.996f, 1};  // secondary text
  panel.body_->shrinkToFit = true;

  Element& inputs = card.AddChild("Inputs");
  inputs.layout = BoxLayout(48, 300, 888, 240);
  panel.addressRow_ = &inputs;
  panel.address_ =
      &MakeInput(inputs, "PartyAddress", BoxLayout(0, 0, 888, 104), "Address, as the host's screen shows it", 200);
  panel.code_ = &MakeInput(inputs, "PartyRoomCode", BoxLayout(0, 128, 888, 104), "Room code", 7);

  Element& error = card.AddChild("Error");
  error.layout = BoxLayout(48, 556, 888, 80);
  panel.error_ = &error.Add<Label>();
  panel.error_->fontSize = 30;
  panel.error_->color = Color{0.996f, 0.792f, 0.792f, 1};
  panel.error_->maxLines = 2;
  panel.error_->shrinkToFit = true;

  // The view is read at the press, not when the button is made. A new view therefore needs a case
  // here and in the second button as well as its captions in Show.
  panel.first_ = &MakeButton(card, "PartyPrimary", BoxLayout(48, 656, 888, 128), "", kAmber, kInk, [&panel] {
    switch (panel.view_) {
      case View::AskReach: return panel.Allow(true);
      case View::Hosting: return panel.OpenHostScreen();
      case View::Join: return panel.JoinInBrowser();
      case View::Closed: return;
    }
  });
  panel.second_ =
      &MakeButton(card, "PartySecondary", BoxLayout(48, 808, 888, 104), "", kMenuButton, Color::White(), [&panel] {
        // The default case is Join, where this button is the Back.
        switch (panel.view_) {
          case View::AskReach: return panel.Allow(false);
          case View::Hosting: return panel.EndParty();
          default: return panel.Show(View::Closed);
        }
      });
  panel.third_ = &MakeButton(card, "PartyTertiary", BoxLayout(48, 936, 888, 104), "", kMenuButton, Color::White(),
                             [&panel] { panel.Show(View::Closed); });
  panel.panel_ = &root;
  // Matches the initial view_ of Closed; Show keeps the two in step from here on.
  root.SetActive(false);
  // While the panel is up, Escape is its Back and Enter its main button, ahead of the
  // home page's own keys (there Escape quits the game); closed, they reach nothing here.
  // Back is the last button a view has: the third, or the second where there is no third.
  scene.keyBindings.insert(scene.keyBindings.begin(),
                           {{Key::Back, "PartyTertiary"}, {Key::Back, "PartySecondary"}, {Key::Enter, "PartyPrimary"}});
  return &panel;
}

void PartyPanel::Reflect(FieldVisitor&) {}

// Switches the card to a view without touching the party itself or the typed address and code. It
// relies on the pointers AddTo has set.
void PartyPanel::Show(View view) {
  view_ = view;
  panel_->SetActive(view != View::Closed);
  // Cleared on each change of view, so an old failure does not stay under a new question.
  error_->text.clear();
  addressRow_->SetActive(view == View::Join);
  switch (view) {
    case View::Closed: return;
    case View::AskReach:
      title_->text = "Host a party";
      body_->text =
          "Everyone answers on their own phone while your browser shows the questions. Let phones on your "
          "network join? Anyone on this network who has the room code can.";
      SetCaption(first_, "Let phones join");
      SetCaption(second_, "This computer only");
      SetCaption(third_, "Back");
      return;
    case View::Hosting:
      title_->text = "Your party is open";
      body_->text = "The host's screen is open in your browser. Phones join at " + host_->JoinAddress() +
                    " with the code it shows. Keep Trivium open while you play.";
      SetCaption(first_, "Open the host's screen");
      SetCaption(second_, "End the party");
      SetCaption(third_, "Back");
      return;
    case View::Join:
      title_->text = "Join a party";
      body_->text = "";
      SetCaption(first_, "Join");
      SetCaption(second_, "Back");  // right under Join: the view has no third choice
      SetCaption(third_, "");
      return;
  }
}

// A running party skips the question and is not opened a second time.
void PartyPanel::HostParty() { Show(host_->Running() ? View::Hosting : View::AskReach); }

void PartyPanel::JoinParty() { Show(View::Join); }

// On failure the view stays at AskReach, so the player can read the reason and give either answer
// again.
void PartyPanel::Allow(bool network) {
  auto opened = host_->Open(network ? party::PartyReach::Network : party::PartyReach::ThisMachine);
  if (!opened) {
    GetHost().log.Warning("The party could not start: " + opened.ErrorText());
    error_->text = "The party could not start: " + opened.ErrorText();
    return;
  }
  // Stored before OpenHostScreen, which reads it.
  hostScreen_ = opened.Value();
  Show(View::Hosting);
  OpenHostScreen();
}

void PartyPanel::OpenHostScreen() {
  // Empty until Allow has opened a party, and again after EndParty; then there is nothing to open.
  if (!hostScreen_.empty()) GetHost().device.OpenLink(hostScreen_);
}

void PartyPanel::EndParty() {
  host_->Close();
  hostScreen_.clear();
  Show(View::Closed);
}

void PartyPanel::JoinInBrowser() {
  std::string address = address_->text;
  // What a player copies off a host's screen: with or without the scheme and the page.
  for (const char* prefix : {"http://", "https://"}) {
    // rfind with position 0 matches only at the start, so a scheme further inside the text stays.
    if (address.rfind(prefix, 0) == 0) address.erase(0, std::string(prefix).size());
  }
  if (const auto slash = address.find('/'); slash != std::string::npos) address.resize(slash);
  // Colons and brackets let ports and IPv6 addresses through. Blanks, "?", "#" and "@" are
  // refused, so the text cannot bring its own query or user part into the link.
  const bool plain = !address.empty() &&
                     address.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-:[]") ==
                         std::string::npos;
  if (!plain) {
    error_->text = "Type the address the host's screen shows, such as 192.168.1.20:8643.";
    return;
  }
  // The normalized code goes into the link, not the text as typed; an empty result means it was no
  // room code.
  const std::string code = party::NormalizeRoomCode(code_->text);
  if (code.empty()) {
    error_->text = "A room code is six letters and digits, as the host's screen shows it.";
    return;
  }
  GetHost().device.OpenLink("http://" + address + "/join?room=" + code);
  Show(View::Closed);
}

}  // namespace trivium
