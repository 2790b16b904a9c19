# Writes the catalogue's template from the English texts in the sources: every N_("...") and
# tr("..."). `cmake -DSOURCE_DIR=<tree> -DOUTPUT=<file.pot> [-DCOMPARE=<file.pot>] -P write-pot.cmake`;
# with COMPARE, fails unless OUTPUT reads as COMPARE does (the committed template is current).
find_program(XGETTEXT xgettext REQUIRED)
file(GLOB sources RELATIVE "${SOURCE_DIR}"
  "${SOURCE_DIR}/model/*.cpp" "${SOURCE_DIR}/model/*.h"
  "${SOURCE_DIR}/design/*.cpp" "${SOURCE_DIR}/design/*.h"
  "${SOURCE_DIR}/links/*.cpp" "${SOURCE_DIR}/ui/*.cpp" "${SOURCE_DIR}/ui/*.h"
  "${SOURCE_DIR}/web/*.cpp")
list(SORT sources)
execute_process(
  COMMAND "${XGETTEXT}" --from-code=UTF-8 --language=C++ --keyword= --keyword=N_ --keyword=tr
    --add-location=file --sort-output --package-name=Brolvent --msgid-bugs-address=
    --copyright-holder= -o "${OUTPUT}.part" ${sources}
  WORKING_DIRECTORY "${SOURCE_DIR}"
  RESULT_VARIABLE failed
  ERROR_VARIABLE errors)
if(failed)
  message(FATAL_ERROR "xgettext could not read the sources: ${errors}")
endif()
# The date of the run would make every template differ from the last.
file(READ "${OUTPUT}.part" pot)
string(REGEX REPLACE "\"POT-Creation-Date: [^\"]*\"\n" "" pot "${pot}")
file(WRITE "${OUTPUT}" "${pot}")
file(REMOVE "${OUTPUT}.part")
if(COMPARE)
  file(READ "${COMPARE}" committed)
  if(NOT committed STREQUAL pot)
    message(FATAL_ERROR "${COMPARE} is not the template of the sources' English texts: run `make pot` "
      "and bring each language's PO file up to date (msgmerge)")
  endif()
endif()
