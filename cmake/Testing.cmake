# tandry_add_test(<name> SOURCES <files...> [LIBS <targets...>])
#   A Qt Test program registered with ctest, run offscreen. Tests build their private profile
#   with TANDRY_TEST_MAIN (tests/common/TestMain.h).
# tandry_add_qml_test(<name> DIR <folder with tst_*.qml> [SOURCES <setup.cpp...>] [LIBS ...]
#                     [EACH_FILE] [ON_XVFB])
#   A Qt Quick Test program over the compiled-in QML module. EACH_FILE runs every tst_*.qml of
#   the folder in a process of its own, as a test named <name>_<file>. ON_XVFB runs it on an X
#   display of its own with OpenGL and the threaded render loop, as on a desktop, in place of
#   the offscreen platform.
# tandry_add_window_test(<name> DIR <folder with tst_*.qml> [LIBS ...] [ON_XVFB])
#   Qt Quick Test files that build the whole planner window over its real services
#   (tests/common/RealWindow.h), each in a process of its own, as <name>_<file>.
function(tandry_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  qt_add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test TandryResources TandryTestCommon ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()

function(tandry_add_qml_test name)
  cmake_parse_arguments(ARG "EACH_FILE;ON_XVFB" "DIR" "SOURCES;LIBS" ${ARGN})
  qt_add_executable(${name} ${ARG_SOURCES})
  target_compile_definitions(${name} PRIVATE QUICK_TEST_SOURCE_DIR="${ARG_DIR}")
  target_link_libraries(${name} PRIVATE Qt6::QuickTest Qt6::Quick Qt6::QuickControls2
    TandryQml TandryResources TandryQmlTestSetup ${ARG_LIBS})
  # Quick Test makes the application object itself: give it a private runtime folder here.
  set(_runtime "${CMAKE_BINARY_DIR}/test-runtime/${name}")
  file(MAKE_DIRECTORY "${_runtime}")
  file(CHMOD "${_runtime}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set(_tests)
  set(_run ${name})
  if(ARG_ON_XVFB)
    set(_run "${PROJECT_SOURCE_DIR}/tests/common/on-xvfb.sh" $<TARGET_FILE:${name}>)
  endif()
  if(ARG_EACH_FILE)
    file(GLOB _files CONFIGURE_DEPENDS "${ARG_DIR}/tst_*.qml")
    foreach(_file IN LISTS _files)
      get_filename_component(_stem "${_file}" NAME_WE)
      add_test(NAME ${name}_${_stem} COMMAND ${_run} -input "${_file}")
      list(APPEND _tests ${name}_${_stem})
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${_run} -input "${ARG_DIR}")
    set(_tests ${name})
  endif()
  set_tests_properties(${_tests} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${_runtime}" TIMEOUT 600)
endfunction()

function(tandry_add_window_test name)
  cmake_parse_arguments(ARG "ON_XVFB" "DIR" "LIBS" ${ARGN})
  set(_display)
  if(ARG_ON_XVFB)
    set(_display ON_XVFB)
  endif()
  set(_main "${CMAKE_CURRENT_BINARY_DIR}/${name}_main.cpp")
  file(CONFIGURE OUTPUT "${_main}" CONTENT
    "#include \"tests/common/RealWindow.h\"\nTANDRY_REAL_WINDOW_TEST_MAIN(${name})\n")
  tandry_add_qml_test(${name} DIR "${ARG_DIR}" EACH_FILE ${_display} SOURCES "${_main}"
    LIBS TandryWindowTest ${ARG_LIBS})
endfunction()
