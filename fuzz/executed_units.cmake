# brolvent_require_executed_units(<name> <log> <runs>): fails unless the log's final stats
# line "stat::number_of_executed_units: <n>" (libFuzzer's with -print_final_stats=1, and the
# WebAssembly run's) counts at least <runs> inputs. Nothing to require when <runs> is empty.
function(brolvent_require_executed_units name log runs)
  if(runs STREQUAL "")
    return()
  endif()
  if(NOT log MATCHES "stat::number_of_executed_units: ([0-9]+)")
    message(FATAL_ERROR "${name} ended without its final stats: no count of the inputs it ran")
  endif()
  if(CMAKE_MATCH_1 LESS runs)
    message(FATAL_ERROR "${name} ran ${CMAKE_MATCH_1} inputs of the ${runs} it was given")
  endif()
  message(STATUS "${name} ran ${CMAKE_MATCH_1} inputs (at least ${runs} required)")
endfunction()
