# The browser build (emcmake): the libraries scripts/web/libs.sh built from
# Debian's sources into QUELLIX_WEB_PREFIX stand in for the system's, under
# the same target names; quellix_web_program() links the page's program.
set(QUELLIX_WEB_PREFIX "" CACHE PATH "Prefix of the web libraries (scripts/web/libs.sh)")
set(QUELLIX_WEB_FONTS "" CACHE PATH "Folder of the subset fonts (scripts/web/fonts.py)")
set(QUELLIX_WEB_MAX_PIXEL_RATIO 3 CACHE STRING "Cap on devicePixelRatio for the canvas")
if(NOT EXISTS "${QUELLIX_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "QUELLIX_WEB_PREFIX must name the prefix scripts/web/libs.sh printed")
endif()
set(_p "${QUELLIX_WEB_PREFIX}")
function(quellix_web_lib name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARGV2}"
                                           INTERFACE_LINK_LIBRARIES "${ARGV1}")
endfunction()
quellix_web_lib(PkgConfig::SDL2 "${_p}/lib/libSDL2.a" "${_p}/include/SDL2;${_p}/include")
quellix_web_lib(PkgConfig::SDL2_MIXER "${_p}/lib/libSDL2_mixer.a" "${_p}/include/SDL2")
quellix_web_lib(PkgConfig::BULLET
  "${_p}/lib/libBulletDynamics.a;${_p}/lib/libBulletCollision.a;${_p}/lib/libLinearMath.a" "${_p}/include")
quellix_web_lib(PkgConfig::SQLITE3 "${_p}/lib/libsqlite3.a" "${_p}/include")
quellix_web_lib(PkgConfig::GLES "" "")
quellix_web_lib(PkgConfig::EGL "" "")
# Headers only; Debian's copies serve the browser build as they are, through
# a folder of their own (all of /usr/include would bring the host's libc).
set(_headers ${CMAKE_BINARY_DIR}/headers)
file(MAKE_DIRECTORY ${_headers})
foreach(_h glm nlohmann stb)
  if(NOT EXISTS /usr/include/${_h})
    message(FATAL_ERROR "/usr/include/${_h} is missing (scripts/web/setup.sh installs it)")
  endif()
  file(CREATE_LINK /usr/include/${_h} ${_headers}/${_h} SYMBOLIC)
endforeach()
set(GLM_INCLUDE_DIR ${_headers})
set(JSON_INCLUDE_DIR ${_headers})
set(STB_INCLUDE_DIR ${_headers}/stb)

# libc++ 13 has the coroutines only under <experimental/>; web/include gives them their C++20 names.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/include)
add_compile_options(-Wno-deprecated-experimental-coroutine)

function(quellix_web_program)
  # clang 14's coroutine splitting crashes at -O2 on a coroutine awaiting two awaiter types.
  file(GLOB _invoke ${CMAKE_SOURCE_DIR}/toolkit/core/invoke/*.cpp)
  set_source_files_properties(${_invoke} DIRECTORY ${CMAKE_SOURCE_DIR}/toolkit PROPERTIES COMPILE_OPTIONS "-O1")
  set(out ${CMAKE_BINARY_DIR}/web)
  add_executable(quellix main/main_web.cpp)
  target_link_libraries(quellix PRIVATE game)
  set_target_properties(quellix PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${out})
  # emcc's JavaScript passes need acorn, which Debian keeps in /usr/share/nodejs.
  set_property(TARGET quellix PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
  file(GLOB_RECURSE _assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  set_property(TARGET quellix APPEND PROPERTY LINK_DEPENDS "${_assets};${CMAKE_SOURCE_DIR}/web/library_quellix.js")
  # Single thread: no SharedArrayBuffer, so the page needs no isolation headers.
  target_link_options(quellix PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sENVIRONMENT=web -sMODULARIZE=0 -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
    # The game asks for no WebGL extension: enabling every one the browser has
    # costs the context's creation a round trip to the GPU process for each.
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
    "-sEXPORTED_RUNTIME_METHODS=[\"autoResumeAudioContext\",\"dynCall\",\"FS\",\"IDBFS\",\"addRunDependency\",\"removeRunDependency\"]"
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library_quellix.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${QUELLIX_WEB_FONTS}@/assets/fonts"
    "SHELL:--exclude-file *.md")
  # The page and its parts beside the program, copied again whenever one changes.
  file(GLOB _page CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/page/*)
  set(_copies)
  foreach(_f ${_page})
    get_filename_component(_n ${_f} NAME)
    add_custom_command(OUTPUT ${out}/${_n} COMMAND ${CMAKE_COMMAND} -E copy ${_f} ${out}/${_n} DEPENDS ${_f})
    list(APPEND _copies ${out}/${_n})
  endforeach()
  add_custom_command(OUTPUT ${out}/icon.png DEPENDS ${CMAKE_SOURCE_DIR}/assets/textures/logo.png
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/assets/textures/logo.png ${out}/icon.png)
  add_custom_target(quellix_page ALL DEPENDS ${_copies} ${out}/icon.png)
endfunction()

# CMake knows no whole-archive link for this toolchain; wasm-ld takes the
# usual flags (the game and the toolkit link their whole archives, for their
# components' registrars).
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
