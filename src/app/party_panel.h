#pragma once
// The home page's party: "Host a party" asks once whether phones on the network may join,
// starts the party server inside the game and opens the host's screen in the player's
// browser (a big window for a projector or a TV); "Join a party" takes an address and a
// room code and opens that party's join page. The app adds it to a scene whose menu has a
// home page; the game's own elements stay as they are.
#include <string>

#include "core/scene/component.h"

namespace trivium {

class Button;
class Element;
class Label;
class TextInput;

namespace party {
class PartyHost;
}

class PartyPanel final : public ComponentKind<"PartyPanel"> {
 public:
  void Reflect(FieldVisitor& v) override;

  // Adds the two home-page buttons and the panel; null when the scene has no home page.
  static PartyPanel* AddTo(Scene& scene, party::PartyHost& host);

  // What the panel shows.
  enum class View { Closed, AskReach, Hosting, Join };
  View CurrentView() const { return view_; }
  void Show(View view);

  void HostParty();          // the home page's "Host a party"
  void JoinParty();          // the home page's "Join a party"
  void Allow(bool network);  // the answer to "Let phones on your network join?"
  void OpenHostScreen();
  void EndParty();
  void JoinInBrowser();

 private:
  party::PartyHost* host_ = nullptr;
  View view_ = View::Closed;
  std::string hostScreen_;  // the address of the host's screen while a party is open
  Element* panel_ = nullptr;
  Label* title_ = nullptr;
  Label* body_ = nullptr;
  Label* error_ = nullptr;
  Element* first_ = nullptr;  // the panel's three buttons, named for what they do now
  Element* second_ = nullptr;
  Element* third_ = nullptr;
  Element* addressRow_ = nullptr;
  TextInput* address_ = nullptr;
  TextInput* code_ = nullptr;
};

}  // namespace trivium
