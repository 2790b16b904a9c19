# Installs the build into a scratch prefix and checks the desktop files there:
# each in its place, and the .desktop entry, its icon and the AppStream
# <launchable> all naming the one application id.
# cmake -D BINARY_DIR=... -D APP_ID=... -D STAGE=... -P check-install-layout.cmake
file(REMOVE_RECURSE "${STAGE}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BINARY_DIR}" --prefix "${STAGE}/usr"
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(share "${STAGE}/usr/share")
set(expected
  "${STAGE}/usr/bin/brolvent"
  "${share}/applications/${APP_ID}.desktop"
  "${share}/icons/hicolor/scalable/apps/${APP_ID}.svg"
  "${share}/metainfo/${APP_ID}.metainfo.xml")
foreach(path IN LISTS expected)
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
file(READ "${STAGE}/usr/bin/brolvent" magic LIMIT 4 HEX)
if(NOT magic STREQUAL "7f454c46")
  message(FATAL_ERROR "usr/bin/brolvent is not an ELF executable")
endif()

file(STRINGS "${share}/applications/${APP_ID}.desktop" icon_line REGEX "^Icon=")
file(STRINGS "${share}/applications/${APP_ID}.desktop" exec_line REGEX "^Exec=")
if(NOT icon_line STREQUAL "Icon=${APP_ID}")
  message(FATAL_ERROR "desktop entry names icon '${icon_line}', installed icon is ${APP_ID}.svg")
endif()
if(NOT exec_line MATCHES "^Exec=brolvent( |$)")
  message(FATAL_ERROR "desktop entry starts '${exec_line}', installed program is brolvent")
endif()

file(READ "${share}/metainfo/${APP_ID}.metainfo.xml" metainfo)
foreach(element "<id>${APP_ID}</id>" "<launchable type=\"desktop-id\">${APP_ID}.desktop</launchable>")
  string(FIND "${metainfo}" "${element}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "metainfo lacks ${element}")
  endif()
endforeach()
file(REMOVE_RECURSE "${STAGE}")
