# The layers of the source tree, bottom first: a folder, then exactly the layers its files include.
# Each layer is its own library, linked to the layers it names. cmake/CheckLayers.cmake (the test
# "Layers.EveryIncludePointsDown" and CI) refuses an include of a layer that is not named, a named
# layer that nothing includes, a cycle between two folders at any depth, and a third-party header
# outside the layers that wrap its library (st_third_party below).
# A folder belongs to the longest layer path that starts it (game/data/user/x.h is in game/data/user).

set(ST_LAYERS "")
# st_layer(FOLDER [USES LAYER...])
function(st_layer folder)
  cmake_parse_arguments(arg "" "" "USES" ${ARGN})
  foreach(dep IN LISTS arg_USES)
    if(NOT dep IN_LIST ST_LAYERS)
      message(FATAL_ERROR "cmake/Layers.cmake: ${folder} uses ${dep}, which is not a layer listed before it")
    endif()
  endforeach()
  set(layers ${ST_LAYERS} ${folder})
  set(ST_LAYERS ${layers} PARENT_SCOPE)
  string(REPLACE "/" "_" key "${folder}")
  set(ST_LAYER_DEPS_${key} ${arg_USES} PARENT_SCOPE)
endfunction()

# The engine: no game rule lives here.
st_layer(engine/core)
st_layer(engine/tween USES engine/core)
st_layer(engine/prefs USES engine/core)
st_layer(engine/assets USES engine/core)
st_layer(engine/render USES engine/core engine/assets)
st_layer(engine/physics USES engine/core engine/assets)
st_layer(engine/audio USES engine/core engine/assets)
st_layer(engine/ui USES engine/core engine/tween engine/assets engine/render)
st_layer(engine/android USES engine/core)
st_layer(engine/demo USES engine/core engine/tween engine/assets engine/ui)
st_layer(engine/platform USES engine/core engine/prefs engine/assets engine/render engine/physics engine/audio
  engine/ui engine/demo)

# The game wing: player data at the bottom, the app that wires everything at the top.
st_layer(game/data/codec)
st_layer(game/data/util USES engine/core game/data/codec)
st_layer(game/data/constants)
st_layer(game/data/settings USES engine/core engine/assets game/data/util game/data/constants)
st_layer(game/data/prefs USES engine/core engine/prefs game/data/codec)
st_layer(game/data/user USES engine/core engine/prefs game/data/codec game/data/util game/data/prefs)
st_layer(game/data USES engine/assets game/data/settings)
st_layer(game/frame USES engine/core engine/assets engine/ui game/data/constants)
st_layer(game/sound USES engine/core engine/assets engine/audio engine/ui game/data/util game/data/constants
  game/data/user game/frame)
st_layer(game/layout USES engine/core engine/assets engine/render engine/ui)
st_layer(game/services USES engine/core engine/assets engine/render engine/ui engine/android game/data/codec
  game/data/util game/data/constants game/data/settings game/data/prefs game/data/user game/frame
  game/layout)
st_layer(game/tower USES engine/core engine/tween engine/assets engine/render engine/physics engine/ui
  game/data/util game/data/constants game/data/settings game/data/prefs game/data/user game/frame game/sound
  game/services game/layout)
st_layer(game/screens USES engine/core engine/tween engine/prefs engine/assets engine/render engine/ui
  game/data/util game/data/constants game/data/settings game/data/prefs game/data/user game/frame game/sound
  game/services game/layout game/tower)
st_layer(game/capsules USES engine/core engine/tween engine/assets engine/ui game/data/util game/data/constants
  game/data/settings game/data/user game/frame game/sound game/services game/layout)
st_layer(game/app USES engine/core engine/assets engine/render engine/physics engine/ui engine/platform
  game/data/util game/data/constants game/data/user game/data game/frame game/sound game/services game/layout
  game/tower game/screens game/capsules)

# Third-party headers, by the start of the included name: only the layers that wrap the library include
# them; everything above goes through the wrapper. JSON is the content format and is read everywhere.
set(ST_THIRD_PARTY "")
# st_third_party(NAME REGEX LAYERS LAYER...)
function(st_third_party name regex)
  cmake_parse_arguments(arg "" "" "LAYERS" ${ARGN})
  set(list ${ST_THIRD_PARTY} ${name})
  set(ST_THIRD_PARTY ${list} PARENT_SCOPE)
  set(ST_THIRD_PARTY_REGEX_${name} "${regex}" PARENT_SCOPE)
  set(ST_THIRD_PARTY_LAYERS_${name} ${arg_LAYERS} PARENT_SCOPE)
endfunction()
st_third_party(SDL "^SDL" LAYERS engine/platform engine/render engine/ui)
st_third_party(Box2D "^box2d/" LAYERS engine/physics)
st_third_party(OpenAL "^(AL/|al\\.h|alc\\.h)" LAYERS engine/audio)
st_third_party(libsndfile "^sndfile" LAYERS engine/audio)
st_third_party(zstd "^zstd" LAYERS engine/render)
st_third_party(JNI "^jni" LAYERS engine/android)
st_third_party(emscripten "^emscripten" LAYERS engine/platform)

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

# Every layer `folder` reaches through the table, itself included.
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

# The library name of a layer: engine/core -> st_engine_core, game/data/user -> st_game_data_user.
function(st_layer_target folder out)
  string(REPLACE "/" "_" name "${folder}")
  set(${out} st_${name} PARENT_SCOPE)
endfunction()
