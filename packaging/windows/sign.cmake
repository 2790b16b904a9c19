# Signs one Windows file (program or installer) with Authenticode, the build's signing step.
# cmake -D OSSLSIGNCODE=<program> -D PKCS12=<file.p12> -D PASSWORD_FILE=<file> -D INPUT=<file> -D OUTPUT=<file>
#       -P sign.cmake
#
# The password is read by osslsigncode from PASSWORD_FILE itself, so it never
# appears on a command line, in a log or in a copy. The signed file is written
# beside OUTPUT and renamed into place only when signing succeeded, so a failure
# leaves no OUTPUT behind that a later build would take for done.
foreach(var OSSLSIGNCODE PKCS12 PASSWORD_FILE INPUT OUTPUT)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "sign.cmake needs -D ${var}=...")
  endif()
endforeach()
foreach(file PKCS12 PASSWORD_FILE INPUT)
  if(NOT EXISTS "${${file}}" OR IS_DIRECTORY "${${file}}")
    message(FATAL_ERROR "Cannot sign ${OUTPUT}: no file ${${file}} (${file})")
  endif()
endforeach()

set(partial "${OUTPUT}.signing")
file(REMOVE "${OUTPUT}" "${partial}")
# No timestamp server: signing must work without a network.
execute_process(
  COMMAND "${OSSLSIGNCODE}" sign -pkcs12 "${PKCS12}" -readpass "${PASSWORD_FILE}"
    -n Brolvent -h sha256 -in "${INPUT}" -out "${partial}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT EXISTS "${partial}")
  file(REMOVE "${partial}")
  # osslsigncode's first complaint names the cause (a wrong password, a damaged
  # file); the OpenSSL error stack after it adds nothing for the reader.
  string(REGEX MATCHALL "[^\n]+" lines "${output}")
  list(FILTER lines EXCLUDE REGEX "^(Failed|Succeeded)$")
  set(reason "osslsigncode ended with ${result}")
  if(lines)
    list(GET lines 0 reason)
  endif()
  message(FATAL_ERROR "Authenticode signing of ${OUTPUT} with ${PKCS12} failed: ${reason}")
endif()
file(RENAME "${partial}" "${OUTPUT}")
