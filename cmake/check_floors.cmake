# Checks that the engine's folders are floors: a file in src/<folder>/ may include headers of its
# own folder or of a folder on a lower floor, never of one above it.
#   cmake -DSOURCE_DIR=<repo> -P cmake/check_floors.cmake
# Floors, lowest first; folders on one floor may include each other.
set(FLOORS "platform" "scene" "texgen|mesh" "sequence" "render" "content" "app")

set(level 0)
foreach(floor IN LISTS FLOORS)
  string(REPLACE "|" ";" folders "${floor}")
  foreach(folder IN LISTS folders)
    set(FLOOR_OF_${folder} ${level})
  endforeach()
  math(EXPR level "${level} + 1")
endforeach()

set(violations "")
foreach(floor IN LISTS FLOORS)
  string(REPLACE "|" ";" folders "${floor}")
  foreach(folder IN LISTS folders)
    file(GLOB_RECURSE files "${SOURCE_DIR}/src/${folder}/*.h" "${SOURCE_DIR}/src/${folder}/*.cpp")
    foreach(file IN LISTS files)
      file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[a-z_]+/")
      foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([a-z_]+)/.*$" "\\1" target "${line}")
        if(NOT DEFINED FLOOR_OF_${target})
          continue()
        endif()
        if(FLOOR_OF_${target} GREATER FLOOR_OF_${folder})
          file(RELATIVE_PATH where "${SOURCE_DIR}" "${file}")
          string(STRIP "${line}" line)
          string(APPEND violations "  ${where}: ${line} (${target} is above ${folder})\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "includes that point to a higher floor:\n${violations}"
                      "floors, lowest first: platform, scene, texgen and mesh, sequence, render, content, app")
endif()
message(STATUS "every include points to its own floor or below")
