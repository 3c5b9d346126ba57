# The browser build's own targets: the web backends, the app layer without the desktop's
# composition and its party host (the page hosts no party), and the page (trivium.js,
# trivium.wasm, trivium.data, index.html).
trivium_library(trivium_web DIRS src/platform/web EXPOSE platform/web)
target_link_libraries(trivium_web PUBLIC trivium_core trivium_posix PRIVATE trivium_sdl)

trivium_library(trivium_app DIRS src/app EXPOSE app EXCLUDE src/app/app.cpp src/app/party_panel.cpp)
target_link_libraries(trivium_app PUBLIC trivium_modes trivium_variants trivium_share trivium_quiz trivium_menus trivium_ads
  trivium_questions trivium_sdl trivium_web trivium_desktop trivium_mobile trivium_posix trivium_core)

add_executable(trivium src/app/web/web_main.cpp)
target_link_libraries(trivium PRIVATE trivium_app)
set(web_library "${CMAKE_SOURCE_DIR}/src/platform/web/library_trivium.js")
set_target_properties(trivium PROPERTIES SUFFIX ".js" LINK_DEPENDS "${web_library}")
target_link_options(trivium PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1
  -sEXIT_RUNTIME=0
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free"
  "-sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,stringToUTF8,lengthBytesUTF8,addRunDependency,removeRunDependency"
  -lidbfs.js
  "--js-library=${web_library}"
  # The assets as the desktop reads them, under /assets in the page's file system.
  "--preload-file=${TRIVIUM_ASSETS_DIR}@/assets"
  "--exclude-file=${TRIVIUM_ASSETS_DIR}/banks/online"
  # Left out of the first download, fetched from lazy/ when first read (core/lazy_files.h).
  "--exclude-file=${TRIVIUM_ASSETS_DIR}/fonts/DroidSansFallback.ttf"
  "--exclude-file=${TRIVIUM_ASSETS_DIR}/Images/flags"
  "--exclude-file=${TRIVIUM_ASSETS_DIR}/Images/landmarks"
  "--exclude-file=${TRIVIUM_ASSETS_DIR}/sounds/menu_loop.wav"
  "--exclude-file=${TRIVIUM_ASSETS_DIR}/sounds/level_up.wav"
  "--exclude-file=${TRIVIUM_ASSETS_DIR}/avatars")
# The page is ours; emscripten's generated one is not used. The game's own pages (privacy,
# help) are served beside it, as the settings page's links name them.
configure_file("${CMAKE_SOURCE_DIR}/web/index.html" "${CMAKE_BINARY_DIR}/index.html" COPYONLY)
file(GLOB game_pages CONFIGURE_DEPENDS RELATIVE "${TRIVIUM_ASSETS_DIR}" "${TRIVIUM_ASSETS_DIR}/pages/*")
foreach(page IN LISTS game_pages)
  configure_file("${TRIVIUM_ASSETS_DIR}/${page}" "${CMAKE_BINARY_DIR}/${page}" COPYONLY)
endforeach()
# What the page leaves out of trivium.data: beside it under lazy/, listed in lazy/files.txt.
file(GLOB_RECURSE lazy_files CONFIGURE_DEPENDS RELATIVE "${TRIVIUM_ASSETS_DIR}"
  "${TRIVIUM_ASSETS_DIR}/fonts/DroidSansFallback.ttf" "${TRIVIUM_ASSETS_DIR}/Images/flags/*"
  "${TRIVIUM_ASSETS_DIR}/Images/landmarks/*" "${TRIVIUM_ASSETS_DIR}/sounds/menu_loop.wav"
  "${TRIVIUM_ASSETS_DIR}/sounds/level_up.wav" "${TRIVIUM_ASSETS_DIR}/avatars/*")
set(lazy_list "")
foreach(file IN LISTS lazy_files)
  configure_file("${TRIVIUM_ASSETS_DIR}/${file}" "${CMAKE_BINARY_DIR}/lazy/${file}" COPYONLY)
  string(APPEND lazy_list "${file}\n")
endforeach()
file(WRITE "${CMAKE_BINARY_DIR}/lazy/files.txt" "${lazy_list}")
# The app around the page: its manifest and icons, and the service worker that keeps the
# game for offline play, written after each link with the build's id (cmake/web_offline.cmake).
set(app_files manifest.webmanifest icons/icon-192.png icons/icon-512.png icons/maskable-512.png)
foreach(file IN LISTS app_files)
  configure_file("${CMAKE_SOURCE_DIR}/web/${file}" "${CMAKE_BINARY_DIR}/${file}" COPYONLY)
endforeach()
set(offline_files index.html trivium.js trivium.wasm trivium.data lazy/files.txt ${app_files} ${game_pages})
add_custom_command(TARGET trivium POST_BUILD
  COMMAND "${CMAKE_COMMAND}" "-DBUILD_DIR=${CMAKE_BINARY_DIR}" "-DTEMPLATE=${CMAKE_SOURCE_DIR}/web/sw.js"
          "-DFILES=${offline_files}" -P "${CMAKE_SOURCE_DIR}/cmake/web_offline.cmake"
  VERBATIM)

# The files that scripts/serve_web.py may serve, and nothing else: the page, its script,
# WebAssembly and data from this folder, and the downloadable banks and their pictures from
# the assets. Globbed again at each build, so a new picture is served once it is built.
file(GLOB_RECURSE served_banks CONFIGURE_DEPENDS RELATIVE "${TRIVIUM_ASSETS_DIR}" "${TRIVIUM_ASSETS_DIR}/banks/online/*.xml")
file(GLOB_RECURSE served_pictures CONFIGURE_DEPENDS RELATIVE "${TRIVIUM_ASSETS_DIR}" "${TRIVIUM_ASSETS_DIR}/Images/*")
set(served_files "")
foreach(file index.html trivium.js trivium.wasm trivium.data sw.js lazy/files.txt ${app_files} ${game_pages})
  string(APPEND served_files "build ${file}\n")
endforeach()
foreach(file IN LISTS lazy_files)
  string(APPEND served_files "build lazy/${file}\n")
endforeach()
foreach(file IN LISTS served_banks served_pictures)
  string(APPEND served_files "assets ${file}\n")
endforeach()
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/served-files.txt" CONTENT "${served_files}" @ONLY)
