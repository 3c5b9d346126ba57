#include "cover_check.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>

#include "core/scene/element.h"
#include "core/scene/reflect.h"
#include "core/scene/ui.h"
#include "core/services/renderer.h"
#include "menus/category_canvas_setter.h"
#include "menus/random_text.h"
#include "menus/ui_animator.h"
#include "quiz/quiz_controller.h"
#include "variants/demo1_xml_downloader.h"
#include "variants/demo2_xml_downloader.h"

namespace trivium::cover {
namespace {

// What the renderers leave out as invisible.
constexpr float kInvisible = 0.002f;
// A page dims what lies beneath it at least this much.
constexpr float kPageDim = 0.5f;

// Records every view a component names; every other field is left alone.
class ViewCollector final : public FieldVisitor {
 public:
  explicit ViewCollector(std::set<const Element*>& out) : out_(out) {}
  void Int(std::string_view, int&, FieldRole, IntRange) override {}
  void Float(std::string_view, float&, FieldRole, FloatRange) override {}
  void Bool(std::string_view, bool&, FieldRole) override {}
  void String(std::string_view, std::string&, FieldRole) override {}
  void StringList(std::string_view, std::vector<std::string>&, FieldRole) override {}
  void ColorValue(std::string_view, Color&, FieldRole) override {}
  void Vector3(std::string_view, Vec3&, FieldRole) override {}
  void Enum(std::string_view, int&, std::span<const char* const>, FieldRole) override {}
  void PictureRef(std::string_view, SpritePtr&, FieldRole) override {}
  void PictureList(std::string_view, std::vector<SpritePtr>&, FieldRole) override {}
  void SoundRef(std::string_view, SoundClipPtr&, FieldRole) override {}
  void View(std::string_view, Element*& value, ViewNeed, const std::function<bool(const Element&)>&,
            std::string_view) override {
    if (value) out_.insert(value);
  }

 private:
  std::set<const Element*>& out_;
};

float FadeOf(const Element& e) {
  float alpha = 1;
  for (const auto& c : e.Components()) {
    if (auto* g = dynamic_cast<const FadeGroup*>(c.get())) alpha *= g->alpha;
  }
  return alpha;
}

bool Within(const Element* e, const Element* ancestor) {
  for (; e; e = e->Parent()) {
    if (e == ancestor) return true;
  }
  return false;
}

// A view that shows no text of its own and holds other elements: a screen, a page, a
// panel, a button. What is placed on it (its descendants) may lie over its picture.
bool IsSurface(const Element& view) {
  for (const auto& c : view.Components()) {
    if (dynamic_cast<const Label*>(c.get()) || dynamic_cast<const TextInput*>(c.get())) return false;
  }
  return view.ChildCount() > 0;
}

bool TakesTouches(const Element& e, const Picture& p) {
  if (!p.raycastTarget) return false;
  for (const Element* at = &e; at; at = at->Parent()) {
    for (const auto& c : at->Components()) {
      if (auto* g = dynamic_cast<const FadeGroup*>(c.get()); g && !g->blocksRaycasts) return false;
    }
  }
  return true;
}

bool CoversTheScreen(const ScreenRect& r) {
  return r.x <= 0 && r.y <= 0 && r.x + r.w >= kScreenWidth && r.y + r.h >= kScreenHeight;
}

// One thing a frame draws, in drawing order.
struct Drawn {
  const Element* element;
  const char* what;
  ScreenRect rect;
  float alpha;
  bool view;  // drawn by one of the game's views
  bool page;  // the backdrop of a full-screen page of an addition
};

bool NonZeroScale(const Element& e) {
  const Vec2 s = e.WorldScale();
  return std::abs(s.x) >= 1e-3f && std::abs(s.y) >= 1e-3f;
}

// What a component draws, as the renderers decide it; false when it draws nothing.
bool DrawnBy(const Element& e, const Component& c, float alpha, Drawn& out) {
  out.rect = e.WorldRect();
  if (auto* p = dynamic_cast<const Picture*>(&c)) {
    if (!p->picture && !p->drawWithoutPicture) return false;
    if (p->picture && p->picture->Decoding()) return false;
    if (p->fillMethod == static_cast<int>(FillMethod::Horizontal)) out.rect.w *= std::clamp(p->fillAmount, 0.0f, 1.0f);
    out.what = "Picture";
    out.alpha = p->color.a * alpha;
  } else if (auto* l = dynamic_cast<const Label*>(&c)) {
    if (l->text.empty() || !NonZeroScale(e)) return false;
    out.what = "Label";
    out.alpha = l->color.a * alpha;
  } else if (auto* t = dynamic_cast<const TextInput*>(&c)) {
    out.what = "TextInput";
    out.alpha = t->text.empty() && t->placeholder.empty() ? 0 : alpha;
  } else if (auto* s = dynamic_cast<const Slider*>(&c)) {
    out.what = "Slider";
    out.alpha = std::max(s->trackColor.a, s->fillColor.a) * alpha;
  } else if (auto* a = dynamic_cast<const Animation*>(&c)) {
    out.what = "Animation";
    out.alpha = a->color.a * alpha;
  } else {
    return false;
  }
  return out.alpha > kInvisible && out.rect.w > 0 && out.rect.h > 0;
}

void Collect(const Element& e, float alpha, const std::set<const Element*>& views, std::vector<Drawn>& out) {
  if (!e.ActiveSelf() || e.Offscreen()) return;
  alpha *= FadeOf(e);
  if (alpha <= kInvisible) return;
  const bool view = views.count(&e) > 0;
  for (const auto& c : e.Components()) {
    Drawn d{&e, "", {}, 0, view, false};
    if (!DrawnBy(e, *c, alpha, d)) continue;
    if (!view && std::string_view(d.what) == "Picture") {
      d.page = d.alpha >= kPageDim && CoversTheScreen(d.rect) && TakesTouches(e, static_cast<const Picture&>(*c));
    }
    out.push_back(d);
  }
  for (const auto& child : e.Children()) Collect(*child, alpha, views, out);
}

std::optional<ScreenRect> Overlap(const ScreenRect& a, const ScreenRect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  // Rectangles that share an edge or a pixel's rounding do not cover each other.
  if (x1 - x0 < 1 || y1 - y0 < 1) return std::nullopt;
  return ScreenRect{x0, y0, x1 - x0, y1 - y0};
}

bool Inside(const ScreenRect& inner, const ScreenRect& outer) {
  return inner.x >= outer.x - 1 && inner.y >= outer.y - 1 && inner.x + inner.w <= outer.x + outer.w + 1 &&
         inner.y + inner.h <= outer.y + outer.h + 1;
}

// The nearest of the game's views above an element (not the element itself).
const Element* ViewAbove(const Element& e, const std::set<const Element*>& views) {
  for (const Element* at = e.Parent(); at; at = at->Parent()) {
    if (views.count(at)) return at;
  }
  return nullptr;
}

std::string ScreenOf(const Scene& scene, const std::set<const Element*>& views) {
  std::string out;
  auto add = [&](const Element& e) {
    if (!out.empty()) out += ", ";
    out += e.Name();
  };
  for (const auto& top : scene.Root().Children()) {
    if (top->ActiveSelf() && !top->Offscreen() && top->ChildCount() > 0) add(*top);
  }
  for (const Element* v : views) {
    const std::string& name = v->Name();
    const bool panel = name.ends_with("Panel") || name.ends_with("Page");
    if (panel && v->ActiveInHierarchy() && !v->OnOffscreenCanvas()) add(*v);
  }
  return out;
}

}  // namespace

std::set<const Element*> GameViewsOf(const Scene& scene) {
  std::set<const Element*> views;
  ViewCollector collect(views);
  scene.Walk([&](Element& e) {
    for (const auto& c : e.Components()) {
      if (auto* controller = dynamic_cast<QuizController*>(c.get())) {
        controller->Reflect(collect);
        for (const Label* l : {controller->SoundText, controller->VibrateText}) {
          if (l) views.insert(&l->GetElement());
        }
        for (bool textOnly : {true, false}) {
          for (Element* button : controller->AnswerButtons(textOnly)) {
            if (button) views.insert(button);
          }
        }
        for (bool copy : {false, true}) {
          for (auto* pair : controller->AnswerLabelPairs(copy)) {
            for (const Label* l : *pair) {
              if (l) views.insert(&l->GetElement());
            }
          }
        }
      } else if (auto* button = dynamic_cast<Demo1XmlDownloader*>(c.get())) {
        views.insert(&e);
        button->Reflect(collect);
      } else if (auto* record = dynamic_cast<Demo2XmlDownloader*>(c.get())) {
        record->Reflect(collect);
      } else if (dynamic_cast<RandomText*>(c.get()) || dynamic_cast<UIAnimator*>(c.get()) ||
                 dynamic_cast<CategoryCanvasSetter*>(c.get())) {
        views.insert(&e);
      }
    }
  });
  return views;
}

CoverCheck::CoverCheck(sim::SimHost& sim) : CoverCheck(sim, GameViewsOf(sim.CurrentScene())) {}

CoverCheck::CoverCheck(sim::SimHost& sim, std::set<const Element*> views) : sim_(sim), views_(std::move(views)) {
  sim_.renderer.onScreen = [this](const Scene& scene) { Check(scene); };
}

CoverCheck::~CoverCheck() { sim_.renderer.onScreen = nullptr; }

void CoverCheck::Check(const Scene& scene) {
  ++framesChecked;
  std::vector<Drawn> drawn;
  Collect(scene.Root(), 1.0f, views_, drawn);

  // A full-screen page of an addition counts as the player's own only when it came up in a
  // frame of the player's input; one that comes up by itself is any other addition.
  std::map<const Element*, bool> pages;
  for (const Drawn& d : drawn) {
    if (!d.page) continue;
    auto known = pages_.find(d.element);
    pages[d.element] = known != pages_.end() ? known->second : sim_.input.PlayerActed();
  }
  pages_ = std::move(pages);
  std::size_t firstShown = 0;  // views drawn before the last page the player opened are not on screen
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    if (drawn[i].page && pages_[drawn[i].element]) firstShown = i + 1;
  }
  if (firstShown > 0) ++framesUnderAPage;

  std::string screen;
  for (std::size_t i = firstShown; i < drawn.size(); ++i) {
    const Drawn& view = drawn[i];
    if (!view.view) continue;
    viewsSeen.insert(view.element->Path());
    const bool surface = IsSurface(*view.element);
    for (std::size_t j = i + 1; j < drawn.size(); ++j) {
      const Drawn& other = drawn[j];
      if (other.view) continue;
      const std::optional<ScreenRect> overlap = Overlap(view.rect, other.rect);
      if (!overlap) continue;
      // Placed on the view's surface: a caption on its button, a card on its panel.
      if (surface && Within(other.element, view.element)) continue;
      // Part of another of the game's panels drawn over this view (the pause screen over
      // the question), where that panel itself lies.
      const Element* owner = ViewAbove(*other.element, views_);
      if (owner && IsSurface(*owner) && !Within(view.element, owner) && Inside(*overlap, owner->WorldRect())) continue;
      const std::string viewName = view.element->Path() + " (" + view.what + ")";
      const std::string otherName = other.element->Path() + " (" + other.what + ")";
      if (!known_.insert({viewName, otherName}).second) continue;
      if (screen.empty()) screen = ScreenOf(scene, views_);
      covers_.push_back({viewName, otherName, screen, sim_.Frame(), *overlap});
    }
  }
}

std::string CoverCheck::Report() const {
  std::ostringstream out;
  for (const Cover& c : covers_) {
    out << "frame " << c.frame << " [" << c.screen << "]: " << c.addition << " lies over " << c.view << " at "
        << c.overlap.x << "," << c.overlap.y << " " << c.overlap.w << "x" << c.overlap.h << "\n";
  }
  return out.str();
}

}  // namespace trivium::cover
