#pragma once
// The advertising test mode, shared by the ad manager and the two game controllers.
#include <span>
#include <string_view>

#include "core/scene/reflect.h"

namespace trivium {

enum class TestMethod { DisableTestMode = 0, UseTestDevice = 1, UseGoogleSampleAdUnit = 2 };

inline constexpr const char* kTestMethodNames[] = {"DisableTestMode", "UseTestDevice", "UseGoogleSampleAdUnit"};

// Lists a TestMethod field under its name; scene files may name the mode or number it.
inline void ReflectTestMethod(FieldVisitor& v, std::string_view name, TestMethod& value,
                              FieldRole role = FieldRole::Editor) {
  int number = static_cast<int>(value);
  v.Enum(name, number, std::span<const char* const>(kTestMethodNames), role);
  value = static_cast<TestMethod>(number);
}

}  // namespace trivium
