# Runs calculator_fuzzer's WebAssembly build once under Node's WASI:
#   cmake -D NODE=<node> -D RUNNER=<web/wasi-run.mjs> -D DRIVER=<calculator_fuzzer_wasi.wasm>
#         -D FUZZ_DIR=<fuzz/> -D CORPUS=<its folder below fuzz/> -D RUNS=<n> -P run.cmake
# It fails on a broken rule, and when fewer inputs ran than the corpus's files and RUNS.
foreach(var NODE RUNNER DRIVER FUZZ_DIR CORPUS RUNS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run.cmake: ${var} is not set")
  endif()
endforeach()

file(GLOB corpus_files LIST_DIRECTORIES false "${FUZZ_DIR}/${CORPUS}/*")
list(LENGTH corpus_files corpus_count)
if(corpus_count EQUAL 0)
  message(FATAL_ERROR "run.cmake: no seed inputs in ${FUZZ_DIR}/${CORPUS}")
endif()
math(EXPR named "${corpus_count} + ${RUNS}")

execute_process(
  COMMAND "${NODE}" --no-warnings "${RUNNER}" "${DRIVER}" "-runs=${RUNS}" -seed=1 "${CORPUS}"
  WORKING_DIRECTORY "${FUZZ_DIR}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE log ECHO_OUTPUT_VARIABLE)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "calculator_fuzzer_wasi failed (${result}): the input it broke on is printed above")
endif()
include("${CMAKE_CURRENT_LIST_DIR}/../executed_units.cmake")
brolvent_require_executed_units(calculator_fuzzer_wasi "${log}" "${named}")
