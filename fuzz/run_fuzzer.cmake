# Runs a fuzzer once over a scratch corpus plus the seed corpus.
#   cmake -D FUZZER=<exe> -D WORK_DIR=<dir> -D SEED_CORPUS=<dir>
#         [-D RUNS=<n>] [-D ARGS=<a;b;...>] [-D KEEP_CORPUS=ON] -P run_fuzzer.cmake
# The scratch corpus and the crash inputs start empty unless KEEP_CORPUS is set.
# With RUNS, libFuzzer tries that many inputs (-runs), and the run fails unless its
# final stats (ARGS has -print_final_stats=1) count at least as many executed.
foreach(var FUZZER WORK_DIR SEED_CORPUS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_fuzzer.cmake: ${var} is not set")
  endif()
endforeach()

if(NOT KEEP_CORPUS)
  file(REMOVE_RECURSE "${WORK_DIR}/corpus" "${WORK_DIR}/artifacts")
endif()
file(MAKE_DIRECTORY "${WORK_DIR}/corpus" "${WORK_DIR}/artifacts")

if(RUNS)
  list(APPEND ARGS "-runs=${RUNS}")
endif()
get_filename_component(name "${FUZZER}" NAME)
execute_process(
  COMMAND "${FUZZER}" ${ARGS} "-artifact_prefix=${WORK_DIR}/artifacts/" "${WORK_DIR}/corpus" "${SEED_CORPUS}"
  RESULT_VARIABLE result
  ERROR_VARIABLE log ECHO_ERROR_VARIABLE)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${name} failed (${result}); the failing input is in ${WORK_DIR}/artifacts/ "
    "and reruns alone with: ${FUZZER} <that file>")
endif()
include("${CMAKE_CURRENT_LIST_DIR}/executed_units.cmake")
brolvent_require_executed_units("${name}" "${log}" "${RUNS}")
