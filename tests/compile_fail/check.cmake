# cmake -DCOMPILER=... -DFLAGS_FILE=... -DSOURCE=... -DCASE=... -DEXPECT=regex -P check.cmake
# Compiles SOURCE with CASE defined (syntax only). CASE "none" must compile;
# any other must fail with a message matching EXPECT.
file(READ ${FLAGS_FILE} flags)
string(STRIP "${flags}" flags)
separate_arguments(flags UNIX_COMMAND "${flags}")
set(define)
if(NOT CASE STREQUAL "none")
  set(define -D${CASE})
endif()
execute_process(COMMAND ${COMPILER} ${flags} -std=c++20 -fsyntax-only -Werror=unused-result ${define} ${SOURCE}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(CASE STREQUAL "none")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the cases file does not compile by itself:\n${err}")
  endif()
elseif(rc EQUAL 0)
  message(FATAL_ERROR "${CASE} compiled; it must not")
elseif(NOT err MATCHES "${EXPECT}")
  message(FATAL_ERROR "${CASE} failed, but not with \"${EXPECT}\":\n${err}")
else()
  message(STATUS "${CASE} refused as it should be")
endif()
