# The browser edition's toolchain: Emscripten's own toolchain file, found
# wherever Emscripten is installed (an emsdk checkout, a distribution's
# package), so that the wasm preset names no path of one machine. The root is
# $EMSCRIPTEN_ROOT where it is set, else what em-config on PATH says.
if(DEFINED ENV{EMSCRIPTEN_ROOT})
  set(QDF4GAME_EMSCRIPTEN_ROOT "$ENV{EMSCRIPTEN_ROOT}")
else()
  find_program(QDF4GAME_EM_CONFIG em-config)
  if(NOT QDF4GAME_EM_CONFIG)
    message(FATAL_ERROR "Emscripten not found: put em-config on PATH or set EMSCRIPTEN_ROOT")
  endif()
  execute_process(COMMAND ${QDF4GAME_EM_CONFIG} EMSCRIPTEN_ROOT
                  OUTPUT_VARIABLE QDF4GAME_EMSCRIPTEN_ROOT OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE QDF4GAME_EM_CONFIG_STATUS)
  if(NOT QDF4GAME_EM_CONFIG_STATUS EQUAL 0)
    message(FATAL_ERROR "em-config EMSCRIPTEN_ROOT failed (${QDF4GAME_EM_CONFIG_STATUS})")
  endif()
endif()
include("${QDF4GAME_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")
