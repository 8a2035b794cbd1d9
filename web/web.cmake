# The player in a browser: the engine compiled by emscripten to WebAssembly from every floor, with the
# browser's platform files (src/platform/*_web.cpp: the canvas, WebGL 2, Web Audio, the page's
# dialog) in place of the desktop's, and our own page (web/index.html). The built-in show's raw
# tables and the soundtrack come from the native build's tools (showc, synth), which cannot run here:
# scripts/web.sh builds them first and passes their output in.
set(VORTELLE_SHOW_TABLES "" CACHE PATH "The built-in show's raw tables directory (build/show_tables)")
set(VORTELLE_SOUNDTRACK "" CACHE FILEPATH "The soundtrack (build/vortelle.ogg)")
foreach(input VORTELLE_SHOW_TABLES VORTELLE_SOUNDTRACK)
  if(NOT EXISTS "${${input}}")
    message(FATAL_ERROR "${input} must name what the native build made (bash scripts/web.sh passes it)")
  endif()
endforeach()

# Every engine file but the desktop's: its platform files (SDL2, Dear ImGui, posix signals and
# processes, zlib's PNG, libvorbisfile's outline of a soundtrack) and the app's parts that stand on
# them (the authoring mode, video, PNG renders, the command line of those runs).
file(GLOB_RECURSE WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
list(FILTER WEB_SOURCES EXCLUDE REGEX "_(sdl|imgui|posix)\\.cpp$")
list(FILTER WEB_SOURCES EXCLUDE REGEX "/src/app/edit/")
foreach(desktop_only app/main.cpp app/command_line.cpp app/video.cpp app/contact_sheet.cpp app/frame_writer.cpp
        app/frame_files.cpp app/output_check.cpp platform/image_write.cpp platform/audio_peaks.cpp)
  list(REMOVE_ITEM WEB_SOURCES ${CMAKE_SOURCE_DIR}/src/${desktop_only})
endforeach()

set(WEB_SHOW_DATA ${CMAKE_BINARY_DIR}/builtin_show_data.cpp)
include(${CMAKE_SOURCE_DIR}/content/table_names.cmake)
list(TRANSFORM SHOW_REQUIRED_TABLE_NAMES PREPEND "${VORTELLE_SHOW_TABLES}/" OUTPUT_VARIABLE WEB_TABLE_FILES)
list(TRANSFORM WEB_TABLE_FILES APPEND ".bin")
add_custom_command(
  OUTPUT ${WEB_SHOW_DATA}
  COMMAND ${CMAKE_COMMAND} -DTABLES=${VORTELLE_SHOW_TABLES} -DOUT=${WEB_SHOW_DATA}
          -P ${CMAKE_SOURCE_DIR}/content/embed_tables.cmake
  DEPENDS ${WEB_TABLE_FILES} ${CMAKE_SOURCE_DIR}/content/embed_tables.cmake
  COMMENT "Embedding the built-in show's tables"
  VERBATIM)

add_executable(vortelle ${WEB_SOURCES} ${CMAKE_SOURCE_DIR}/content/builtin_show.cpp ${WEB_SHOW_DATA})
target_include_directories(vortelle PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(vortelle PRIVATE ${VORTELLE_WARNINGS})
target_link_options(vortelle PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  # The texture stage's working blocks take about 300 MB at start.
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  # A factory the page calls, once for each run: ending the show starts a fresh instance.
  -sMODULARIZE=1 -sEXPORT_NAME=createVortelle -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
  -sEXPORTED_RUNTIME_METHODS=callMain,FS -sENVIRONMENT=web)
set_target_properties(vortelle PROPERTIES SUFFIX ".js")

# The page (given the show's table names, as the page's TABLES) and the soundtrack beside the player.
list(TRANSFORM SHOW_TABLE_NAMES REPLACE "(.+)" "'\\1.bin'" OUTPUT_VARIABLE web_table_names)
list(JOIN web_table_names ", " WEB_TABLE_NAMES)
configure_file(${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html @ONLY)
add_custom_command(TARGET vortelle POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VORTELLE_SOUNDTRACK} ${CMAKE_BINARY_DIR}/vortelle.ogg
  VERBATIM)
