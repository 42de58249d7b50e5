# Compiled-in resource trees: fonts, icons, stickers, images and migrations. Each tree gets a
# .qrc written at configure time from the files present and is compiled by rcc's two-pass
# "big resources" mode, which skips the huge generated C++ file (the fonts alone are 19 MB).
# tandryInitResources() (resources/) registers every tree; the executable and tests call it.

function(tandry_write_qrc name prefix)
  set(_qrc "${CMAKE_BINARY_DIR}/resources/${name}.qrc")
  set(_body "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"${prefix}\">\n")
  foreach(_dir IN LISTS ARGN)
    file(GLOB_RECURSE _files CONFIGURE_DEPENDS RELATIVE "${CMAKE_SOURCE_DIR}"
      "${CMAKE_SOURCE_DIR}/${_dir}/*")
    list(FILTER _files EXCLUDE REGEX "(^|/)\\.[^/]*$")
    list(SORT _files)
    foreach(_f IN LISTS _files)
      string(APPEND _body "  <file alias=\"${_f}\">${CMAKE_SOURCE_DIR}/${_f}</file>\n")
    endforeach()
  endforeach()
  string(APPEND _body "</qresource>\n</RCC>\n")
  file(CONFIGURE OUTPUT "${_qrc}" CONTENT "${_body}")
  set(_tandry_qrc_${name} "${_qrc}" PARENT_SCOPE)
  list(LENGTH _files _count)
  set(_tandry_count_${name} ${_count} PARENT_SCOPE)
  set(_tandry_files_${name} ${_files} PARENT_SCOPE)
endfunction()

set(TANDRY_RESOURCE_TREES fonts icons stickers images migrations)
set(_resource_objects)
set(_resource_inits)
foreach(_tree IN LISTS TANDRY_RESOURCE_TREES)
  tandry_write_qrc(${_tree} "/" ${_tree})
  if(_tandry_count_${_tree} GREATER 0)
    set(_objs)
    qt_add_big_resources(_objs "${_tandry_qrc_${_tree}}" OPTIONS --no-compress)
    list(APPEND _resource_objects ${_objs})
    string(APPEND _resource_inits "    Q_INIT_RESOURCE(${_tree});\n")
  endif()
endforeach()
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/resources/ResourceTrees.inc" CONTENT "${_resource_inits}")

# The bundled font files by name: listing the folder at run time would read every file's header.
set(_font_files "")
foreach(_f IN LISTS _tandry_files_fonts)
  if(_f MATCHES "\\.ttf$")
    string(APPEND _font_files "    QStringLiteral(\":/${_f}\"),\n")
  endif()
endforeach()
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/resources/FontFiles.inc" CONTENT "${_font_files}")

qt_add_library(TandryResources STATIC resources/Resources.cpp resources/Resources.h ${_resource_objects})
target_include_directories(TandryResources PUBLIC ${CMAKE_SOURCE_DIR}
  PRIVATE "${CMAKE_BINARY_DIR}/resources")
target_link_libraries(TandryResources PUBLIC Qt6::Core)
