# The toolkit's compile-time switches, from one build preset.
#
#   -DQUELLIX_BUILD_PRESET=Debug|Release|Master   (default Debug)
#   -DDEBUG_GIZMOS=ON|OFF|AUTO                    (AUTO: as the preset says)
#
# A symbol is defined in every preset up to its highest one (None < Debug <
# Release < Master), so a symbol whose highest preset is None is defined only
# when switched on by hand. Keep this table in step with
# toolkit/core/build/scripting_symbols.cpp; a test compares the two.
set(ORVANE_SCRIPTING_SYMBOLS
  "DEBUG_EVENT_HANDLER:None:Debug Event Handler"
  "MANAGED_BEHAVIOURS_USE_TRY_CATCH:Master:Managed Behaviours TryCatch"
  "DEBUG_GIZMOS:Release:Debug Gizmos"
  "DEBUG_LOGS:Release:Debug Logs"
  "DEBUG_LOGS_USE_TYPE:Debug:Debug Logs use [TYPE]"
  "DEBUG_MENU:Release:Debug Menu")

set(_orvane_presets None Debug Release Master)
set(QUELLIX_BUILD_PRESET Debug CACHE STRING "Build preset: Debug, Release or Master")
set_property(CACHE QUELLIX_BUILD_PRESET PROPERTY STRINGS Debug Release Master)
if(NOT QUELLIX_BUILD_PRESET MATCHES "^(Debug|Release|Master)$")
  message(FATAL_ERROR "QUELLIX_BUILD_PRESET is '${QUELLIX_BUILD_PRESET}'; expected Debug, Release or Master")
endif()
list(FIND _orvane_presets ${QUELLIX_BUILD_PRESET} _orvane_preset_value)

set(ORVANE_DEFINED_SYMBOLS "")
set(_orvane_forced "")
foreach(entry IN LISTS ORVANE_SCRIPTING_SYMBOLS)
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 symbol)
  list(GET parts 1 highest)
  list(GET parts 2 label)
  set(${symbol} AUTO CACHE STRING "${label}: ON, OFF or AUTO (defined up to the ${highest} preset)")
  set_property(CACHE ${symbol} PROPERTY STRINGS AUTO ON OFF)
  if(${symbol} STREQUAL "AUTO")
    list(FIND _orvane_presets ${highest} highest_value)
    if(_orvane_preset_value LESS_EQUAL highest_value)
      set(symbol_on TRUE)
    else()
      set(symbol_on FALSE)
    endif()
  else()
    list(APPEND _orvane_forced ${symbol})
    if(${symbol})
      set(symbol_on TRUE)
    else()
      set(symbol_on FALSE)
    endif()
  endif()
  if(symbol_on)
    list(APPEND ORVANE_DEFINED_SYMBOLS ${symbol})
  endif()
endforeach()

# The toolkit target defines the symbols for everything built on it
# (toolkit/CMakeLists.txt); the names also go into a generated header for
# --version and the tests, so switching presets leaves the engine layer alone.
string(REPLACE ";" " " QUELLIX_DEFINED_SYMBOLS_TEXT "${ORVANE_DEFINED_SYMBOLS}")
string(REPLACE ";" " " QUELLIX_FORCED_SYMBOLS_TEXT "${_orvane_forced}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_preset.h.in ${CMAKE_BINARY_DIR}/generated/quellix_build_preset.h @ONLY)
message(STATUS "Build preset ${QUELLIX_BUILD_PRESET}; symbols: ${QUELLIX_DEFINED_SYMBOLS_TEXT}")
