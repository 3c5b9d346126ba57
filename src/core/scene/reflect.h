#pragma once
// One description of a component's fields serves three jobs: loading a scene file,
// dumping an element, and the runner's `state`. A component lists its fields once in
// Reflect(); each visitor does its own job with them.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/types.h"

namespace trivium {

class Element;

// Editor fields come from scene files; state fields are only dumped.
enum class FieldRole { Editor, State };
// A view that a scene must have, or one that may be absent (tested before each use).
enum class ViewNeed { Required, Optional };

struct IntRange {
  int min = INT32_MIN;
  int max = INT32_MAX;
};
struct FloatRange {
  float min = -3.4e38f;
  float max = 3.4e38f;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Int(std::string_view name, int& value, FieldRole role = FieldRole::Editor, IntRange range = {}) = 0;
  virtual void Float(std::string_view name, float& value, FieldRole role = FieldRole::Editor,
                     FloatRange range = {}) = 0;
  virtual void Bool(std::string_view name, bool& value, FieldRole role = FieldRole::Editor) = 0;
  virtual void String(std::string_view name, std::string& value, FieldRole role = FieldRole::Editor) = 0;
  virtual void StringList(std::string_view name, std::vector<std::string>& value,
                          FieldRole role = FieldRole::Editor) = 0;
  virtual void ColorValue(std::string_view name, Color& value, FieldRole role = FieldRole::Editor) = 0;
  virtual void Vector3(std::string_view name, Vec3& value, FieldRole role = FieldRole::Editor) = 0;
  // An enumeration stored as its integer; scene files may name it ("Offline") or number it.
  virtual void Enum(std::string_view name, int& value, std::span<const char* const> names,
                    FieldRole role = FieldRole::Editor) = 0;
  virtual void PictureRef(std::string_view name, SpritePtr& value, FieldRole role = FieldRole::Editor) = 0;
  virtual void PictureList(std::string_view name, std::vector<SpritePtr>& value,
                           FieldRole role = FieldRole::Editor) = 0;
  virtual void SoundRef(std::string_view name, SoundClipPtr& value, FieldRole role = FieldRole::Editor) = 0;
  // A reference to an element. By default the element whose name is the field's name;
  // a scene file may give another name or a path. `hasComponent` checks that the element
  // carries what the field needs (kind names it in errors).
  virtual void View(std::string_view name, Element*& value, ViewNeed need,
                    const std::function<bool(const Element&)>& hasComponent = {},
                    std::string_view kind = "element") = 0;
};

}  // namespace trivium
