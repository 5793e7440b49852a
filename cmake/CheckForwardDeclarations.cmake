# Checks that every forward declaration of a class ("class Name;", "struct Name;") in the project's
# headers and sources is used in its file: a declaration whose name the file never mentions again
# is left over from code that moved or went.
#
#   cmake -DROOT=<source tree> -P CheckForwardDeclarations.cmake
#       fails naming each unused declaration.
if(NOT ROOT)
  message(FATAL_ERROR "CheckForwardDeclarations: ROOT not given")
endif()

set(files)
foreach(folder IN ITEMS platform framework TarnLib content services game tools tests bench fuzz)
  file(GLOB_RECURSE found RELATIVE ${ROOT} ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  list(APPEND files ${found})
endforeach()

set(unused)
set(checked 0)
foreach(file IN LISTS files)
  file(READ ${ROOT}/${file} text)
  # Semicolons would split CMake's lists.
  string(REPLACE ";" "@" text "${text}")
  # A class declared inside a class (indented) may be defined in the header's source file.
  set(withSource "${text}")
  string(REGEX REPLACE "\\.h$" ".cpp" source "${file}")
  if(NOT source STREQUAL file AND EXISTS ${ROOT}/${source})
    file(READ ${ROOT}/${source} sourceText)
    string(REPLACE ";" "@" sourceText "${sourceText}")
    string(APPEND withSource "\n${sourceText}")
  endif()
  string(REGEX MATCHALL "\n[ \t]*(class|struct)[ \t]+[A-Za-z_][A-Za-z_0-9]*[ \t]*@" declarations "\n${text}")
  foreach(declaration IN LISTS declarations)
    string(REGEX REPLACE ".*(class|struct)[ \t]+([A-Za-z_0-9]+).*" "\\2" name "${declaration}")
    math(EXPR checked "${checked} + 1")
    set(scope "${text}")
    if(declaration MATCHES "^\n[ \t]")
      set(scope "${withSource}")
    endif()
    # The name once more, as a whole word, besides the declaration itself.
    string(REGEX MATCHALL "[^A-Za-z_0-9]${name}[^A-Za-z_0-9]" mentions " ${scope} ")
    list(LENGTH mentions count)
    if(count LESS 2)
      list(APPEND unused "${file}: ${name} is declared and never used")
    endif()
  endforeach()
endforeach()

if(unused)
  string(REPLACE ";" "\n  " text "${unused}")
  message(FATAL_ERROR "CheckForwardDeclarations: unused forward declarations:\n  ${text}")
endif()
message(STATUS "CheckForwardDeclarations: all ${checked} forward declarations of ${ROOT} are used")
