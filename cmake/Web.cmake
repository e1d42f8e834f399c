# The browser build's page: stacktumble.js, .wasm and .data beside index.html in ST_WEB_OUT, served
# as static files (docs/WEB.md).
set(ST_WEB_OUT "${PROJECT_BINARY_DIR}/out" CACHE PATH "Where the page is written")
# ST_WEB_FIRST_LOAD is the page's file system as the title needs it (content/build, content/source,
# fonts): scripts/build-web lays it out from what a headless title run read, and packs the rest apart.
if(NOT IS_DIRECTORY "${ST_WEB_FIRST_LOAD}/content/source/Scenes" OR NOT EXISTS "${ST_WEB_FIRST_LOAD}/fonts/Regular.otf")
  message(FATAL_ERROR "No first load in ST_WEB_FIRST_LOAD='${ST_WEB_FIRST_LOAD}' (content/, fonts/): "
                      "scripts/build-web lays it out from the native build's content")
endif()

set_target_properties(stacktumble PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${ST_WEB_OUT}" SUFFIX ".js")
target_link_options(stacktumble PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728
  -sINVOKE_RUN=0
  -sEXIT_RUNTIME=0
  -sFORCE_FILESYSTEM=1
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  # The FS_* and run-dependency calls are what the second data package (file_packager) uses.
  -sEXPORTED_RUNTIME_METHODS=callMain,ccall,FS,FS_createPath,FS_createDataFile,FS_createPreloadedFile,FS_unlink,addRunDependency,removeRunDependency
  -lidbfs.js
  -lopenal
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/shell.js"
  "SHELL:--preload-file ${ST_WEB_FIRST_LOAD}@/")
set_property(TARGET stacktumble APPEND PROPERTY LINK_DEPENDS "${PROJECT_SOURCE_DIR}/web/shell.js")
configure_file("${PROJECT_SOURCE_DIR}/web/index.html" "${ST_WEB_OUT}/index.html" COPYONLY)
