# Checks that the libraries (the folders of cmake/Layers.txt) open files by their paths only
# through the one opener of the documents, settings and cache folders (OpenRegularFileForReading
# and the readers built on it, platform/AtomicFile.h), or through a call that cmake/FileOpens.txt
# allows in that file, as many times as it says, with its reason: the opener itself, readers of the
# bundle or of system files, and writers. The opener and its readers are given a bound: SIZE_MAX and
# the like on the line of their call are refused. Comments and preprocessor lines are not looked at.
#
#   cmake -DROOT=<source tree> -P CheckFileOpens.cmake
#       fails naming each call the list does not allow, and each entry of the list that no longer
#       matches the sources.
#   cmake -DROOT=<source tree> -DPLANT=<path of a file in a library> -DPLANT_LINE=<a line of code>
#         -DPLANT_CALL=<the call it makes> -P ...
#       checks the tree as if that line stood in that file (added to it when the file exists) and
#       succeeds only when exactly the planted call is reported (nothing at all for an empty
#       PLANT_CALL): the check's own test.
#   cmake -DROOT=<source tree> -DLIST=ON -P ...
#       prints every call found, "<file>|<call>|<count>", as the list names them.
cmake_policy(SET CMP0057 NEW)
if(NOT ROOT)
  message(FATAL_ERROR "CheckFileOpens: ROOT not given")
endif()

# Calls that open a file by its path, and the stream classes that do.
set(calls open openat open64 creat fopen fopen64 freopen mmap copy_file sf_open FT_New_Face SDL_RWFromFile)
set(streams ifstream ofstream fstream)
string(JOIN "|" callPattern ${calls})
string(JOIN "|" streamPattern ${streams})
# The opener and the readers built on it, and bounds that bound nothing.
set(readerPattern "OpenRegularFileForReading|ReadExistingFile|ReadRegularFile")
set(unboundedPattern "SIZE_MAX|INT32_MAX|INT_MAX|UINT32_MAX|UINT64_MAX|numeric_limits")
# Not part of a longer name, nor a member (".open(" of a stream already named by its class).
set(callRegex "(^|[^A-Za-z0-9_.>])(${callPattern})[ \t]*\\(")
set(streamRegex "(^|[^A-Za-z0-9_])(${streamPattern})([^A-Za-z0-9_]|$)")

file(STRINGS ${ROOT}/cmake/Layers.txt table REGEX "^[^#]")
set(files)
foreach(layer IN LISTS table)
  string(STRIP "${layer}" layer)
  if(layer AND IS_DIRECTORY ${ROOT}/${layer})
    file(GLOB_RECURSE found RELATIVE ${ROOT} ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cpp ${ROOT}/${layer}/*.c)
    list(APPEND files ${found})
  endif()
endforeach()
list(REMOVE_DUPLICATES files)
if(PLANT AND NOT PLANT IN_LIST files)
  list(APPEND files ${PLANT})
endif()

# Adds to FOUND_<file> the call or class (the second group of `regex`) of each match in `text`.
function(collect file text regex)
  set(found ${FOUND_${file}})
  while(text MATCHES "${regex}")
    list(APPEND found ${CMAKE_MATCH_2})
    string(FIND "${text}" "${CMAKE_MATCH_0}" at)
    string(LENGTH "${CMAKE_MATCH_0}" length)
    math(EXPR at "${at} + ${length}")
    string(SUBSTRING "${text}" ${at} -1 text)
  endwhile()
  set(FOUND_${file} ${found} PARENT_SCOPE)
endfunction()

# The calls each file makes: FOUND_<file> holds "<call>" once per call.
set(callers)
set(unbounded)
foreach(file IN LISTS files)
  set(lines)
  if(EXISTS ${ROOT}/${file})
    file(STRINGS ${ROOT}/${file} lines REGEX "open|Open|Read|mmap|copy_file|FT_New_Face|RWFromFile|stream")
  endif()
  if(PLANT AND file STREQUAL PLANT)
    list(APPEND lines "${PLANT_LINE}")
  endif()
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*(#|//|/?\\*)")
      continue()
    endif()
    string(REGEX REPLACE "//.*$" "" line "${line}")
    collect("${file}" "${line}" "${callRegex}")
    collect("${file}" "${line}" "${streamRegex}")
    if(line MATCHES "(^|[^A-Za-z0-9_])(${readerPattern})[ \t]*\\(.*(${unboundedPattern})")
      list(APPEND UNBOUNDED_${file} ${CMAKE_MATCH_2})
    endif()
  endforeach()
  if(FOUND_${file})
    list(APPEND callers ${file})
  endif()
  foreach(reader IN LISTS UNBOUNDED_${file})
    list(APPEND unbounded "${file}: ${reader}: no size bound (kMaxPlayerFolderFileSize or less)")
  endforeach()
endforeach()

if(LIST)
  foreach(file IN LISTS callers)
    set(seen)
    foreach(call IN LISTS FOUND_${file})
      if(NOT call IN_LIST seen)
        list(APPEND seen ${call})
        set(made ${FOUND_${file}})
        list(FILTER made INCLUDE REGEX "^${call}$")
        list(LENGTH made count)
        message("${file}|${call}|${count}")
      endif()
    endforeach()
  endforeach()
  return()
endif()

# The allowed calls: "<file>|<call>|<count>|<reason>".
file(STRINGS ${ROOT}/cmake/FileOpens.txt entries REGEX "^[^#]")
set(violations ${unbounded})
set(allowedKeys)
foreach(entry IN LISTS entries)
  string(REPLACE "|" ";" parts "${entry}")
  list(LENGTH parts fields)
  if(fields LESS 4)
    list(APPEND violations "cmake/FileOpens.txt: \"${entry}\" is not <file>|<call>|<count>|<reason>")
    continue()
  endif()
  list(GET parts 0 file)
  list(GET parts 1 call)
  list(GET parts 2 count)
  list(APPEND allowedKeys "${file}|${call}")
  set(ALLOWED_${file}+${call} ${count})
endforeach()

foreach(file IN LISTS callers)
  set(seen)
  foreach(call IN LISTS FOUND_${file})
    if(call IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${call})
    set(made ${FOUND_${file}})
    list(FILTER made INCLUDE REGEX "^${call}$")
    list(LENGTH made count)
    if(NOT DEFINED "ALLOWED_${file}+${call}")
      list(APPEND violations "${file}: ${call}: a file opened by its path outside OpenRegularFileForReading")
    elseif(NOT count EQUAL "${ALLOWED_${file}+${call}}")
      list(APPEND violations
           "${file}: ${call}: ${count} calls where cmake/FileOpens.txt allows ${ALLOWED_${file}+${call}}")
    endif()
  endforeach()
endforeach()
foreach(key IN LISTS allowedKeys)
  string(REPLACE "|" ";" parts "${key}")
  list(GET parts 0 file)
  list(GET parts 1 call)
  if(NOT call IN_LIST FOUND_${file})
    list(APPEND violations "cmake/FileOpens.txt: ${file} makes no ${call} call any more")
  endif()
endforeach()

if(PLANT)
  list(LENGTH violations found)
  set(planted FALSE)
  if(PLANT_CALL AND found EQUAL 1 AND violations MATCHES "^${PLANT}: ${PLANT_CALL}: ")
    set(planted TRUE)
  elseif(NOT PLANT_CALL AND found EQUAL 0)
    set(planted TRUE)
  endif()
  if(NOT planted)
    string(REPLACE ";" "\n  " shown "${violations}")
    message(FATAL_ERROR "CheckFileOpens: the planted line \"${PLANT_LINE}\" in ${PLANT} should give exactly "
                        "one report of ${PLANT_CALL} (none when empty); found:\n  ${shown}")
  endif()
  message(STATUS "CheckFileOpens: the planted line is reported as it should be")
  return()
endif()

if(violations)
  string(REPLACE ";" "\n  " shown "${violations}")
  message(FATAL_ERROR "CheckFileOpens: files opened past the one opener of the player folders "
                      "(platform/AtomicFile.h):\n  ${shown}")
endif()
list(LENGTH callers count)
message(STATUS "CheckFileOpens: every file-opening call of ${count} library files is the opener's or listed")
