# cmake -DST_SOURCE_DIR=<root> -DST_WORK_DIR=<empty folder> -P tests/tools/check_layers_test.cmake
# The layer check on a copy of the tree with one fault of each kind planted: each must be named, and the
# check must fail.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${ST_WORK_DIR})
file(COPY ${ST_SOURCE_DIR}/cmake ${ST_SOURCE_DIR}/engine ${ST_SOURCE_DIR}/game DESTINATION ${ST_WORK_DIR})

# name | file to plant in | line | what the check must say
set(cases
  "unlisted layer|game/data/codec/base64.cpp|#include \"game/data/util/string_utility.h\"|game/data/codec does not list"
  "third-party header|game/tower/cloud.cpp|#include <box2d/box2d.h>|<box2d/box2d.h> of Box2D, which only engine/physics may include"
  "SDL outside the kit|game/services/desktop_overlay.cpp|#include <SDL_ttf.h>|<SDL_ttf.h> of SDL"
  "folder loop|game/tower/loop_a/a.h|#include \"game/tower/loop_b/b.h\"|game/tower/loop_a/ is in a loop"
  "folder loop, back|game/tower/loop_b/b.h|#include \"game/tower/loop_a/a.h\"|game/tower/loop_b/ is in a loop"
  "game in an engine test|tests/engine/ui/planted_test.cpp|#include \"game/app/game_types.h\"|planted_test.cpp: includes \"game/app/game_types.h\" of the game"
  "game test in a fixture|tests/support/planted.h|#include \"tests/game/support/run_game.h\"|planted.h: includes \"tests/game/support/run_game.h\" of the game")
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 1 file)
  list(GET parts 2 line)
  file(APPEND ${ST_WORK_DIR}/${file} "\n${line}\n")
endforeach()
# A listed layer nothing includes.
file(READ ${ST_WORK_DIR}/cmake/Layers.cmake table)
string(REPLACE "st_layer(game/layout USES engine/core" "st_layer(game/layout USES engine/physics engine/core"
  table "${table}")
file(WRITE ${ST_WORK_DIR}/cmake/Layers.cmake "${table}")
list(APPEND cases "unused layer|||game/layout lists engine/physics, but none of its files includes it")

execute_process(COMMAND ${CMAKE_COMMAND} -DST_SOURCE_DIR=${ST_WORK_DIR} -P ${ST_WORK_DIR}/cmake/CheckLayers.cmake
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(text "${out}${err}")
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with planted faults:\n${text}")
endif()
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 3 expected)
  string(FIND "${text}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name}: the check did not say '${expected}':\n${text}")
  endif()
endforeach()
file(REMOVE_RECURSE ${ST_WORK_DIR})
message("the layer check names every planted fault")
