/*
 * Turns a scene file's JSON into a live Scene, or into one text that lists its faults. Control
 * runs from ReadSceneDocument or LoadSceneText through ParseSceneText, which yields a document of
 * parsed JSON, to BuildScene, which only reads that document and so can build from it again.
 * BuildScene shares one LoadContext with its helpers: LoadElement recurses through the elements,
 * LoadComponent fills a component through a FieldLoader, and whatever depends on other elements is
 * queued in the context. Once the tree stands, views, bindings, cameras and keys are settled in
 * that order, and Begin runs only if no error was recorded.
 */
#include "core/scene/scene_file.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/scene/binding_text.h"
#include "core/scene/element.h"
#include "core/scene/key_names.h"
#include "core/scene/scene.h"
#include "core/scene/ui.h"
#include "core/services/host.h"
#include "core/services/resources.h"

// Reads the scene editor's values into a fresh scene. The loader collects every fault it
// finds rather than stopping at the first, so an author fixes a file in one pass; each
// message names the file, the element path and the key. Views and bindings can only be
// checked once the whole tree exists, so they are gathered while building and settled
// afterwards, before any component awakes.

namespace trivium {
namespace {

using nlohmann::json;

// Caps the lines JoinErrors prints; errors beyond it are still collected, so the last line can say
// how many were held back.
constexpr std::size_t kMaxReportedErrors = 25;

// A view field waiting for its element. The target points at the component's own member, which
// stays put because the scene owns components through pointers, so growing lists do not move it.
// hasComponent is a copy, since the function View receives by reference need not outlive that
// call.
struct PendingView {
  Element** target;
  ViewNeed need;
  std::function<bool(const Element&)> hasComponent;
  std::string kind;
  std::string fieldName;
  std::optional<json> given;  // absent: found by the field's name
  std::string where;          // element path
  std::string key;            // "Demo1Controller.MenuCanvas"
};

// A binding whose argument is still text. The entry is addressed by list and index, not by its own
// address, because later push_backs in ReadBindings may reallocate the list.
struct PendingBinding {
  std::vector<ButtonBinding>* list;
  std::size_t index;
  // The argument as written; it gets a type only when CheckBindings knows the operation. Absent
  // when the binding has none.
  std::optional<std::string> arg;
  std::string where;
  std::string key;
};

struct PendingKey {
  Key key;
  std::string target;
  std::string keyName;
};

// Shared state of one BuildScene call. The pending lists hold raw pointers into the scene under
// construction, so they must be settled before BuildScene hands the scene on or drops it.
struct LoadContext {
  std::string file;
  Host& host;
  const ComponentRegistry& registry;
  Scene& scene;
  std::vector<std::string> errors;
  std::vector<PendingView> views;
  std::vector<PendingBinding> bindings;
  std::vector<std::pair<Camera*, std::string>> cameras;  // with element path

  // Builds "file: element path: key: message", for example "menu.json: /Canvas/Title: Label.text:
  // expected a string, not 5". An empty path stands for the scene itself and prints as "/"; an
  // empty key is left out. It only records: callers decide whether to skip a value, a component or
  // a whole subtree.
  void Fail(const std::string& where, const std::string& key, const std::string& message) {
    std::string line = file + ": " + (where.empty() ? "/" : where);
    if (!key.empty()) line += ": " + key;
    line += ": " + message;
    errors.push_back(std::move(line));
  }
};

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The offending value as compact JSON for a message. Text over 60 characters keeps its first 57
// plus "...", so a large object cannot flood the error list.
std::string Describe(const json& value) {
  std::string text = value.dump();
  if (text.size() > 60) text = text.substr(0, 57) + "...";
  return text;
}

// Reads hex digits of either case, most significant first, and scales the result from 0..255 to
// 0..1. "8A" gives 8, then 8 * 16 + 10 = 138, then 138 / 255, about 0.54. Callers pass exactly two
// digits; any other character gives nullopt.
std::optional<float> HexByte(std::string_view s) {
  int v = 0;
  for (char c : s) {
    v *= 16;
    if (c >= '0' && c <= '9') v += c - '0';
    else if (c >= 'a' && c <= 'f') v += c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v += c - 'A' + 10;
    else return std::nullopt;
  }
  return static_cast<float>(v) / 255.0f;
}

// "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] with floats 0 to 1.
Result<Color> ParseColor(const json& value) {
  const char* expected = "a colour is \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] with numbers 0 to 1";
  if (value.is_string()) {
    std::string s = value.get<std::string>();
    if (s.size() != 7 && s.size() != 9) return MakeError(std::string(expected) + ", not " + Describe(value));
    if (s[0] != '#') return MakeError(std::string(expected) + ", not " + Describe(value));
    float parts[4] = {1, 1, 1, 1};
    // Pair i starts at character 1 + 2i. Seven characters run i = 0 to 2 and leave alpha at its
    // preset 1; nine run to i = 3 and read alpha too. "#FF8000" becomes 1, 0.502, 0, 1.
    for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
      auto byte = HexByte(std::string_view(s).substr(1 + i * 2, 2));
      if (!byte) return MakeError(std::string(expected) + ", not " + Describe(value));
      parts[i] = *byte;
    }
    return Color{parts[0], parts[1], parts[2], parts[3]};
  }
  if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
    float parts[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (!value[i].is_number()) return MakeError(std::string(expected) + ", not " + Describe(value));
      double d = value[i].get<double>();
      // Out-of-range parts are refused, not clamped, so [255, 128, 0] is reported at its first
      // number.
      if (d < 0 || d > 1) return MakeError("colour parts go from 0 to 1, not " + Describe(value[i]));
      parts[i] = static_cast<float>(d);
    }
    return Color{parts[0], parts[1], parts[2], parts[3]};
  }
  return MakeError(std::string(expected) + ", not " + Describe(value));
}

// The size is checked before the elements are touched, so the indexing stays within the array.
Result<Vec2> ParseVec2(const json& value) {
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
    return MakeError("expected [x, y], not " + Describe(value));
  }
  return Vec2{value[0].get<float>(), value[1].get<float>()};
}

Result<Vec3> ParseVec3(const json& value) {
  if (!value.is_array() || value.size() != 3) return MakeError("expected [x, y, z], not " + Describe(value));
  for (const auto& v : value) {
    if (!v.is_number()) return MakeError("expected [x, y, z], not " + Describe(value));
  }
  return Vec3{value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

// An element scale: [x, y, z], [x, y] (z stays 1) or one number for all three.
Result<Vec3> ParseScale(const json& value) {
  if (value.is_number()) {
    float s = value.get<float>();
    return Vec3{s, s, s};
  }
  if (value.is_array() && value.size() == 2) {
    auto xy = ParseVec2(value);
    // The inner parser's message speaks of one form only; it is replaced here and below by one
    // that names all three forms of a scale.
    if (!xy) return MakeError("a scale is [x, y, z], [x, y] or a number, not " + Describe(value));
    return Vec3{xy->x, xy->y, 1};
  }
  auto xyz = ParseVec3(value);
  if (!xyz) return MakeError("a scale is [x, y, z], [x, y] or a number, not " + Describe(value));
  return xyz;
}

// Stream formatting drops trailing zeros, so a limit of 0.5 reads "0.5" in a message, where
// std::to_string would give "0.500000".
std::string FormatNumber(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// Reads one component's fields from its JSON object through the component's own list of
// fields. Every key it reads is ticked off; whatever is left is an unknown key.
class FieldLoader final : public FieldVisitor {
 public:
  // Keeps references to the context and the JSON object, so a loader must not outlive either.
  FieldLoader(LoadContext& ctx, const json& object, std::string where, std::string typeName)
      : ctx_(ctx), object_(object), where_(std::move(where)), type_(std::move(typeName)) {}

  // Marks a key as dealt with. That keeps it out of ReportUnknownKeys and also makes a later Take
  // of the same name return null, which is how ReadBindings claims its key before the component's
  // own field list runs.
  void Consume(const std::string& key) { used_.insert(key); }

  // Makes sense only after the component's Reflect has run, since until then its fields have not
  // been ticked off. "type" is exempt because LoadComponent reads it to create the component.
  void ReportUnknownKeys() {
    for (const auto& [key, value] : object_.items()) {
      if (key == "type" || used_.count(key)) continue;
      ctx_.Fail(where_, Key(key), "unknown key (" + type_ + " has no field of that name)");
    }
  }

  void Int(std::string_view name, int& value, FieldRole role, IntRange range) override {
    const json* v = Take(name, role);
    if (!v) return;
    // A number written with a fraction part, such as 3.0, is a float to the JSON library and is
    // refused here.
    if (!v->is_number_integer()) return Bad(name, "expected a whole number, not " + Describe(*v));
    // Compared at 64 bits before the narrowing cast below, so 3000000000 is judged as itself and
    // not as what would be left of it in an int.
    std::int64_t n = v->get<std::int64_t>();
    if (n < range.min || n > range.max) {
      return Bad(name, std::to_string(n) + " is outside the allowed range " + std::to_string(range.min) + " to " +
                           std::to_string(range.max));
    }
    value = static_cast<int>(n);
  }

  void Float(std::string_view name, float& value, FieldRole role, FloatRange range) override {
    const json* v = Take(name, role);
    if (!v) return;
    if (!v->is_number()) return Bad(name, "expected a number, not " + Describe(*v));
    // The range check runs on the double, before the value is rounded to a float.
    double d = v->get<double>();
    if (d < range.min || d > range.max) {
      return Bad(name, FormatNumber(d) + " is outside the allowed range " + FormatNumber(range.min) + " to " +
                           FormatNumber(range.max));
    }
    value = static_cast<float>(d);
  }

  void Bool(std::string_view name, bool& value, FieldRole role) override {
    const json* v = Take(name, role);
    if (!v) return;
    if (!v->is_boolean()) return Bad(name, "expected true or false, not " + Describe(*v));
    value = v->get<bool>();
  }

  void String(std::string_view name, std::string& value, FieldRole role) override {
    const json* v = Take(name, role);
    if (!v) return;
    if (!v->is_string()) return Bad(name, "expected a string, not " + Describe(*v));
    value = v->get<std::string>();
  }

  void StringList(std::string_view name, std::vector<std::string>& value, FieldRole role) override {
    const json* v = Take(name, role);
    if (!v) return;
    if (!v->is_array()) return Bad(name, "expected a list of strings, not " + Describe(*v));
    // Built aside and moved in at the end, so a wrong item leaves the component's former list
    // whole.
    std::vector<std::string> out;
    for (const auto& item : *v) {
      if (!item.is_string()) return Bad(name, "expected a list of strings, but it holds " + Describe(item));
      out.push_back(item.get<std::string>());
    }
    value = std::move(out);
  }

  void ColorValue(std::string_view name, Color& value, FieldRole role) override {
    const json* v = Take(name, role);
    if (!v) return;
    auto c = ParseColor(*v);
    if (!c) return Bad(name, c.ErrorText());
    value = *c;
  }

  void Vector3(std::string_view name, Vec3& value, FieldRole role) override {
    const json* v = Take(name, role);
    if (!v) return;
    auto parsed = ParseVec3(*v);
    if (!parsed) return Bad(name, parsed.ErrorText());
    value = *parsed;
  }

  // Accepts either a name, matched exactly and with case, or its position in the list. With three
  // names, 0 to 2 are valid and 3 is an error. The value written is the index in both cases.
  void Enum(std::string_view name, int& value, std::span<const char* const> names, FieldRole role) override {
    const json* v = Take(name, role);
    if (!v) return;
    std::string choices;
    // Lists the choices as "First (0), Second (1)", so the message shows both accepted spellings.
    for (std::size_t i = 0; i < names.size(); ++i) {
      choices += (i ? ", " : "") + std::string(names[i]) + " (" + std::to_string(i) + ")";
    }
    if (v->is_string()) {
      std::string text = v->get<std::string>();
      for (std::size_t i = 0; i < names.size(); ++i) {
        if (text == names[i]) {
          value = static_cast<int>(i);
          return;
        }
      }
      return Bad(name, Quote(text) + " is not one of " + choices);
    }
    if (v->is_number_integer()) {
      std::int64_t n = v->get<std::int64_t>();
      if (n < 0 || n >= static_cast<std::int64_t>(names.size())) {
        return Bad(name, std::to_string(n) + " is not one of " + choices);
      }
      value = static_cast<int>(n);
      return;
    }
    Bad(name, "expected one of " + choices + ", not " + Describe(*v));
  }

  void PictureRef(std::string_view name, SpritePtr& value, FieldRole role) override {
    const json* v = Take(name, role);
    if (!v) return;
    // The outer optional tells whether loading worked, the pointer inside whether there is a
    // picture: a JSON null succeeds with an empty pointer and clears the field, while a failure
    // has been reported already and leaves the field alone.
    auto picture = LoadPicture(name, *v);
    if (picture) value = std::move(*picture);
  }

  void PictureList(std::string_view name, std::vector<SpritePtr>& value, FieldRole role) override {
    const json* v = Take(name, role);
    if (!v) return;
    if (!v->is_array()) return Bad(name, "expected a list of picture paths, not " + Describe(*v));
    std::vector<SpritePtr> out;
    for (const auto& item : *v) {
      auto picture = LoadPicture(name, item);
      // One bad path abandons the list, and the field keeps its former pictures. A null item is no
      // failure: it takes its place as an empty pointer, so later items keep their positions.
      if (!picture) return;
      out.push_back(std::move(*picture));
    }
    value = std::move(out);
  }

  void SoundRef(std::string_view name, SoundClipPtr& value, FieldRole role) override {
    const json* v = Take(name, role);
    if (!v) return;
    // An explicit null clears the sound, unlike a missing key, which leaves the component's
    // default in place.
    if (v->is_null()) {
      value = nullptr;
      return;
    }
    if (!v->is_string()) return Bad(name, "expected a sound path or null, not " + Describe(*v));
    std::string path = v->get<std::string>();
    SoundClipPtr clip = ctx_.host.resources.LoadSound(path);
    if (!clip) return Bad(name, "sound " + Quote(path) + " not found in the resources");
    value = std::move(clip);
  }

  // Only queues the view, because the element it names may come later in the file. A view is
  // queued even when the key is absent, so that ResolveViews can look for an element with the
  // field's own name.
  void View(std::string_view name, Element*& value, ViewNeed need,
            const std::function<bool(const Element&)>& hasComponent, std::string_view kind) override {
    std::string key(name);
    Consume(key);
    PendingView pending{&value, need, hasComponent, std::string(kind), key, std::nullopt, where_, Key(key)};
    if (object_.contains(key)) {
      const json& v = object_[key];
      if (!v.is_string() && !v.is_null())
        return Bad(name, "a view is an element name, a path or null, not " + Describe(v));
      // Holds a string or a JSON null from here on; ResolveViews relies on that when it reads the
      // value as a string.
      pending.given = v;
    }
    ctx_.views.push_back(std::move(pending));
  }

 private:
  std::string Key(std::string_view field) const { return type_ + "." + std::string(field); }

  void Bad(std::string_view field, const std::string& message) { ctx_.Fail(where_, Key(field), message); }

  // Finds a field's value and ticks its key off. Null means there is nothing to read: the key is
  // absent, was consumed earlier or belongs to game state, and the visitor methods then leave the
  // field at its default. The pointer leads into the loader's JSON object.
  const json* Take(std::string_view name, FieldRole role) {
    std::string key(name);
    if (used_.count(key)) return nullptr;  // read by the loader itself (a button's bindings)
    auto it = object_.find(key);
    if (it == object_.end()) return nullptr;
    Consume(key);
    // The key has been consumed by now, so a state field gets this one message and is not reported
    // as unknown as well.
    if (role == FieldRole::State) {
      Bad(name, "is game state, which scene files do not set");
      return nullptr;
    }
    return &*it;
  }

  // Returns nullopt only after reporting the fault, so callers need add no message of their own.
  std::optional<SpritePtr> LoadPicture(std::string_view field, const json& v) {
    if (v.is_null()) return SpritePtr{};
    if (!v.is_string()) {
      Bad(field, "expected a picture path or null, not " + Describe(v));
      return std::nullopt;
    }
    std::string path = v.get<std::string>();
    SpritePtr picture = ctx_.host.resources.LoadPicture(path);
    if (!picture) {
      Bad(field, "picture " + Quote(path) + " not found in the resources");
      return std::nullopt;
    }
    return picture;
  }

  LoadContext& ctx_;
  const json& object_;
  std::string where_;
  std::string type_;
  std::set<std::string> used_;
};

// Reads a list such as ["Answers(2)"] into the component's bindings, with the argument left for
// CheckBindings. A missing key leaves the list as it was; a bad entry is reported and the rest are
// still read.
void ReadBindings(LoadContext& ctx, FieldLoader& loader, const json& object, const char* key, const std::string& where,
                  const std::string& typeName, std::vector<ButtonBinding>& out) {
  // Claimed before looking whether the key exists, so a field of this name in the component's own
  // list is passed over either way.
  loader.Consume(key);
  auto it = object.find(key);
  if (it == object.end()) return;
  std::string label = typeName + "." + key;
  if (!it->is_array())
    return ctx.Fail(where, label, "expected a list of bindings such as [\"StartGame\"], not " + Describe(*it));
  // The file's list replaces whatever the component set up for itself; it does not add to it.
  out.clear();
  for (std::size_t i = 0; i < it->size(); ++i) {
    const json& item = (*it)[i];
    std::string itemLabel = label + "[" + std::to_string(i) + "]";
    if (!item.is_string()) {
      ctx.Fail(where, itemLabel, "a binding is a string such as \"Answers(2)\", not " + Describe(item));
      continue;
    }
    auto parsed = ParseBindingText(item.get<std::string>());
    if (!parsed) {
      ctx.Fail(where, itemLabel, parsed.ErrorText());
      continue;
    }
    out.push_back(ButtonBinding{parsed->kind, parsed->operation, {}});
    // The index is the place in the output list, not in the file. If the file's entry 1 is bad,
    // entry 2 lands at index 1, while its label still says [2] so the author finds it.
    ctx.bindings.push_back(PendingBinding{&out, out.size() - 1, parsed->arg, where, itemLabel});
  }
}

// Creates one component and fills its fields. A missing or unknown type ends the work on this
// slot, since without a component there is no field list to check the other keys against.
void LoadComponent(LoadContext& ctx, Element& element, const json& object, const std::string& where,
                   std::size_t index) {
  std::string slot = "components[" + std::to_string(index) + "]";
  if (!object.is_object())
    return ctx.Fail(where, slot, "a component is an object with a \"type\", not " + Describe(object));
  auto typeIt = object.find("type");
  if (typeIt == object.end() || !typeIt->is_string()) return ctx.Fail(where, slot, "a component needs a \"type\"");
  std::string type = typeIt->get<std::string>();
  std::unique_ptr<Component> created = ctx.registry.Create(type);
  if (!created) return ctx.Fail(where, slot + ".type", "unknown component type " + Quote(type));
  // Attached before its fields are read, so the queued pointers lead into a component the scene
  // already owns. The scene has not begun, so Awake waits for Begin.
  Component& component = element.AddComponent(std::move(created));

  FieldLoader loader(ctx, object, where, type);
  // Bindings are read first so that their keys are marked as used when Reflect runs below.
  if (auto* button = dynamic_cast<Button*>(&component)) {
    ReadBindings(ctx, loader, object, "onClick", where, type, button->onClick);
  } else if (auto* input = dynamic_cast<TextInput*>(&component)) {
    ReadBindings(ctx, loader, object, "onEndEdit", where, type, input->onEndEdit);
  }
  component.Reflect(loader);
  loader.ReportUnknownKeys();
  // Remembered instead of checked, because the canvas it names may not have been built yet.
  if (auto* camera = dynamic_cast<Camera*>(&component)) ctx.cameras.emplace_back(camera, where);
}

// Places an element by "box", four numbers handed to BoxLayout, or by "rect", whose keys set the
// layout members one by one. With neither, or for a rect key left out, the element's default
// layout stands.
void LoadLayout(LoadContext& ctx, Element& element, const json& object, const std::string& where) {
  bool hasRect = object.contains("rect");
  bool hasBox = object.contains("box");
  if (hasRect && hasBox) return ctx.Fail(where, "box", "an element has either \"rect\" or \"box\", not both");
  if (hasBox) {
    const json& box = object["box"];
    bool ok = box.is_array() && box.size() == 4;
    // The loop stops as soon as ok is false, so a value that is no array of four is never indexed.
    for (std::size_t i = 0; ok && i < 4; ++i) ok = box[i].is_number();
    if (!ok) return ctx.Fail(where, "box", "expected [x, y, w, h], not " + Describe(box));
    element.layout = BoxLayout(box[0].get<float>(), box[1].get<float>(), box[2].get<float>(), box[3].get<float>());
    return;
  }
  if (!hasRect) return;
  const json& rect = object["rect"];
  if (!rect.is_object())
    return ctx.Fail(where, "rect", "expected an object with anchorMin, anchorMax, pivot, pos, size");
  struct Slot {
    const char* key;
    Vec2* target;
  };
  // Maps the file's key names to the layout members they set. A new rect key needs an entry here
  // and a mention in both messages that list the keys.
  const Slot slots[] = {{"anchorMin", &element.layout.anchorMin},
                        {"anchorMax", &element.layout.anchorMax},
                        {"pivot", &element.layout.pivot},
                        {"pos", &element.layout.anchoredPosition},
                        {"size", &element.layout.sizeDelta}};
  for (const auto& [key, value] : rect.items()) {
    const Slot* slot = nullptr;
    for (const auto& s : slots) {
      if (key == s.key) slot = &s;
    }
    if (!slot) {
      ctx.Fail(where, "rect." + key, "unknown key (a rect has anchorMin, anchorMax, pivot, pos, size)");
      continue;
    }
    auto v = ParseVec2(value);
    if (!v) {
      ctx.Fail(where, "rect." + key, v.ErrorText());
      continue;
    }
    *slot->target = *v;
  }
}

// Builds one element with its components, then its children, depth first. Without a valid name the
// element and its whole subtree are skipped, so faults below it show up only once the name is
// right. Other faults are reported and the element is still built, so its children get checked in
// the same pass.
void LoadElement(LoadContext& ctx, Element& parent, const json& object, const std::string& parentPath,
                 std::size_t index) {
  // Until the name is known, messages use the zero-based position: the third child of /Menu is
  // "/Menu/[2]".
  std::string slot = parentPath + "/[" + std::to_string(index) + "]";
  if (!object.is_object()) return ctx.Fail(slot, "", "an element is an object, not " + Describe(object));
  auto nameIt = object.find("name");
  if (nameIt == object.end()) return ctx.Fail(slot, "name", "every element needs a name");
  if (!nameIt->is_string() || nameIt->get<std::string>().empty()) {
    return ctx.Fail(slot, "name", "a name is a non-empty string, not " + Describe(*nameIt));
  }
  std::string name = nameIt->get<std::string>();
  if (name.find('/') != std::string::npos)
    return ctx.Fail(slot, "name", Quote(name) + " contains '/', which paths use");
  // The root passes an empty parent path, so a top element becomes "/Menu", the same form that
  // Scene::Find takes.
  std::string where = parentPath + "/" + name;

  static const std::set<std::string> kKeys = {"name", "active", "offscreen",  "rect",
                                              "box",  "scale",  "components", "children"};
  for (const auto& [key, value] : object.items()) {
    if (!kKeys.count(key))
      ctx.Fail(where, key,
               "unknown key (an element has "
               "name, active, offscreen, rect, box, scale, components, children)");
  }

  Element& element = parent.AddChild(name);
  if (auto it = object.find("active"); it != object.end()) {
    if (it->is_boolean()) element.SetActive(it->get<bool>());
    else ctx.Fail(where, "active", "expected true or false, not " + Describe(*it));
  }
  if (auto it = object.find("offscreen"); it != object.end()) {
    if (it->is_boolean()) element.SetOffscreen(it->get<bool>());
    else ctx.Fail(where, "offscreen", "expected true or false, not " + Describe(*it));
  }
  LoadLayout(ctx, element, object, where);
  if (auto it = object.find("scale"); it != object.end()) {
    auto scale = ParseScale(*it);
    if (scale) element.scale = *scale;
    else ctx.Fail(where, "scale", scale.ErrorText());
  }
  if (auto it = object.find("components"); it != object.end()) {
    if (!it->is_array()) {
      ctx.Fail(where, "components", "expected a list of components, not " + Describe(*it));
    } else {
      for (std::size_t i = 0; i < it->size(); ++i) LoadComponent(ctx, element, (*it)[i], where, i);
    }
  }
  if (auto it = object.find("children"); it != object.end()) {
    if (!it->is_array()) {
      ctx.Fail(where, "children", "expected a list of elements, not " + Describe(*it));
    } else {
      for (std::size_t i = 0; i < it->size(); ++i) LoadElement(ctx, element, (*it)[i], where, i);
    }
  }
}

// A name unique in the scene, or a path from the root. Fills `error` when neither finds
// exactly one element.
Element* FindElement(const Scene& scene, const std::string& target, std::string& error) {
  if (!target.empty() && target[0] == '/') {
    Element* found = scene.Find(target);
    if (!found) error = "no element at path " + Quote(target);
    return found;
  }
  // Anything without a leading slash is compared as one whole name. LoadElement admits no slash in
  // names, so "Menu/Title" finds nothing here, while "/Menu/Title" is followed as a path. Unlike
  // Scene::Find, which returns null for both, this tells an unknown name from an ambiguous one.
  std::vector<Element*> named = scene.FindAllNamed(target);
  if (named.empty()) {
    error = "no element named " + Quote(target);
    return nullptr;
  }
  if (named.size() > 1) {
    error = Quote(target) + " names " + std::to_string(named.size()) + " elements (" + named[0]->Path() + ", " +
            named[1]->Path() + (named.size() > 2 ? ", ..." : "") + "); give a path";
    return nullptr;
  }
  return named[0];
}

// Points each queued view field at its element. A field is first set to null, so one that is
// optional and absent, or given as null, ends up null instead of keeping an earlier value.
void ResolveViews(LoadContext& ctx) {
  for (auto& view : ctx.views) {
    *view.target = nullptr;
    // With no value in the file, the field's name serves as the element name: a field "MenuCanvas"
    // looks for an element called MenuCanvas.
    std::string target = view.fieldName;
    bool byFieldName = true;
    if (view.given) {
      if (view.given->is_null()) {
        if (view.need == ViewNeed::Required) ctx.Fail(view.where, view.key, "is a required view and cannot be null");
        continue;
      }
      target = view.given->get<std::string>();
      byFieldName = false;
    }
    std::string error;
    Element* found = FindElement(ctx.scene, target, error);
    if (!found) {
      // Tells "not found" from "found several" by the start of FindElement's message. Both of its
      // not-found texts begin with "no element"; if that wording changes, optional views that are
      // absent would become errors.
      bool missing = error.rfind("no element", 0) == 0;
      // Only a view the file does not mention may be absent. A name that was written but not found
      // is an error even for an optional view, and so is a field name that several elements share.
      if (missing && byFieldName && view.need == ViewNeed::Optional) continue;  // the scene does without it
      if (missing && byFieldName) error = "missing required view: " + error;
      ctx.Fail(view.where, view.key, error);
      continue;
    }
    // An empty check accepts any element; otherwise the element must carry the component kind the
    // field asks for.
    if (view.hasComponent && !view.hasComponent(*found)) {
      ctx.Fail(view.where, view.key, found->Path() + " is not a " + view.kind);
      continue;
    }
    *view.target = found;
  }
}

// One component with its own copy of the operations it offers, kept for the checks of bindings and
// keys.
struct OfferedOperations {
  Component* component;
  OperationTable table;
};

// Asks every component for its operations once the tree is complete, in scene order, and leaves
// out those that offer none. The components have not awoken yet, so Operations is called on them
// before Awake.
std::vector<OfferedOperations> CollectOperations(const Scene& scene) {
  std::vector<OfferedOperations> out;
  scene.Walk([&](Element& e) {
    for (const auto& c : e.Components()) {
      OfferedOperations offered{c.get(), {}};
      c->Operations(offered.table);
      if (!offered.table.All().empty()) out.push_back(std::move(offered));
    }
  });
  return out;
}

// The first component in scene order that offers the operation wins, the same rule as
// Scene::FindOperation applies when a button is pressed. An empty kind matches any component. The
// result points into the given tables, so it is valid only while they are kept unchanged.
const Operation* FindOffered(const std::vector<OfferedOperations>& offered, const std::string& kind,
                             const std::string& op) {
  for (const auto& o : offered) {
    if (!kind.empty() && o.component->TypeName() != kind) continue;
    if (const Operation* found = o.table.Find(op)) return found;
  }
  return nullptr;
}

// Checks that each binding names an operation some component offers, and turns its argument text
// into the type that operation takes.
void CheckBindings(LoadContext& ctx, const std::vector<OfferedOperations>& offered) {
  for (auto& pending : ctx.bindings) {
    ButtonBinding& binding = (*pending.list)[pending.index];
    const Operation* op = FindOffered(offered, binding.component, binding.operation);
    if (!op) {
      std::string who =
          binding.component.empty() ? "no component in the scene" : "no " + binding.component + " in the scene";
      ctx.Fail(pending.where, pending.key, who + " offers the operation " + Quote(binding.operation));
      continue;
    }
    auto arg = ConvertOpArg(*op, pending.arg);
    if (!arg) {
      ctx.Fail(pending.where, pending.key, arg.ErrorText());
      continue;
    }
    // Written back into the component's own binding. ReadBindings left it empty, and Scene::Invoke
    // refuses an empty argument for an operation that takes one.
    binding.arg = std::move(*arg);
  }
}

// Only checks that the canvas name leads to exactly one element; the camera keeps the name, not a
// pointer. An empty name gets a message of its own.
void CheckCameras(LoadContext& ctx) {
  for (const auto& [camera, where] : ctx.cameras) {
    if (camera->canvas.empty()) {
      ctx.Fail(where, "Camera.canvas", "a camera names the canvas it renders");
      continue;
    }
    std::string error;
    if (!FindElement(ctx.scene, camera->canvas, error)) ctx.Fail(where, "Camera.canvas", error);
  }
}

// Fills the scene's key bindings. Targets in a list keep their order, which matters:
// Scene::DispatchInput tries them in turn and stops at the first that takes the press.
void LoadKeys(LoadContext& ctx, const json& keys, const std::vector<OfferedOperations>& offered) {
  if (!keys.is_object()) return ctx.Fail("", "keys", "expected an object of key name to target, not " + Describe(keys));
  for (const auto& [name, value] : keys.items()) {
    std::string label = "keys." + name;
    auto key = KeyFromName(name);
    if (!key) {
      ctx.Fail("", label,
               "unknown key name (keys are back, enter, 1 to 4, a to d, tab, backspace, up, down, left, right)");
      continue;
    }
    // One target, or several for a key that means one thing on each screen (Enter plays on
    // the category screen and continues in a game); each presses what is on screen.
    const bool several = value.is_array() && !value.empty();
    // A single target is wrapped so that one loop serves both forms. An empty list does not count
    // as several: it is wrapped as well and then refused below as a target that is not a string,
    // so a key without targets does not pass unnoticed.
    const json targets = several ? value : json::array({value});
    for (std::size_t i = 0; i < targets.size(); ++i) {
      const json& entry = targets[i];
      const std::string where = several ? label + "[" + std::to_string(i) + "]" : label;
      if (!entry.is_string()) {
        ctx.Fail("", where, "expected a target such as \"@Answers(0)\" or an element path, not " + Describe(entry));
        continue;
      }
      std::string target = entry.get<std::string>();
      // With "@" the target is an operation, and the button that calls it is looked up at each
      // press; otherwise it is an element's name or path.
      if (!target.empty() && target[0] == '@') {
        auto parsed = ParseBindingText(std::string_view(target).substr(1));
        if (!parsed) {
          ctx.Fail("", where, parsed.ErrorText());
          continue;
        }
        if (!parsed->kind.empty()) {
          ctx.Fail("", where,
                   "a key target names an operation without a component kind, as in \"@" + parsed->operation + "\"");
          continue;
        }
        const Operation* op = FindOffered(offered, "", parsed->operation);
        if (!op) {
          ctx.Fail("", where, "no component in the scene offers the operation " + Quote(parsed->operation));
          continue;
        }
        // The converted value is only a check and is dropped: the binding keeps the text, which
        // Scene::PressKeyTarget parses again on each press. Without an argument the target passes
        // even if the operation takes one, since FindOperationButton then matches buttons whatever
        // their argument.
        if (parsed->arg) {
          if (auto arg = ConvertOpArg(*op, parsed->arg); !arg) {
            ctx.Fail("", where, arg.ErrorText());
            continue;
          }
        }
      } else {
        // Whether the element carries a button is not asked here; PressKeyTarget looks for one
        // when the key goes down.
        std::string error;
        if (!FindElement(ctx.scene, target, error)) {
          ctx.Fail("", where, error);
          continue;
        }
      }
      ctx.scene.keyBindings.push_back(KeyBinding{*key, target});
    }
  }
}

// One error per line, in the order found. With 30 errors it prints 25 lines and "(5 more errors)";
// with exactly 25 there is no closing line.
std::string JoinErrors(const std::vector<std::string>& errors) {
  std::string out;
  for (std::size_t i = 0; i < errors.size() && i < kMaxReportedErrors; ++i) {
    if (i) out += "\n";
    out += errors[i];
  }
  if (errors.size() > kMaxReportedErrors) {
    out += "\n(" + std::to_string(errors.size() - kMaxReportedErrors) + " more errors)";
  }
  return out;
}

// The scene's default name: "scenes/Menu.json" gives "Menu". Only the last extension goes, so
// "a.b.json" gives "a.b".
std::string StemOf(const std::string& sourceName) {
  std::string stem = sourceName;
  if (auto slash = stem.find_last_of('/'); slash != std::string::npos) stem = stem.substr(slash + 1);
  // A dot in first place is not taken for an extension, or a name such as ".json" would shrink to
  // nothing.
  if (auto dot = stem.rfind('.'); dot != std::string::npos && dot > 0) stem = stem.substr(0, dot);
  return stem;
}

}  // namespace

// The parsed file and the name that messages give it. Defined here, so code that uses
// SceneDocument needs no JSON type.
struct SceneDocument::Parsed {
  json document;
  std::string sourceName;
};

// This constructor takes ownership. The members below are defaulted here and not earlier because
// destroying a unique_ptr to Parsed needs the complete type.
SceneDocument::SceneDocument(std::unique_ptr<Parsed> parsed) : parsed_(std::move(parsed)) {}
SceneDocument::SceneDocument(SceneDocument&&) noexcept = default;
SceneDocument& SceneDocument::operator=(SceneDocument&&) noexcept = default;
SceneDocument::~SceneDocument() = default;

namespace {

// Declared ahead for LoadSceneText; the definition stands in the last unnamed namespace below.
Result<SceneDocument> ParseSceneText(const std::string& text, const std::string& sourceName);

}  // namespace

// Loads from text already in memory. The source name appears in messages and supplies the scene's
// name when the text gives none; no file of that name is opened.
Result<std::unique_ptr<Scene>> LoadSceneText(const std::string& text, const std::string& sourceName, Host& host,
                                             const ComponentRegistry& registry) {
  auto document = ParseSceneText(text, sourceName);
  if (!document) return MakeError(document.ErrorText());
  return BuildScene(document.Value(), host, registry);
}

// Builds a fresh scene from a parsed document. On any error the half-built scene is destroyed on
// return; none of its components has awoken, so Scene::DestroyAll calls no OnDestroy on them.
Result<std::unique_ptr<Scene>> BuildScene(const SceneDocument& parsed, Host& host, const ComponentRegistry& registry) {
  const json& document = parsed.Contents().document;
  const std::string& sourceName = parsed.Contents().sourceName;
  auto scene = std::make_unique<Scene>(host);
  scene->name = StemOf(sourceName);
  LoadContext ctx{sourceName, host, registry, *scene, {}, {}, {}, {}};

  static const std::set<std::string> kKeys = {"scene", "clearColor", "keys", "elements"};
  for (const auto& [key, value] : document.items()) {
    if (!kKeys.count(key)) ctx.Fail("", key, "unknown key (a scene has scene, clearColor, keys, elements)");
  }
  if (auto it = document.find("scene"); it != document.end()) {
    if (it->is_string()) scene->name = it->get<std::string>();
    else ctx.Fail("", "scene", "expected the scene's name as a string, not " + Describe(*it));
  }
  if (auto it = document.find("clearColor"); it != document.end()) {
    auto color = ParseColor(*it);
    if (color) scene->clearColor = *color;
    else ctx.Fail("", "clearColor", color.ErrorText());
  }
  // A scene without the list is an error, but an empty list is accepted and leaves only the root.
  auto elements = document.find("elements");
  if (elements == document.end()) {
    ctx.Fail("", "elements", "a scene needs its list of elements");
  } else if (!elements->is_array()) {
    ctx.Fail("", "elements", "expected a list of elements, not " + Describe(*elements));
  } else {
    for (std::size_t i = 0; i < elements->size(); ++i) LoadElement(ctx, scene->Root(), (*elements)[i], "", i);
  }

  // The tree is complete: now names and operations can be looked up.
  ResolveViews(ctx);
  // Kept in a local for the rest of the function, since the checks of bindings and keys look up
  // operations inside it.
  auto offered = CollectOperations(*scene);
  CheckBindings(ctx, offered);
  CheckCameras(ctx);
  if (auto it = document.find("keys"); it != document.end()) LoadKeys(ctx, *it, offered);

  if (!ctx.errors.empty()) return MakeError(JoinErrors(ctx.errors));
  // The first point at which component hooks run; by now views are set and binding arguments are
  // converted, so Awake can rely on them.
  scene->Begin();
  return scene;
}

// Reads and parses a file without building anything, so it needs neither a host nor a registry. An
// empty file opens well and then fails as invalid JSON.
Result<SceneDocument> ReadSceneDocument(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return MakeError(path + ": cannot open the scene file");
  // Read in one piece into a string of the file's size, not through a growing stream and
  // its copy: the shipped scenes are over 100 KB.
  std::string text;
  in.seekg(0, std::ios::end);
  // A position of -1 means the size could not be told; the block read below is then skipped, as it
  // is for an empty file.
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size > 0) {
    text.resize(static_cast<std::size_t>(size));
    in.read(text.data(), size);
    // Cut back to the bytes that really arrived, or a file that shrank since it was measured would
    // end in zero characters.
    text.resize(static_cast<std::size_t>(in.gcount()));
  }
  // Whatever follows the size seen (a file still being written) is read to its end.
  if (in) text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Tests for a real read fault only; a read that merely reached the end of the file sets other
  // flags.
  if (in.bad()) return MakeError(path + ": cannot read the scene file");
  return ParseSceneText(text, path);
}

Result<std::unique_ptr<Scene>> LoadSceneFile(const std::string& path, Host& host, const ComponentRegistry& registry) {
  auto document = ReadSceneDocument(path);
  if (!document) return MakeError(document.ErrorText());
  return BuildScene(document.Value(), host, registry);
}

namespace {

// Parses the text and makes sure the top level is an object, which BuildScene takes for granted
// when it looks keys up. The library's parse exception ends here and becomes an ordinary error
// result.
Result<SceneDocument> ParseSceneText(const std::string& text, const std::string& sourceName) {
  auto parsed = std::make_unique<SceneDocument::Parsed>();
  parsed->sourceName = sourceName;
  try {
    parsed->document = json::parse(text);
  } catch (const json::parse_error& e) {
    // The library's message carries the line and column; drop its "[json.exception...]" tag.
    std::string what = e.what();
    if (auto tag = what.find("] "); tag != std::string::npos) what = what.substr(tag + 2);
    return MakeError(sourceName + ": not valid JSON: " + what);
  }
  if (!parsed->document.is_object()) return MakeError(sourceName + ": a scene file holds one JSON object");
  return SceneDocument(std::move(parsed));
}

}  // namespace

}  // namespace trivium
