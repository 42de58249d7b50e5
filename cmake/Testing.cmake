# tandry_add_test(<name> SOURCES <files...> [LIBS <targets...>])
#   A Qt Test program registered with ctest, run offscreen. Tests build their private profile
#   with TANDRY_TEST_MAIN (tests/common/TestMain.h).
# tandry_add_qml_test(<name> DIR <folder with tst_*.qml> [SOURCES <setup.cpp...>] [LIBS ...])
#   A Qt Quick Test program over the compiled-in QML module.
function(tandry_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  qt_add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test TandryResources TandryTestCommon ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()

function(tandry_add_qml_test name)
  cmake_parse_arguments(ARG "" "DIR" "SOURCES;LIBS" ${ARGN})
  qt_add_executable(${name} ${ARG_SOURCES})
  target_compile_definitions(${name} PRIVATE QUICK_TEST_SOURCE_DIR="${ARG_DIR}")
  target_link_libraries(${name} PRIVATE Qt6::QuickTest Qt6::Quick Qt6::QuickControls2
    TandryQml TandryResources TandryTestCommon ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name} -input "${ARG_DIR}")
  # Quick Test makes the application object itself: give it a private runtime folder here.
  set(_runtime "${CMAKE_BINARY_DIR}/test-runtime/${name}")
  file(MAKE_DIRECTORY "${_runtime}")
  file(CHMOD "${_runtime}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${_runtime}" TIMEOUT 600)
endfunction()
