# Target helpers: every module, library and test of the tree is declared through these.
include_guard(GLOBAL)
set(VELMORA_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

# velmora_embed_forms(<target> [RECURSE])
# Every form description (*.form) of the calling folder (with RECURSE, and of its subfolders)
# is compiled into the target as a generated source, so the programs carry their windows'
# descriptions.
function(velmora_embed_forms target)
  cmake_parse_arguments(E "RECURSE" "" "" ${ARGN})
  if(E_RECURSE)
    file(GLOB_RECURSE forms CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.form)
  else()
    file(GLOB forms CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.form)
  endif()
  foreach(f ${forms})
    get_filename_component(name ${f} NAME_WE)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/forms/${name}.form.cpp)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DIN=${f} -DOUT=${out} -DNAME=${name} -P ${VELMORA_CMAKE_DIR}/EmbedForm.cmake
      DEPENDS ${f} ${VELMORA_CMAKE_DIR}/EmbedForm.cmake
      COMMENT "Form description ${name}" VERBATIM)
    target_sources(${target} PRIVATE ${out})
  endforeach()
endfunction()

# velmora_unity(<target> [<batch size>])
# The target's sources build in batches (of 32, the test programs' of 8): the shared headers
# (the standard library, the platform's, the precompiled header) are parsed once per batch
# instead of once per source, and the inline code they share is compiled once per batch.
# With -DVELMORA_UNITY_BUILD=OFF everything builds source by source (quicker rebuilds of a
# single edited source).
option(VELMORA_UNITY_BUILD "Build the sources in batches" ON)
function(velmora_unity target)
  if(NOT VELMORA_UNITY_BUILD)
    return()
  endif()
  set(size 32)
  if(ARGC GREATER 1)
    set(size ${ARGV1})
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${size})
  # A batch includes its sources, so their file-local helper types look foreign to GCC.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
endfunction()

# velmora_add_module(<target> [SOURCES ...] [DEPS ...] [QT] [FORMS_RECURSE])
# A static library of the folder it is called from. Without SOURCES every *.cpp of the
# folder (not recursive) is taken. FORMS_RECURSE: the form descriptions of the subfolders too.
function(velmora_add_module target)
  cmake_parse_arguments(M "QT;FORMS_RECURSE" "" "SOURCES;DEPS" ${ARGN})
  if(NOT M_SOURCES)
    file(GLOB M_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_library(${target} STATIC ${M_SOURCES})
  target_link_libraries(${target} PUBLIC velmora_options ${M_DEPS})
  velmora_unity(${target})
  if(M_FORMS_RECURSE)
    velmora_embed_forms(${target} RECURSE)
  else()
    velmora_embed_forms(${target})
  endif()
  if(M_QT)
    target_link_libraries(${target} PUBLIC Qt6::Widgets Qt6::PrintSupport)
  endif()
endfunction()

# velmora_add_shared(<target> [SOURCES ...] [DEPS ...])
function(velmora_add_shared target)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT M_SOURCES)
    file(GLOB M_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_library(${target} SHARED ${M_SOURCES})
  target_link_libraries(${target} PUBLIC velmora_options ${M_DEPS})
  velmora_unity(${target})
endfunction()

# The tests' temporary folder (their databases and files): in the build unless named
# otherwise (CI names one in memory, .ci/run).
set(VELMORA_TEST_TMP_DIR ${CMAKE_BINARY_DIR}/testtmp CACHE PATH "The tests' temporary folder")

# velmora_add_test(<name> [SOURCES ...] [DEPS ...] [QT])
# One test executable = one CTest entry. Without SOURCES every *.cpp of the folder is taken.
# QT tests get a main that creates the application offscreen.
function(velmora_add_test name)
  cmake_parse_arguments(T "QT" "" "SOURCES;DEPS" ${ARGN})
  if(NOT T_SOURCES)
    file(GLOB T_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${name} ${T_SOURCES})
  # The test programs' own sources need no optimisation (the code under test keeps it):
  # they are a third of the build and compile about a third faster without it. Their common
  # headers come precompiled (tests/support/CMakeLists.txt), so the options must stay those
  # of the precompiled headers' targets: -fPIC for every test (Qt's targets add it to some,
  # and GCC takes no precompiled header made with the other one).
  target_compile_options(${name} PRIVATE -O0 -fPIC)
  # Most test programs are one batch anyway; their file-local helpers are unique per eight.
  velmora_unity(${name} 8)
  velmora_embed_forms(${name})
  if(T_QT)
    target_link_libraries(${name} PRIVATE velmora_testsupport_qt)
    target_precompile_headers(${name} REUSE_FROM velmora_testpch_qt)
  else()
    target_link_libraries(${name} PRIVATE velmora_testsupport)
    target_precompile_headers(${name} REUSE_FROM velmora_testpch)
  endif()
  target_link_libraries(${name} PRIVATE ${T_DEPS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VELMORA_SOURCE_DIR=${CMAKE_SOURCE_DIR};VELMORA_TEST_TMP=${VELMORA_TEST_TMP_DIR}"
    TIMEOUT 600)
endfunction()

# velmora_add_server_test(<name> <test target> <gtest filter>)
# The filtered tests of a test program once more with VELMORA_TEST_SERVER set: every
# TestDatabase is then made on the tests' own Firebird server (tests/support/FirebirdServer.h),
# so the links take the server road ("127.0.0.1/<port>:<file>"). Each run starts its own
# server on a free loopback port. Skipped, with the reason, when the server is not installed.
function(velmora_add_server_test name target filter)
  add_test(NAME ${name} COMMAND ${target} --gtest_filter=${filter})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VELMORA_SOURCE_DIR=${CMAKE_SOURCE_DIR};VELMORA_TEST_TMP=${VELMORA_TEST_TMP_DIR};VELMORA_TEST_SERVER=1"
    SKIP_REGULAR_EXPRESSION "Testy na serwerze Firebird pominięte" TIMEOUT 600)
endfunction()

# _velmora_links_widgets(<out> <libraries...>): whether any of the libraries, or any they link
# (targets declared so far), is Qt6::Widgets.
function(_velmora_links_widgets out)
  set(todo ${ARGN})
  set(seen "")
  set(found OFF)
  while(todo AND NOT found)
    list(POP_FRONT todo lib)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
    if(lib STREQUAL "Qt6::Widgets" OR lib STREQUAL "Qt::Widgets")
      set(found ON)
    elseif(TARGET ${lib} AND NOT lib IN_LIST seen)
      list(APPEND seen ${lib})
      get_target_property(type ${lib} TYPE)
      foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
        if(prop STREQUAL "LINK_LIBRARIES" AND type STREQUAL "INTERFACE_LIBRARY")
          continue()
        endif()
        get_target_property(more ${lib} ${prop})
        if(more)
          list(APPEND todo ${more})
        endif()
      endforeach()
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# velmora_add_bench(<name> [SOURCES ...] [DEPS ...])
# Every benchmark lands in <build>/bench, where `make bench` runs each *_bench it finds.
# Their common headers (the standard library, Google Benchmark and, where the benchmark
# links the widgets, Qt's) come precompiled once for all (bench/CMakeLists.txt).
function(velmora_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  velmora_unity(${name})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${B_DEPS})
  _velmora_links_widgets(widgets ${B_DEPS})
  if(widgets)
    target_precompile_headers(${name} REUSE_FROM velmora_benchpch_qt)
  else()
    target_precompile_headers(${name} REUSE_FROM velmora_benchpch)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# velmora_firebird_root(<folder>)
# A Firebird root for the embedded engine: our firebird.conf (SuperClassic) and links to the
# installed engine's plugins, character sets and messages. The programs take the folder
# "firebird" beside them; tests take <build>/firebird (see tests/support).
find_path(VELMORA_FIREBIRD_SYSTEM_ROOT NAMES plugins/libEngine12.so
  PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/firebird/3.0 /usr/lib/firebird/3.0 /opt/firebird
  NO_DEFAULT_PATH REQUIRED)
function(velmora_firebird_root folder)
  file(MAKE_DIRECTORY ${folder})
  configure_file(${CMAKE_SOURCE_DIR}/cmake/firebird.conf.in ${folder}/firebird.conf COPYONLY)
  foreach(entry plugins UDF firebird.msg plugins.conf databases.conf fbtrace.conf intl/fbintl.conf)
    if(EXISTS ${VELMORA_FIREBIRD_SYSTEM_ROOT}/${entry} AND NOT EXISTS ${folder}/${entry})
      get_filename_component(parent ${folder}/${entry} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${VELMORA_FIREBIRD_SYSTEM_ROOT}/${entry} ${folder}/${entry} SYMBOLIC)
    endif()
  endforeach()
  # The character-set module is not taken through a link (the engine then knows no
  # character set but NONE): a copy.
  file(COPY ${VELMORA_FIREBIRD_SYSTEM_ROOT}/intl/libfbintl.so DESTINATION ${folder}/intl FOLLOW_SYMLINK_CHAIN)
endfunction()
