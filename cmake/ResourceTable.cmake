# Writes the resource-file table (st::ResourcesFilePath) from what the content folders hold, so that it
# names only files that exist. Run with cmake -P:
#   -DST_CONTENT_ROOTS=<root>;<root>   resource roots, in search order (missing ones are skipped)
#   -DST_OUTPUT=<header>               the header to write; left untouched when nothing changed
#
# A resource is a file the engine loads by path: a JSON file of kind "settings" (ASSET_), "prefab" or
# "atlas" (PREFAB_), a picture (.png, TEXTURE_) or a sound (.wav, .ogg, AUDIO_). Its constant is the kind
# prefix and the file name in upper case, words split by underscores (BGM_InGame -> AUDIO_BGM_IN_GAME);
# its value is the folder, "/" and the file name without extension.
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED ST_CONTENT_ROOTS OR NOT DEFINED ST_OUTPUT)
  message(FATAL_ERROR "ResourceTable.cmake needs -DST_CONTENT_ROOTS=... and -DST_OUTPUT=...")
endif()

set(names)
foreach(root IN LISTS ST_CONTENT_ROOTS)
  if(NOT IS_DIRECTORY "${root}")
    continue()
  endif()
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${root}" "${root}/*")
  list(SORT files)
  foreach(file IN LISTS files)
    get_filename_component(ext "${file}" LAST_EXT)
    string(TOLOWER "${ext}" ext)
    set(prefix "")
    if(ext STREQUAL ".json")
      file(READ "${root}/${file}" text)
      string(JSON kind ERROR_VARIABLE json_error GET "${text}" kind)
      if(json_error)
        continue()  # not one of the engine's content files (or not readable): not a resource
      endif()
      if(kind STREQUAL "settings")
        set(prefix ASSET)
      elseif(kind STREQUAL "prefab" OR kind STREQUAL "atlas")
        set(prefix PREFAB)
      endif()
    elseif(ext STREQUAL ".png")
      set(prefix TEXTURE)
    elseif(ext STREQUAL ".wav" OR ext STREQUAL ".ogg")
      set(prefix AUDIO)
    endif()
    if(prefix STREQUAL "")
      continue()
    endif()

    if(file MATCHES "[\"\\\\]")
      message(FATAL_ERROR "'${root}/${file}': a resource path cannot hold a quote or a backslash")
    endif()
    get_filename_component(dir "${file}" DIRECTORY)
    get_filename_component(stem "${file}" NAME_WLE)
    if(dir STREQUAL "")
      set(path "${stem}")
    else()
      set(path "${dir}/${stem}")
    endif()
    string(REGEX REPLACE "([a-z])([A-Z])" "\\1_\\2" words "${stem}")
    string(REGEX REPLACE "[^A-Za-z0-9_]" "_" words "${words}")
    string(TOUPPER "${prefix}_${words}" name)

    if(DEFINED entry_${name})
      # The same resource in two roots is one entry (the first root wins at run time).
      if(NOT entry_path_${name} STREQUAL path)
        message(FATAL_ERROR "Two resources would both be ResourcesFilePath::${name}: "
                            "'${entry_${name}}' and '${root}/${file}'. Rename one of them.")
      endif()
      continue()
    endif()
    set(entry_${name} "${root}/${file}")
    set(entry_path_${name} "${path}")
    set(entry_file_${name} "${file}")
    list(APPEND names ${name})
  endforeach()
endforeach()
list(SORT names)

set(constants "")
set(entries "")
list(LENGTH names count)
foreach(name IN LISTS names)
  string(APPEND constants "    static constexpr const char* ${name} = \"${entry_path_${name}}\";\n")
  string(APPEND entries "        Entry{\"${name}\", \"${entry_path_${name}}\", \"${entry_file_${name}}\"},\n")
endforeach()

set(header "// Generated at build time by cmake/ResourceTable.cmake from the content folders; do not edit.
#pragma once

#include <array>

namespace st {

/// Resource paths of every resource the content has (see docs/PLAYER-DATA.md for the naming rule).
struct ResourcesFilePath {
${constants}
    struct Entry {
        const char* name;
        const char* path;
        const char* file;  // below its content root, with its extension
    };
    static constexpr std::array<Entry, ${count}> kEntries = {
${entries}    };
};

}  // namespace st
")

if(EXISTS "${ST_OUTPUT}")
  file(READ "${ST_OUTPUT}" old)
  if(old STREQUAL header)
    return()
  endif()
endif()
file(WRITE "${ST_OUTPUT}" "${header}")
