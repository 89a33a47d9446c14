# The browser build (emcmake cmake -S . -B build-web): the game and platform libraries of
# the native build compiled to WebAssembly, with the web back end in place of the desktop
# one. Nothing is fetched: no Emscripten ports. The text takes its glyphs from a table that
# FreeType rendered on the build machine (QUILTORA_FONT_TABLE, made by the native
# make_font_table tool), so that it shows the desktop's pixels.
set(QUILTORA_FONT_TABLE "" CACHE FILEPATH "Glyph table made by make_font_table (empty: the built-in font)")
target_compile_definitions(quiltora_gdi PRIVATE QUILTORA_NO_FREETYPE=1)
if(QUILTORA_FONT_TABLE)
  target_compile_definitions(quiltora_gdi PRIVATE QUILTORA_FONT_TABLE="${QUILTORA_FONT_TABLE}")
  set_property(SOURCE ${PROJECT_SOURCE_DIR}/platform/gdi/gdi_text.cpp APPEND PROPERTY OBJECT_DEPENDS ${QUILTORA_FONT_TABLE})
endif()

quiltora_sources(QUILTORA_WEB_SOURCES platform/web)
add_library(quiltora_web STATIC ${QUILTORA_WEB_SOURCES})
target_link_libraries(quiltora_web PUBLIC quiltora_platform)

set(web_dir ${PROJECT_SOURCE_DIR}/platform/web)
add_executable(quiltoras app/web_main.cpp)
set_target_properties(quiltoras PROPERTIES OUTPUT_NAME index SUFFIX ".html")
target_link_libraries(quiltoras PRIVATE quiltora_game quiltora_web)

# What the page preloads: the data the game reads, without the figure sources and sheets,
# nor the help (the page shows help.html, served beside it).
set(web_preload "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/data/bitmaps@/data/bitmaps")
file(GLOB web_pictures ${PROJECT_SOURCE_DIR}/data/pictures/*.QUI ${PROJECT_SOURCE_DIR}/data/pictures/*.names)
foreach(pic ${web_pictures})
  get_filename_component(name ${pic} NAME)
  # The page makes /data/pictures its player's folder and copies these (the picture files and
  # the names of their figures) into it.
  list(APPEND web_preload "SHELL:--preload-file ${pic}@/data/bundled-pictures/${name}")
endforeach()

# The sounds are served beside the page, fetched when Sound first plays one.
file(GLOB web_sounds ${PROJECT_SOURCE_DIR}/data/sounds/*.wav)
set(web_sound_names "")
foreach(snd ${web_sounds})
  get_filename_component(name ${snd} NAME)
  list(APPEND web_sound_names ${name})
endforeach()
list(JOIN web_sound_names "," web_sound_names)
target_compile_definitions(quiltoras PRIVATE QUILTORA_WEB_SOUNDS="${web_sound_names}")

# The waits: the imports that suspend the wasm stack with Asyncify (the back end's own, and
# Emscripten's sleep, which the game's timers use).
set(web_waits qw_wait qw_mount_storage qw_lock_file emscripten_sleep)
list(JOIN web_waits "','" web_waits_list)
set(web_link_options
  # A resource name below 0x10000 is a resource number, as on Windows; wasm's static data
  # would start at 1 KiB, so it starts at 64 KiB and every name is a real pointer.
  -sGLOBAL_BASE=65536
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  # Debian's emcc hands htmlmin its options wrongly; the page is small anyway.
  -sMINIFY_HTML=0
  "-sEXPORTED_RUNTIME_METHODS=['UTF8ToString','stringToUTF8','FS']"
  "SHELL:--js-library ${web_dir}/quiltora_library.js"
  "SHELL:--js-library ${web_dir}/storage_library.js"
  # Function names are kept through the optimiser, so that the list of the functions
  # Asyncify rewrites names the very functions it meets (they are stripped after the link).
  --profiling-funcs)

# The game's loops block (GetMessage, DialogBox, MessageBox); Asyncify suspends the wasm
# stack in the back end's waits so the browser runs on, and the game code stays as it is.
# Only the functions that can be on the stack at a wait are rewritten: Asyncify alone would
# take every function that makes an indirect call as one (the window procedures, the back
# end's virtual functions and every C++ stream are called so), which made two fifths of
# the wasm. The list comes from the same program linked without Asyncify (wait-probe/): its
# call graph, each indirect call leading to every function of the table with its type
# (scripts/web_wait_callers.py).
add_executable(quiltoras_wait_probe app/web_main.cpp)
set_target_properties(quiltoras_wait_probe PROPERTIES OUTPUT_NAME probe SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/wait-probe)
target_link_libraries(quiltoras_wait_probe PRIVATE quiltora_game quiltora_web)
target_compile_definitions(quiltoras_wait_probe PRIVATE QUILTORA_WEB_SOUNDS="${web_sound_names}")
target_link_options(quiltoras_wait_probe PRIVATE -Oz ${web_link_options})
find_program(QUILTORA_WASM_DIS wasm-dis REQUIRED)
find_program(QUILTORA_WASM_OPT wasm-opt REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(web_wait_list ${CMAKE_BINARY_DIR}/wait_callers.txt)
add_custom_command(OUTPUT ${web_wait_list}
  COMMAND ${QUILTORA_WASM_DIS} wait-probe/probe.wasm -o wait-probe/probe.wat
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/web_wait_callers.py wait-probe/probe.wat
          ${web_waits} --out ${web_wait_list}
  DEPENDS quiltoras_wait_probe ${PROJECT_SOURCE_DIR}/scripts/web_wait_callers.py
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Listing the functions that can be on the stack at a wait")
add_custom_target(quiltoras_wait_list DEPENDS ${web_wait_list})

# QUILTORA_WEB_WAIT_CHECKS: every function left out of the list checks after each call
# that no wait began below it, and stops the page if one did (the browser test's build:
# a wait reached from outside the list breaks the game there, not somewhere later).
option(QUILTORA_WEB_WAIT_CHECKS "Asyncify's checks in the functions it does not rewrite" OFF)
set(web_asyncify_passes "--pass-arg=asyncify-addlist@@${web_wait_list}")
if(QUILTORA_WEB_WAIT_CHECKS)
  string(APPEND web_asyncify_passes ",--pass-arg=asyncify-asserts")
endif()

add_dependencies(quiltoras quiltoras_wait_list)
target_link_options(quiltoras PRIVATE
  # Optimised for size at the link: the page loads faster, and drawing is no slower to
  # be seen.
  -Oz
  ${web_link_options}
  -sASYNCIFY
  "-sASYNCIFY_IMPORTS=['${web_waits_list}']"
  -sASYNCIFY_IGNORE_INDIRECT
  "-sBINARYEN_EXTRA_PASSES=${web_asyncify_passes}"
  -sASYNCIFY_STACK_SIZE=65536
  "SHELL:--shell-file ${web_dir}/shell.html"
  ${web_preload})
set_property(TARGET quiltoras_wait_probe APPEND PROPERTY LINK_DEPENDS
  ${web_dir}/quiltora_library.js ${web_dir}/storage_library.js)
set_property(TARGET quiltoras APPEND PROPERTY LINK_DEPENDS ${web_wait_list}
  ${web_dir}/quiltora_library.js ${web_dir}/storage_library.js ${web_dir}/shell.html
  ${web_dir}/manifest.webmanifest ${web_dir}/service_worker.js)

# The help as a page of its own, and the icon the dialogs show.
add_custom_command(TARGET quiltoras POST_BUILD
  # Every listed function must be in the linked wasm by its name: a name the optimiser
  # made differently here would leave that function unrewritten. Then the names go.
  COMMAND ${QUILTORA_WASM_DIS} index.wasm -o wait-probe/index.wat
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/web_wait_callers.py --check ${web_wait_list}
          wait-probe/index.wat
  COMMAND ${QUILTORA_WASM_OPT} index.wasm --strip-debug --mvp-features -o index.wasm
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/data/help/quiltora.hlp ${CMAKE_BINARY_DIR}/help.html
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/data/icons/hicolor/32x32/apps/quiltoras.png
          ${CMAKE_BINARY_DIR}/quiltoras.png
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/data/icons/hicolor/256x256/apps/quiltoras.png
          ${CMAKE_BINARY_DIR}/quiltoras-256.png
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/data/icons/hicolor/scalable/apps/quiltoras.svg
          ${CMAKE_BINARY_DIR}/quiltoras.svg
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/data/sounds ${CMAKE_BINARY_DIR}/sounds
  COMMAND ${CMAKE_COMMAND} -E copy ${web_dir}/manifest.webmanifest ${web_dir}/service_worker.js ${CMAKE_BINARY_DIR}/
  # Served compressed: a .gz beside each of the page's files (scripts/serve-web.py sends it).
  COMMAND gzip -9 -k -f -n index.html index.js index.wasm index.data help.html service_worker.js
          manifest.webmanifest quiltoras.svg
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
