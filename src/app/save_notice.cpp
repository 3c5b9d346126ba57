#include "app/save_notice.h"

#include "core/scene/element.h"
#include "core/scene/scene.h"
#include "core/scene/ui.h"

namespace trivium {

SaveNotice& SaveNotice::AddTo(Scene& scene, std::function<bool()> notKept) {
  Element& root = scene.Root().AddChild("SaveNotice");
  root.layout = BoxLayout(0, 0, 1080, 46);  // the header's top margin: its buttons begin lower
  Element& card = root.AddChild("Card");
  card.layout = BoxLayout(140, 4, 800, 38);
  auto& group = card.Add<FadeGroup>();
  group.interactable = false;
  group.blocksRaycasts = false;
  auto& back = card.Add<Picture>();
  back.color = Color{0.71f, 0.16f, 0.16f, 0.92f};  // a warning's red, nearly opaque
  back.cornerRadius = 19;
  back.raycastTarget = false;
  Element& text = card.AddChild("Message");
  text.layout = BoxLayout(16, 2, 800 - 32, 34);
  auto& label = text.Add<Label>();
  label.text = kText;
  label.fontSize = 24;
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
