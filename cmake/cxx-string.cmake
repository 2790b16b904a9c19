# brolvent_cxx_string(<out-var> <text>): <text> escaped for the inside of a C++
# string literal, so that any maker's name or address compiles as written.
function(brolvent_cxx_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
