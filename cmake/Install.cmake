# `cmake --install` lays the game out as a system does: the program in bin/, what it reads at run
# time in share/stacktumble/ (found from the program's own folder, so any prefix works), and the desktop
# entry, icons, AppStream metainfo, manual page and package documents where desktops look for them.
include(GNUInstallDirs)

set(ST_APP_ID com.stacktumble.game)
# Where the screenshots of the metainfo are published (copies of docs/images, README "Install").
set(ST_PAGES_URL "https://stacktumble.example" CACHE STRING "The project's web pages, without the last /")
# The date of this version's release: change it with the project version and packaging/changelog.
set(ST_RELEASE_DATE 2027-01-03)

file(RELATIVE_PATH ST_INSTALLED_CONTENT_REL "/${CMAKE_INSTALL_BINDIR}" "/${CMAKE_INSTALL_DATADIR}/stacktumble")
target_compile_definitions(st_engine_platform PRIVATE ST_INSTALLED_CONTENT_DIR="${ST_INSTALLED_CONTENT_REL}")
set(ST_CONTENT_DESTINATION ${CMAKE_INSTALL_DATADIR}/stacktumble)

install(TARGETS stacktumble RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The authored content the game loads: scenes, prefabs, settings and the build's scene list. The art's
# recipes (Art/, Blocks/) are only read by the baker, the mission solutions only by the level tools.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${ST_CONTENT_DESTINATION}
  FILES_MATCHING PATTERN "*.json"
  PATTERN "Art" EXCLUDE PATTERN "Blocks" EXCLUDE PATTERN "Solutions" EXCLUDE)
# The baked pictures, their packs and the sounds; not the baker's record of what it wrote, nor the
# browser page's own pictures (its icons).
install(DIRECTORY ${ST_BAKED_CONTENT}/ DESTINATION ${ST_CONTENT_DESTINATION}
  FILES_MATCHING PATTERN "*.json" PATTERN "*.png" PATTERN "*.stpx" PATTERN "*.wav"
  PATTERN "Art" EXCLUDE PATTERN "Web" EXCLUDE)
# A picture pack names its PNG's time, and a package keeps times in whole seconds: the installed PNGs
# get a whole-second time and their packs are made again for it, so the installed game reads packs.
install(CODE "
  set(content \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${ST_CONTENT_DESTINATION}\")
  file(GLOB_RECURSE pictures \"\${content}/*.png\")
  set(now \"\$ENV{SOURCE_DATE_EPOCH}\")
  if(NOT now)
    string(TIMESTAMP now \"%s\" UTC)
  endif()
  if(pictures)
    execute_process(COMMAND touch -m -d @\${now} \${pictures} COMMAND_ERROR_IS_FATAL ANY)
  endif()
  execute_process(COMMAND \"$<TARGET_FILE:st_pixel_pack>\" \"\${content}/Atlas\" \"\${content}/Textures\"
    \"\${content}/Select\" COMMAND_ERROR_IS_FATAL ANY)
")

install(FILES packaging/${ST_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(packaging/${ST_APP_ID}.metainfo.xml.in ${PROJECT_BINARY_DIR}/${ST_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${ST_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 48 64 128 256 512)
  install(FILES ${PROJECT_BINARY_DIR}/icons/${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${ST_APP_ID}.png)
endforeach()
install(FILES ${PROJECT_BINARY_DIR}/icons/scalable.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${ST_APP_ID}.svg)
configure_file(packaging/stacktumble.6.in ${PROJECT_BINARY_DIR}/stacktumble.6 @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/stacktumble.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES packaging/copyright packaging/changelog DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/stacktumble)
