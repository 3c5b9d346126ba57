#include "app/save_notice.h"

#include "core/scene/element.h"
#include "core/scene/scene.h"
#include "core/scene/ui.h"

namespace trivium {

SaveNotice& SaveNotice::AddTo(Scene& scene, std::function<bool()> notKept) {
  Element& root = scene.Root().AddChild("SaveNotice");
  // The headers' top margin: the game screen's category name begins at 28 and the menu's
  // buttons lower, so the notice keeps above 28.
  root.layout = BoxLayout(0, 0, 1080, 28);
  Element& card = root.AddChild("Card");
  card.layout = BoxLayout(140, 2, 800, 24);
  auto& group = card.Add<FadeGroup>();
  group.interactable = false;
  group.blocksRaycasts = false;
  auto& back = card.Add<Picture>();
  back.color = Color{0.71f, 0.16f, 0.16f, 0.92f};  // a warning's red, nearly opaque
  back.cornerRadius = 12;
  back.raycastTarget = false;
  Element& text = card.AddChild("Message");
  text.layout = BoxLayout(16, 1, 800 - 32, 22);
  auto& label = text.Add<Label>();
  label.text = kText;
  label.fontSize = 19;
  label.bold = true;
  label.maxLines = 1;
  label.shrinkToFit = true;
  label.wrap = false;

  auto& notice = root.Add<SaveNotice>();
  notice.notKept_ = std::move(notKept);
  notice.card_ = &card;
  return notice;
}

void SaveNotice::Update() {
  const bool show = notKept_ && notKept_();
  if (card_ && card_->ActiveSelf() != show) card_->SetActive(show);
}

}  // namespace trivium
