# vask_library(<target> [UNITY] [DEPS <targets and libraries>...] [PRIVATE_DEPS ...])
# Builds every .cpp directly in the calling folder (not its subfolders) into one static library,
# leaving out the sources of the folder's parts (vask_library_part), which it links instead.
# A folder with no sources yet becomes an interface library, so its dependants still link.
# UNITY compiles the sources in batches (see vask_unity_build).
function(vask_library target)
  cmake_parse_arguments(ARG "UNITY" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  get_property(part_sources DIRECTORY PROPERTY VASK_PART_SOURCES)
  get_property(part_targets DIRECTORY PROPERTY VASK_PART_TARGETS)
  if(part_sources)
    list(REMOVE_ITEM sources ${part_sources})
  endif()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${target} PUBLIC ${part_targets} ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    if(VASK_SANITIZE)
      # UBSan's vptr check makes a part's code name the type information of classes defined in
      # the rest of the folder, so a sanitizer build links the part with the whole folder (a
      # cycle of static libraries, which the linker resolves by repeating them).
      foreach(part IN LISTS part_targets)
        target_link_libraries(${part} PUBLIC ${target})
      endforeach()
    endif()
    if(ARG_UNITY)
      vask_unity_build(${target})
    endif()
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${target} INTERFACE ${part_targets} ${ARG_DEPS})
  endif()
endfunction()

# vask_library_part(<target> SOURCES <files of the calling folder>... [DEPS ...] [PRIVATE_DEPS ...])
# Builds some sources of the calling folder into a library of their own, for programs that need
# only that part of the folder (the bundle tools need the renderer core, not the font files).
# The part must link on its own: its sources may use only its DEPS, never the rest of the
# folder. The folder's vask_library(), called after it, leaves these sources out and links the
# part. Parts are compiled in batches (see vask_unity_build).
function(vask_library_part target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  vask_unity_build(${target})
  set_property(DIRECTORY APPEND PROPERTY VASK_PART_SOURCES ${ARG_SOURCES})
  set_property(DIRECTORY APPEND PROPERTY VASK_PART_TARGETS ${target})
endfunction()

# vask_line_tables_only(<target>...)
# Programs that only run at build time (the bundle generators) and their libraries keep line
# tables for backtraces but no variable locations in a RelWithDebInfo build, which saves about a
# fifth of their compile time. Their optimisation is unchanged; a Debug build keeps full debug
# information. The game's own libraries are never given this.
function(vask_line_tables_only)
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-g1>)
  endforeach()
endfunction()

# vask_unity_build(<target>)
# Compiles the target's sources in batches of VASK_UNITY_BATCH files, each batch one translation
# unit, so the headers they share are parsed once a batch. Names at file scope (anonymous
# namespaces, statics) must then be unique across the target's sources. Used on the libraries
# the bundle build compiles; VASK_UNITY=OFF compiles file by file.
function(vask_unity_build target)
  if(VASK_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VASK_UNITY_BATCH})
  endif()
endfunction()

# vask_test(<target> [DEPS ...] [LABELS ...])
# One GoogleTest executable from every .cpp in the calling tests folder, registered with CTest.
# Its tests carry the label "unit" and one label a folder of their path under tests/, lower case
# (tests/framework/core: "framework" and "core"; tests/game/Field: "game" and "field"), so
# `ctest -L core` runs one library's tests.
function(vask_test target)
  cmake_parse_arguments(ARG "" "" "DEPS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${target} PRIVATE
    VASK_SOURCE_DIR="${PROJECT_SOURCE_DIR}" VASK_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # Listing the tests of a large sanitizer build on a busy machine takes longer than the default 5 s.
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} TEST_LIST ${target}_TESTS)

  # Tests never touch the user's settings or documents: the default folders point into the
  # build tree. List-valued properties are set here, on the tests the listing found: given to
  # gtest_discover_tests, a list loses every element but its first.
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(TOLOWER "unit/${folder}" labels)
  string(REPLACE "/" ";" labels "${labels}")
  list(APPEND labels ${ARG_LABELS})
  set(home ${CMAKE_CURRENT_BINARY_DIR}/${target}_home)
  set(environment "XDG_CONFIG_HOME=${home}/config" "XDG_DATA_HOME=${home}/data" "XDG_CACHE_HOME=${home}/cache")
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_properties.cmake)
  file(WRITE ${script}
    "if(${target}_TESTS)\n"
    "  set_tests_properties(\${${target}_TESTS} PROPERTIES\n"
    "    ENVIRONMENT [==[${environment}]==] LABELS [==[${labels}]==])\n"
    "endif()\n")
  # After the listing's own include file, which defines ${target}_TESTS.
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# vask_add_subfolders()
# Adds every direct subfolder of the calling folder that has a CMakeLists.txt.
function(vask_add_subfolders)
  file(GLOB dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(d IN LISTS dirs)
    if(IS_DIRECTORY ${d} AND EXISTS ${d}/CMakeLists.txt)
      add_subdirectory(${d})
    endif()
  endforeach()
endfunction()
