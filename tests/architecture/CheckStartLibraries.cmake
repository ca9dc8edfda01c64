# The program starts without the web engine's libraries: they are most of what loading and
# relocating would cost at start, and the page engine module brings them when a page is first
# shown. Fails when the program's own closure of libraries holds any of them. Run with
#   cmake -DPROGRAM=build/src/app/ganjine -P CheckStartLibraries.cmake
execute_process(COMMAND ldd ${PROGRAM} OUTPUT_VARIABLE libraries RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ldd ${PROGRAM} failed (${status})")
endif()
string(REGEX MATCHALL "libQt6(WebEngine|Quick|Qml)[A-Za-z]*\\.so" heavy "${libraries}")
if(heavy)
  list(REMOVE_DUPLICATES heavy)
  message(FATAL_ERROR "${PROGRAM} loads at start: ${heavy}")
endif()
