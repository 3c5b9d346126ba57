# The browser build's libraries: what scripts/web-deps.sh built from Debian's source
# packages into build/web-deps/prefix, under the names the desktop build finds through
# pkg-config, so the layers below link the same targets on both.
set(TRIVIUM_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "The prefix that scripts/web-deps.sh fills with the browser build's libraries")
foreach(lib SDL2 SDL2_image SDL2_ttf SDL2_mixer freetype png16 z)
  if(NOT EXISTS "${TRIVIUM_WEB_DEPS}/lib/lib${lib}.a")
    message(FATAL_ERROR "lib${lib}.a is not in ${TRIVIUM_WEB_DEPS}: run scripts/web-deps.sh first")
  endif()
endforeach()

function(trivium_web_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib IN LISTS ARGN)
    list(APPEND libs "${TRIVIUM_WEB_DEPS}/lib/lib${lib}.a")
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${TRIVIUM_WEB_DEPS}/include;${TRIVIUM_WEB_DEPS}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

trivium_web_library(PkgConfig::SDL2 SDL2_ttf SDL2_image SDL2_mixer freetype SDL2)
trivium_web_library(PkgConfig::PNG png16 z)
# Header-only: web-deps.sh copies Debian's headers into the prefix.
trivium_web_library(nlohmann_json::nlohmann_json)
# No threads in the page: a browser shares memory between workers only on cross-origin
# isolated pages, which an ordinary static host does not serve.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# What emscripten 3.1.6's C++ library lacks of C++20 and the game uses (web/compat/).
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/compat")
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/web/compat/float_from_chars.h"
  # The compiler names the experimental coroutine traits that web/compat/coroutine maps.
  -Wno-deprecated-experimental-coroutine)

# Debian's emscripten runs its JavaScript tools on whatever node is first on PATH, which
# may not look into Debian's own node modules (acorn), so the link is told where they are.
if(EXISTS /usr/share/nodejs)
  set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
endif()
