# The layers of the source tree, bottom first: a folder, then the layers it may use directly (and,
# through them, everything they may use). Each layer is its own library; an include that points to
# a layer not below is refused by cmake/CheckLayers.cmake (the "Layers" test and CI).
# A folder belongs to the longest layer path that starts it (app/frame/x.h is in app/frame).
set(ST_LAYER_TABLE
  "engine/core:"
  "engine/tween:engine/core"
  "engine/prefs:engine/core"
  "engine/assets:engine/core"
  "engine/render:engine/assets"
  "engine/physics:engine/assets"
  "engine/audio:engine/assets"
  "engine/ui:engine/render,engine/tween"
  "engine/android:engine/core"
  "engine/demo:engine/ui,engine/physics"
  "engine/platform:engine/demo,engine/audio,engine/prefs"
  "data:engine/ui,engine/physics,engine/audio,engine/prefs,engine/android"
  "app/frame:data"
  "audio:app/frame"
  "native:audio"
  "layout:app/frame"
  "game:native,layout"
  "ui:game"
  "gacha:ui"
  "app:gacha,engine/platform")

# ST_LAYERS: the folders in order; ST_LAYER_DEPS_<folder with / as _>: its direct layers.
set(ST_LAYERS "")
foreach(entry IN LISTS ST_LAYER_TABLE)
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 folder)
  list(LENGTH parts n)
  set(deps "")
  if(n GREATER 1)
    list(GET parts 1 deps)
    string(REPLACE "," ";" deps "${deps}")
  endif()
  list(APPEND ST_LAYERS ${folder})
  string(REPLACE "/" "_" key "${folder}")
  set(ST_LAYER_DEPS_${key} ${deps})
endforeach()

# The layer of a path relative to the source root ("" when it is in none).
function(st_layer_of path out)
  set(best "")
  string(LENGTH "" bestLength)
  foreach(folder IN LISTS ST_LAYERS)
    string(LENGTH "${folder}/" len)
    string(SUBSTRING "${path}" 0 ${len} head)
    if(head STREQUAL "${folder}/" AND len GREATER bestLength)
      set(best ${folder})
      set(bestLength ${len})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# Every layer `folder` may use, itself included.
function(st_layer_reach folder out)
  set(reach ${folder})
  set(todo ${folder})
  while(todo)
    list(POP_FRONT todo current)
    string(REPLACE "/" "_" key "${current}")
    foreach(dep IN LISTS ST_LAYER_DEPS_${key})
      if(NOT dep IN_LIST reach)
        list(APPEND reach ${dep})
        list(APPEND todo ${dep})
      endif()
    endforeach()
  endwhile()
  set(${out} ${reach} PARENT_SCOPE)
endfunction()

# The library name of a layer: engine/core -> st_engine_core, app/frame -> st_app_frame.
function(st_layer_target folder out)
  string(REPLACE "/" "_" name "${folder}")
  set(${out} st_${name} PARENT_SCOPE)
endfunction()
