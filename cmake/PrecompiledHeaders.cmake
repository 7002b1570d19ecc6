# With LUMI_PCH the headers of the standard library, Qt and GoogleTest that
# nearly every source includes are parsed once per build instead of once per
# source: they are most of what a source costs to compile, and CI builds
# everything twice (release and instrumented) on two cores with a cold cache.
# Developers' builds leave it off: there a source that forgets an include
# fails to compile instead of being saved by the precompiled header.
#
# One precompiled header serves the subsystem libraries (lumi_platform's:
# standard library and Qt Core and Gui only, so that modules/ stays without
# widgets; lumi_modules, built without Qt Widgets and so with other
# definitions, compiles the same of its own), one every program and library of tests/, fuzz/ and bench/ that
# uses GoogleTest (lumi_testmain's, with Qt Widgets and GoogleTest), one the
# others there (lumi_program_headers', the same without GoogleTest, whose
# settings differ). A new test program, harness, fuzz target or benchmark
# takes the one that fits without being named here. Where the compiler finds
# a precompiled header unfit for a source (other definitions of a macro it
# depends on), it says so and reads the headers themselves: the result is the
# same, only slower, so that warning is no error.

set(LUMI_PCH_LIBRARY_HEADERS
    <algorithm> <functional> <map> <memory> <optional> <utility> <vector>
    <QByteArray> <QColor> <QDateTime> <QDir> <QFile> <QFileInfo> <QFont> <QHash> <QImage>
    <QList> <QMap> <QObject> <QPainter> <QPointer> <QString> <QStringList> <QTimer> <QVariant>)
set(LUMI_PCH_PROGRAM_HEADERS
    ${LUMI_PCH_LIBRARY_HEADERS}
    <chrono> <filesystem> <future> <random>
    <QAction> <QApplication> <QBuffer> <QCheckBox> <QComboBox> <QDialog> <QElapsedTimer>
    <QKeyEvent> <QLabel> <QLineEdit> <QListWidget> <QMenu> <QMouseEvent> <QPlainTextEdit>
    <QPushButton> <QTabWidget> <QTemporaryDir> <QToolButton> <QTreeWidget> <QWidget>)
set(LUMI_PCH_TEST_HEADERS ${LUMI_PCH_PROGRAM_HEADERS} <gtest/gtest.h>)

function(lumi_precompile_library_headers target)
  if(NOT LUMI_PCH)
    return()
  endif()
  target_compile_options(${target} PRIVATE -Wno-error=invalid-pch)
  if(target MATCHES "^lumi_(platform|modules)$")
    target_precompile_headers(${target} PRIVATE ${LUMI_PCH_LIBRARY_HEADERS})
  else()
    target_precompile_headers(${target} REUSE_FROM lumi_platform)
  endif()
endfunction()

# Every executable and static library defined in the given folders and the
# folders below them.
function(lumi_precompile_program_headers)
  if(NOT LUMI_PCH OR NOT TARGET lumi_testmain)
    return()
  endif()
  target_precompile_headers(lumi_testmain PRIVATE ${LUMI_PCH_TEST_HEADERS})
  target_compile_options(lumi_testmain PRIVATE -Wno-error=invalid-pch)
  set(_source ${CMAKE_BINARY_DIR}/lumi_program_headers.cpp)
  if(NOT EXISTS ${_source})
    file(WRITE ${_source} "")
  endif()
  add_library(lumi_program_headers STATIC ${_source})
  set_target_properties(lumi_program_headers PROPERTIES AUTOMOC OFF)
  target_link_libraries(lumi_program_headers PRIVATE Qt6::Widgets)
  target_precompile_headers(lumi_program_headers PRIVATE ${LUMI_PCH_PROGRAM_HEADERS})
  set(_dirs ${ARGN})
  while(_dirs)
    list(POP_FRONT _dirs _dir)
    get_property(_subdirs DIRECTORY ${_dir} PROPERTY SUBDIRECTORIES)
    list(APPEND _dirs ${_subdirs})
    get_property(_targets DIRECTORY ${_dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(_t IN LISTS _targets)
      get_target_property(_type ${_t} TYPE)
      if(_t STREQUAL "lumi_testmain" OR NOT _type MATCHES "^(EXECUTABLE|STATIC_LIBRARY)$")
        continue()
      endif()
      target_compile_options(${_t} PRIVATE -Wno-error=invalid-pch)
      get_target_property(_links ${_t} LINK_LIBRARIES)
      if(_links MATCHES "(^|;)(lumi_testmain|GTest::gtest)(;|$)")
        target_precompile_headers(${_t} REUSE_FROM lumi_testmain)
      else()
        target_precompile_headers(${_t} REUSE_FROM lumi_program_headers)
      endif()
    endforeach()
  endwhile()
endfunction()
