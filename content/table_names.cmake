# The names of a show's tables in their order (scenes materials ...), as SHOW_TABLE_NAMES, and those
# every show has, as SHOW_REQUIRED_TABLE_NAMES: read from the one list of them, TABLE_FILES in
# src/content/table_files.cpp, whose rows start {"name.bin", &ShowTables::name, optional,
get_filename_component(TABLE_FILES_SOURCE ${CMAKE_CURRENT_LIST_DIR}/../src/content/table_files.cpp ABSOLUTE)
file(STRINGS ${TABLE_FILES_SOURCE} table_rows REGEX "^ *\\{\"[a-z]+\\.bin\", &ShowTables::")
set(SHOW_TABLE_NAMES)
set(SHOW_REQUIRED_TABLE_NAMES)
foreach(row IN LISTS table_rows)
  if(NOT row MATCHES "\\{\"([a-z]+)\\.bin\", &ShowTables::[a-z]+, (true|false),")
    message(FATAL_ERROR "${TABLE_FILES_SOURCE}: a row of TABLE_FILES that is not one line as the build reads it: ${row}")
  endif()
  list(APPEND SHOW_TABLE_NAMES ${CMAKE_MATCH_1})
  if(CMAKE_MATCH_2 STREQUAL "false")
    list(APPEND SHOW_REQUIRED_TABLE_NAMES ${CMAKE_MATCH_1})
  endif()
endforeach()
if(NOT SHOW_TABLE_NAMES)
  message(FATAL_ERROR "${TABLE_FILES_SOURCE}: no rows of TABLE_FILES found")
endif()
