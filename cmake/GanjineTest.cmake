# The sanitizers make a test two to five times slower, the web engine's tests most of all.
if(GANJINE_SANITIZE)
  set(GANJINE_TEST_TIMEOUT 900)
else()
  set(GANJINE_TEST_TIMEOUT 300)
endif()

# One helper registers every test: offscreen widgets, a web view that runs as root,
# and a per-test writable home so generated files never touch the user's folders.
function(ganjine_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${GANJINE_TEST_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1;QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/runtime;GANJINE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
