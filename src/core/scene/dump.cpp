/*
 * Turns a live element tree into JSON without changing it. DumpElement writes an element's own
 * facts first, then the values of its engine components under short shared keys, then each game
 * component as a nested object, and finally recurses into the children. The order matters, because
 * a later value that finds its key taken is moved to a longer one. Game components describe
 * themselves: DumpFields hands a FieldDumper to Reflect, which calls back once per field, whereas
 * engine kinds are read member by member in DumpEngineKind.
 */
#include "core/scene/dump.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/scene/element.h"
#include "core/scene/scene.h"
#include "core/scene/ui.h"

// Dumps are read by scripts and people, so numbers are written as the float they hold
// (0.1, not 0.100000001490116) and keys follow the words of the scene files.

namespace trivium {
namespace {

using nlohmann::json;

// The shortest decimal that reads back as the same float.
json Number(float value) {
  // JSON has no infinity or NaN, so these become null.
  if (!std::isfinite(value)) return nullptr;
  char buffer[32];
  // Nine significant digits are enough to restore any float, so the loop ends with a faithful
  // text. 0.1f already matches at 6 digits; 16777216 fails at 6 and 7 and matches at 8.
  for (int precision = 6; precision <= 9; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(value));
    if (std::strtof(buffer, nullptr) == value) break;
  }
  // Parsed as a double on purpose: going back through float would bring the long tail of digits
  // back into the output.
  return std::strtod(buffer, nullptr);
}

json ColorJson(const Color& c) { return json::array({Number(c.r), Number(c.g), Number(c.b), Number(c.a)}); }
json Vec3Json(const Vec3& v) { return json::array({Number(v.x), Number(v.y), Number(v.z)}); }
json PictureJson(const SpritePtr& p) { return p ? json(p->name) : json(nullptr); }
json SoundJson(const SoundClipPtr& s) { return s ? json(s->name) : json(nullptr); }

// Roles, ranges and view needs are ignored here, so editor and state fields come out alike. The
// visitor interface passes mutable references because loading shares it; this visitor only reads
// them.
class FieldDumper final : public FieldVisitor {
 public:
  explicit FieldDumper(json& out) : out_(out) {}
  void Int(std::string_view name, int& value, FieldRole, IntRange) override { Put(name, value); }
  void Float(std::string_view name, float& value, FieldRole, FloatRange) override { Put(name, Number(value)); }
  void Bool(std::string_view name, bool& value, FieldRole) override { Put(name, value); }
  void String(std::string_view name, std::string& value, FieldRole) override { Put(name, value); }
  void StringList(std::string_view name, std::vector<std::string>& value, FieldRole) override { Put(name, value); }
  void ColorValue(std::string_view name, Color& value, FieldRole) override { Put(name, ColorJson(value)); }
  void Vector3(std::string_view name, Vec3& value, FieldRole) override { Put(name, Vec3Json(value)); }
  void Enum(std::string_view name, int& value, std::span<const char* const> names, FieldRole) override {
    // A value outside the name table is kept as its number: with three names, 2 gives the third
    // name and 3 is written as 3.
    if (value >= 0 && static_cast<std::size_t>(value) < names.size()) Put(name, names[value]);
    else Put(name, value);
  }
  void PictureRef(std::string_view name, SpritePtr& value, FieldRole) override { Put(name, PictureJson(value)); }
  void PictureList(std::string_view name, std::vector<SpritePtr>& value, FieldRole) override {
    json list = json::array();
    for (const auto& p : value) list.push_back(PictureJson(p));
    Put(name, std::move(list));
  }
  void SoundRef(std::string_view name, SoundClipPtr& value, FieldRole) override { Put(name, SoundJson(value)); }
  void View(std::string_view name, Element*& value, ViewNeed, const std::function<bool(const Element&)>&,
            std::string_view) override {
    // An unset view still gets its key, with null, so it can be told from a field that was not
    // reflected.
    Put(name, value ? json(value->Path()) : json(nullptr));
  }

 private:
  void Put(std::string_view name, json value) { out_[std::string(name)] = std::move(value); }
  json& out_;
};

json Bindings(const std::vector<ButtonBinding>& bindings) {
  json list = json::array();
  for (const auto& b : bindings) list.push_back(b.Describe());
  return list;
}

// Puts an engine component's value under its plain key; when another component of the
// element already holds that key, under "Kind.key" instead.
void Put(json& out, std::string_view kind, const char* key, json value) {
  // With a fade group and a picture on one element, the group's alpha takes "alpha" and the
  // picture's goes under its type name followed by ".alpha".
  if (out.contains(key)) out[std::string(kind) + "." + key] = std::move(value);
  else out[key] = std::move(value);
}

// Writes what an engine kind holds; false for a game component.
bool DumpEngineKind(json& out, const Component& c) {
  std::string_view kind = c.TypeName();
  if (auto* fade = dynamic_cast<const FadeGroup*>(&c)) {
    Put(out, kind, "alpha", Number(fade->alpha));
    Put(out, kind, "interactable", fade->interactable);
    Put(out, kind, "blocksInput", fade->blocksRaycasts);
  } else if (auto* picture = dynamic_cast<const Picture*>(&c)) {
    Put(out, kind, "picture", PictureJson(picture->picture));
    Put(out, kind, "color", ColorJson(picture->color));
    Put(out, kind, "alpha", Number(picture->color.a));
    Put(out, kind, "fill", Number(picture->fillAmount));
  } else if (auto* label = dynamic_cast<const Label*>(&c)) {
    Put(out, kind, "text", label->text);
    Put(out, kind, "color", ColorJson(label->color));
  } else if (auto* button = dynamic_cast<const Button*>(&c)) {
    Put(out, kind, "onClick", Bindings(button->onClick));
    Put(out, kind, "interactable", button->interactable);
    // KeyFocus() returns null when a touch at the button's centre would not reach it, so a covered
    // button reads false even if the keyboard last stopped there.
    Put(out, kind, "keyFocus", button->GetElement().GetScene().KeyFocus() == button);
  } else if (auto* input = dynamic_cast<const TextInput*>(&c)) {
    Put(out, kind, "text", input->text);
    Put(out, kind, "placeholder", input->placeholder);
    Put(out, kind, "focused", input->focused);
    Put(out, kind, "selected", input->selected);
    Put(out, kind, "onEndEdit", Bindings(input->onEndEdit));
  } else if (auto* slider = dynamic_cast<const Slider*>(&c)) {
    Put(out, kind, "value", Number(slider->value));
    Put(out, kind, "min", Number(slider->minValue));
    Put(out, kind, "max", Number(slider->maxValue));
  } else if (auto* animation = dynamic_cast<const Animation*>(&c)) {
    Put(out, kind, "playing", animation->playing);
    Put(out, kind, "color", ColorJson(animation->color));
  } else if (auto* sound = dynamic_cast<const SoundPlayer*>(&c)) {
    Put(out, kind, "volume", Number(sound->volume));
    Put(out, kind, "clip", sound->lastClip.empty() ? json(nullptr) : json(sound->lastClip));
  } else if (auto* camera = dynamic_cast<const Camera*>(&c)) {
    Put(out, kind, "canvas", camera->canvas);
  } else {
    return false;
  }
  return true;
}

// The order in which kinds claim the plain keys: a panel's fade group owns "alpha" over its
// background picture, a button's picture owns "color" over a label on the same element.
int ClaimOrder(const Component& c) {
  if (dynamic_cast<const FadeGroup*>(&c)) return 0;
  if (dynamic_cast<const Picture*>(&c)) return 1;
  if (dynamic_cast<const Label*>(&c)) return 2;
  if (dynamic_cast<const Button*>(&c)) return 3;
  if (dynamic_cast<const TextInput*>(&c)) return 4;
  if (dynamic_cast<const Slider*>(&c)) return 5;
  if (dynamic_cast<const Animation*>(&c)) return 6;
  if (dynamic_cast<const SoundPlayer*>(&c)) return 7;
  if (dynamic_cast<const Camera*>(&c)) return 8;
  return 9;
}

}  // namespace

json DumpElement(const Element& element, bool withChildren) {
  json out = json::object();
  out["name"] = element.Name();
  out["path"] = element.Path();
  out["active"] = element.ActiveSelf();
  // "active" true with "shown" false means that a parent is switched off.
  out["shown"] = element.ActiveInHierarchy();
  // Reports the element's own flag only; elements below an off-screen canvas do not repeat it.
  if (element.Offscreen()) out["offscreen"] = true;
  ScreenRect r = element.WorldRect();
  out["rect"] = {{"x", Number(r.x)}, {"y", Number(r.y)}, {"w", Number(r.w)}, {"h", Number(r.h)}};
  out["scale"] = Vec3Json(element.scale);
  if (element.rotation != 0) out["rotation"] = element.rotation;

  json kinds = json::array();
  for (const auto& c : element.Components()) kinds.push_back(std::string(c->TypeName()));
  out["components"] = std::move(kinds);

  // Passing over the components once per rank makes key ownership depend on kind, not on the order
  // in which components were added. Within one kind, the first added claims the plain key.
  for (int order = 0; order <= 8; ++order) {
    for (const auto& c : element.Components()) {
      if (ClaimOrder(*c) == order) DumpEngineKind(out, *c);
    }
  }
  for (const auto& c : element.Components()) {
    if (ClaimOrder(*c) != 9) continue;
    std::string key(c->TypeName());
    // Three components of one type T become "T", "T[2]" and "T[3]". The test also steps past keys
    // written above, so no earlier value is overwritten.
    for (int n = 2; out.contains(key); ++n) key = std::string(c->TypeName()) + "[" + std::to_string(n) + "]";
    out[key] = DumpFields(*c);
  }

  if (withChildren) {
    json children = json::array();
    // Children() still holds destroyed elements until the scene flushes them, so a dump taken
    // before that shows them, the destroyed one as inactive.
    for (const auto& child : element.Children()) children.push_back(DumpElement(*child, true));
    out["children"] = std::move(children);
  }
  return out;
}

json DumpFields(Component& component) {
  // Starting from an object makes a component without fields dump as {} rather than null.
  json out = json::object();
  FieldDumper dumper(out);
  component.Reflect(dumper);
  return out;
}

}  // namespace trivium
