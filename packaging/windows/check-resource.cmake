# Compiles the configured Windows resource script with the MinGW resource
# compiler, decompiles the result and checks the icon and the version
# information in it.
# cmake -D RC=... -D OUT=... -D COMPANY=... -D VERSION=2.0 -D YEAR=2017 -P check-resource.cmake
find_program(WINDRES NAMES x86_64-w64-mingw32-windres)
if(NOT WINDRES)
  message(FATAL_ERROR "x86_64-w64-mingw32-windres not found (Debian: binutils-mingw-w64-x86-64)")
endif()
file(MAKE_DIRECTORY "${OUT}")
execute_process(COMMAND "${WINDRES}" --input "${RC}" --output "${OUT}/brolvent.res" --output-format res
  RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "windres could not compile ${RC}:\n${errors}")
endif()
execute_process(COMMAND "${WINDRES}" --input "${OUT}/brolvent.res" --input-format res --output-format rc
  RESULT_VARIABLE result OUTPUT_VARIABLE decompiled ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "windres could not read back the resources:\n${errors}")
endif()

string(REPLACE "." ", " version_commas "${VERSION}")
# The icon group with its four sizes, the manifest, the numeric and the text versions, and
# the copyright (its sign as windres writes it back).
set(expected
  "\"IDI_ICON1\" 14 /* RT_GROUP_ICON */"
  "0, 1, 4,"
  "1 24 /* RT_MANIFEST */"
  "FILEVERSION ${version_commas}, 0, 0"
  "PRODUCTVERSION ${version_commas}, 0, 0"
  "FILETYPE 0x1"
  "VALUE \"CompanyName\", \"${COMPANY}\""
  "VALUE \"FileVersion\", \"${VERSION}\""
  "VALUE \"ProductVersion\", \"${VERSION}\""
  "VALUE \"ProductName\", \"Brolvent\""
  "VALUE \"LegalCopyright\", L\"Copyright \\251 ${YEAR} ${COMPANY}\"")
foreach(text IN LISTS expected)
  string(FIND "${decompiled}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the compiled resources lack: ${text}\n--- decompiled ---\n${decompiled}")
  endif()
endforeach()
