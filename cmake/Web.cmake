# The browser build's page: stacktumble.js, .wasm and .data beside index.html in ST_WEB_OUT, served
# as static files (docs/WEB.md).
set(ST_WEB_OUT "${PROJECT_BINARY_DIR}/out" CACHE PATH "Where the page is written")
if(NOT IS_DIRECTORY "${ST_WEB_BAKED_CONTENT}/Atlas")
  message(FATAL_ERROR "No baked content in '${ST_WEB_BAKED_CONTENT}': build the game natively first "
                      "(scripts/build) or set ST_WEB_BAKED_CONTENT; scripts/build-web does both.")
endif()
if(NOT EXISTS "${ST_WEB_FONTS}/Regular.otf" OR NOT EXISTS "${ST_WEB_FONTS}/Bold.otf")
  message(FATAL_ERROR "No label fonts in ST_WEB_FONTS='${ST_WEB_FONTS}' (Regular.otf, Bold.otf); "
                      "scripts/build-web makes them")
endif()

set_target_properties(stacktumble PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${ST_WEB_OUT}" SUFFIX ".js")
target_link_options(stacktumble PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728
  -sINVOKE_RUN=0
  -sEXIT_RUNTIME=0
  -sFORCE_FILESYSTEM=1
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=callMain,ccall,FS
  -lidbfs.js
  -lopenal
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/shell.js"
  # The packs suit the desktop's file times; the page reads the PNGs they were made from.
  "SHELL:--exclude-file *.stpx"
  # The app's icons go beside the page (scripts/web-app), not into the game's data.
  "SHELL:--exclude-file */Web/*"
  "SHELL:--preload-file ${ST_WEB_BAKED_CONTENT}@/content/build"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content/source"
  "SHELL:--preload-file ${ST_WEB_FONTS}/Regular.otf@/fonts/Regular.otf"
  "SHELL:--preload-file ${ST_WEB_FONTS}/Bold.otf@/fonts/Bold.otf")
set_property(TARGET stacktumble APPEND PROPERTY LINK_DEPENDS "${PROJECT_SOURCE_DIR}/web/shell.js")
configure_file("${PROJECT_SOURCE_DIR}/web/index.html" "${ST_WEB_OUT}/index.html" COPYONLY)
