# Every library comes from the system (scripts/install-deps installs them); nothing is
# downloaded at build time.
function(st_require_package name debian)
  find_package(${name} ${ARGN} QUIET)
  if(NOT ${name}_FOUND)
    message(FATAL_ERROR "${name} was not found. Install the Debian package '${debian}' "
                        "(scripts/install-deps installs everything the build needs).")
  endif()
endfunction()

st_require_package(nlohmann_json nlohmann-json3-dev 3.10)
