# Every library comes from the system (scripts/install-deps installs them); nothing is
# downloaded at build time.
function(st_require_package name debian)
  find_package(${name} ${ARGN} QUIET)
  if(NOT ${name}_FOUND)
    message(FATAL_ERROR "${name} was not found. Install the Debian package '${debian}' "
                        "(scripts/install-deps installs everything the build needs).")
  endif()
endfunction()

find_package(PkgConfig QUIET)
if(NOT PkgConfig_FOUND)
  message(FATAL_ERROR "pkg-config was not found. Install the Debian package 'pkg-config' "
                      "(scripts/install-deps installs everything the build needs).")
endif()

# st_require_pkgconfig(<target-prefix> <pkg-config module> <debian package>) makes PkgConfig::<prefix>.
function(st_require_pkgconfig prefix module debian)
  pkg_check_modules(${prefix} QUIET IMPORTED_TARGET GLOBAL ${module})
  if(NOT ${prefix}_FOUND)
    message(FATAL_ERROR "${module} was not found. Install the Debian package '${debian}' "
                        "(scripts/install-deps installs everything the build needs).")
  endif()
endfunction()

if(EMSCRIPTEN)
  # The web prefix's copy of the headers (scripts/web-deps): /usr/include must stay out of a
  # browser build.
  st_require_pkgconfig(NLOHMANN_JSON nlohmann_json "nlohmann-json3-dev (then scripts/web-deps)")
  add_library(nlohmann_json::nlohmann_json ALIAS PkgConfig::NLOHMANN_JSON)
else()
  st_require_package(nlohmann_json nlohmann-json3-dev 3.10)
endif()
st_require_pkgconfig(SDL2 sdl2 libsdl2-dev)
st_require_pkgconfig(SDL2_IMAGE SDL2_image libsdl2-image-dev)
st_require_pkgconfig(SDL2_TTF SDL2_ttf libsdl2-ttf-dev)
st_require_pkgconfig(BOX2D "box2d>=2.4" libbox2d-dev)
st_require_pkgconfig(OPENAL openal libopenal-dev)
st_require_pkgconfig(SNDFILE sndfile libsndfile1-dev)
st_require_pkgconfig(ZSTD libzstd libzstd-dev)
