# Debian's hardening for the optimised builds that the package is made from: the flags that
# dpkg-buildflags gives with every hardening feature on (the strong stack protector,
# _FORTIFY_SOURCE, read-only relocations bound at start; PIE is the compiler's default),
# and debug information, which the package splits off into its -dbgsym package.
# The build type keeps its own optimisation level. scripts/package.sh checks the result.
option(TRIVIUM_HARDENING "Give optimised builds Debian's hardening flags (dpkg-buildflags)" ON)
if(TRIVIUM_HARDENING AND NOT EMSCRIPTEN AND NOT TRIVIUM_SANITIZE AND NOT TRIVIUM_TSAN AND NOT TRIVIUM_FUZZ)
  find_program(DPKG_BUILDFLAGS dpkg-buildflags)
  if(DPKG_BUILDFLAGS)
    set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
    foreach(kind CFLAGS CXXFLAGS CPPFLAGS LDFLAGS)
      execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all "${DPKG_BUILDFLAGS}" --get ${kind}
        WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}" OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
      separate_arguments(flags UNIX_COMMAND "${flags}")
      list(FILTER flags EXCLUDE REGEX "^-O[0-9sg]?$")
      foreach(flag IN LISTS flags)
        if(kind STREQUAL "LDFLAGS")
          add_link_options("$<${optimised}:${flag}>")
        elseif(kind STREQUAL "CFLAGS")
          add_compile_options("$<$<AND:${optimised},$<COMPILE_LANGUAGE:C>>:${flag}>")
        elseif(kind STREQUAL "CXXFLAGS")
          add_compile_options("$<$<AND:${optimised},$<COMPILE_LANGUAGE:CXX>>:${flag}>")
        else()
          add_compile_options("$<${optimised}:${flag}>")
        endif()
      endforeach()
    endforeach()
  else()
    message(STATUS "dpkg-buildflags not found: optimised builds get no hardening flags")
  endif()
endif()
