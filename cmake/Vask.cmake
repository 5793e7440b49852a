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
# the bundle build compiles; VASK_UNITY=OFF compiles file by file. A source with the property
# SKIP_UNITY_BUILD_INCLUSION, or with compile flags of its own (set anywhere in the calling
# folder), compiles on its own.
# The batch files are written here rather than by CMake's UNITY_BUILD, whose batches include
# their sources by absolute path: these include them by their path in the repository (found
# through the repository's include folder), so a clone in another folder compiles the same text
# and hits the cache an earlier clone filled.
function(vask_unity_build target)
  if(VASK_UNITY)
    # At the end of the folder, when every source property of it is set.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL vask_write_unity_batches [[${target}]])")
  endif()
endfunction()

function(vask_write_unity_batches target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(batched "")
  foreach(source IN LISTS sources)
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${source_dir})
    file(RELATIVE_PATH in_repository ${PROJECT_SOURCE_DIR} ${source})
    # As CMake's own batches: a source with flags of its own compiles on its own.
    set(alone FALSE)
    foreach(property SKIP_UNITY_BUILD_INCLUSION COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
      get_source_file_property(value ${source} ${property})
      if(value)
        set(alone TRUE)
      endif()
    endforeach()
    if(source MATCHES "\\.cpp$" AND NOT in_repository MATCHES "^\\.\\./" AND NOT alone)
      list(APPEND batched ${source})
    endif()
  endforeach()
  list(LENGTH batched count)
  set(index 0)
  set(batch_files "")
  while(index LESS count)
    math(EXPR batch "${index} / ${VASK_UNITY_BATCH}")
    set(text "/* One compile of ${target}: its sources by their paths in the repository. */\n")
    foreach(slot RANGE 1 ${VASK_UNITY_BATCH})
      if(NOT index LESS count)
        break()
      endif()
      list(GET batched ${index} source)
      file(RELATIVE_PATH in_repository ${PROJECT_SOURCE_DIR} ${source})
      string(APPEND text "#include \"${in_repository}\"\n")
      math(EXPR index "${index} + 1")
    endforeach()
    set(batch_file ${binary_dir}/Unity/${target}/unity_${batch}_cxx.cxx)
    # Rewritten only when its text changes, so a new configure recompiles nothing.
    file(CONFIGURE OUTPUT ${batch_file} CONTENT "${text}" @ONLY)
    list(APPEND batch_files ${batch_file})
  endwhile()
  if(batched)
    set_source_files_properties(${batched} PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE ${batch_files})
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
  vask_use_test_paths(${target})
  # The test sources themselves only drive the libraries, which keep their optimisation: -O1
  # compiles the assertion-heavy test files in about three quarters of the time of -O2.
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release,RelWithDebInfo>:-O1>)
  # Listing the tests of a large sanitizer build on a busy machine takes longer than the default 5 s.
  # A parameterised case is named by its parameter's name alone: the printed value may hold
  # pointer bytes, which change from run to run.
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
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

# vask_test_paths_library()
# The library vask_test_paths: the one source file that holds the build's folders and the game
# program's path (tests/support/TestPaths.h declares them). Called once, after the game.
function(vask_test_paths_library)
  set(source ${PROJECT_BINARY_DIR}/generated/TestPaths.cpp)
  file(GENERATE OUTPUT ${source} CONTENT "// Generated by the build.
#include \"support/TestPaths.h\"

const char* VaskTest::SourceDir() { return \"${PROJECT_SOURCE_DIR}\"; }
const char* VaskTest::BinaryDir() { return \"${PROJECT_BINARY_DIR}\"; }
const char* VaskTest::BundleDir() { return \"${PROJECT_BINARY_DIR}/bundle\"; }
const char* VaskTest::GameProgram() { return \"$<TARGET_FILE:skelvander>\"; }
std::string VaskTest::InBinaryDir(const char* relative) { return BinaryDir() + std::string(\"/\") + relative; }
")
  add_library(vask_test_paths STATIC ${source})
  target_include_directories(vask_test_paths PRIVATE ${PROJECT_SOURCE_DIR}/tests)
endfunction()

# vask_use_test_paths(<target> [BUNDLE] [GAME])
# Compiles every source of the target with tests/support/TestPaths.h (VASK_SOURCE_DIR,
# VASK_BINARY_DIR) and links their values. BUNDLE also defines VASK_BUNDLE_DIR, GAME
# SKELVANDER_EXE.
function(vask_use_test_paths target)
  cmake_parse_arguments(ARG "BUNDLE;GAME" "" "" ${ARGN})
  target_link_libraries(${target} PRIVATE vask_test_paths)
  target_compile_options(${target} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/support/TestPaths.h)
  if(ARG_BUNDLE)
    target_compile_definitions(${target} PRIVATE "VASK_BUNDLE_DIR=VaskTest::BundleDir()")
  endif()
  if(ARG_GAME)
    target_compile_definitions(${target} PRIVATE "SKELVANDER_EXE=VaskTest::GameProgram()")
  endif()
endfunction()

# vask_test_program(<target> <macro> <program> [DIR])
# The test <target> runs the build's <program>: it is built first, and <macro> gives its path (DIR:
# its folder) as a std::string, through vask_use_test_paths, with no absolute path on the
# compile line.
function(vask_test_program target macro program)
  cmake_parse_arguments(ARG "DIR" "" "" ${ARGN})
  add_dependencies(${target} ${program})
  get_target_property(folder ${program} BINARY_DIR)
  file(RELATIVE_PATH folder ${PROJECT_BINARY_DIR} ${folder})
  if(NOT ARG_DIR)
    set(folder "${folder}/$<TARGET_FILE_NAME:${program}>")
  endif()
  target_compile_definitions(${target} PRIVATE "${macro}=VaskTest::InBinaryDir(\"${folder}\")")
endfunction()
