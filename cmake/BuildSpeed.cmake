# Build settings that cost nothing at run time: paths, linker and debug information.

# Objects name their sources relative to the repository, so two clones compile the same bytes
# (and share ccache entries); debuggers find the sources from the repository root.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=)

# The fastest linker installed: mold, then lld, else the compiler's default.
set(VASK_LINKER "auto" CACHE STRING "Linker: auto (mold, then lld, else default), mold, lld or default")
set_property(CACHE VASK_LINKER PROPERTY STRINGS auto mold lld default)
if(NOT VASK_LINKER STREQUAL "default")
  include(CheckLinkerFlag)
  if(VASK_LINKER STREQUAL "auto")
    set(candidates mold lld)
  else()
    set(candidates ${VASK_LINKER})
  endif()
  foreach(linker IN LISTS candidates)
    check_linker_flag(CXX -fuse-ld=${linker} VASK_HAVE_LINKER_${linker})
    if(VASK_HAVE_LINKER_${linker})
      add_link_options(-fuse-ld=${linker})
      message(STATUS "Linker: ${linker}")
      break()
    elseif(NOT VASK_LINKER STREQUAL "auto")
      message(FATAL_ERROR "VASK_LINKER=${VASK_LINKER}, but the compiler cannot link with it")
    endif()
  endforeach()
endif()

# VASK_DEBUG_INFO=lines keeps line tables only (file and line in backtraces and sanitizer
# reports, no variable locations): smaller objects, faster compiles and links. CI uses it.
set(VASK_DEBUG_INFO "full" CACHE STRING "Debug information of Debug and RelWithDebInfo builds: full or lines")
set_property(CACHE VASK_DEBUG_INFO PROPERTY STRINGS full lines)
if(VASK_DEBUG_INFO STREQUAL "lines")
  add_compile_options($<$<CONFIG:Debug,RelWithDebInfo>:-g1>)
elseif(NOT VASK_DEBUG_INFO STREQUAL "full")
  message(FATAL_ERROR "VASK_DEBUG_INFO must be full or lines, not ${VASK_DEBUG_INFO}")
endif()
