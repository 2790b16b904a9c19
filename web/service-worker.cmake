# Writes the site's service worker: web/sw.js with the list of the site's files and a
# cache name made from their contents, so that every change to the site is a new cache.
#   cmake -DSITE=<site folder> -DFILES=<file;...> -DTEMPLATE=<sw.js> -P service-worker.cmake
foreach(input SITE FILES TEMPLATE)
  if(NOT DEFINED ${input})
    message(FATAL_ERROR "service-worker.cmake needs -D${input}=...")
  endif()
endforeach()

set(hashes "")
set(names "")
foreach(name IN LISTS FILES)
  if(NOT EXISTS "${SITE}/${name}")
    message(FATAL_ERROR "service-worker.cmake: ${SITE}/${name} is missing")
  endif()
  file(SHA256 "${SITE}/${name}" hash)
  string(APPEND hashes "${name} ${hash}\n")
  string(APPEND names ", '${name}'")
endforeach()
string(SHA256 stamp "${hashes}")
string(SUBSTRING "${stamp}" 0 16 stamp)

file(READ "${TEMPLATE}" text)
foreach(placeholder "@BROLVENT_CACHE@" "'@BROLVENT_FILES@'")
  string(FIND "${text}" "${placeholder}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "service-worker.cmake: ${TEMPLATE} holds no ${placeholder}")
  endif()
endforeach()
string(REPLACE "@BROLVENT_CACHE@" "brolvent-${stamp}" text "${text}")
# The template's '@BROLVENT_FILES@' (a string, so that the template is JavaScript too) becomes
# the list of the files.
string(SUBSTRING "${names}" 2 -1 names)
string(REPLACE "'@BROLVENT_FILES@'" "${names}" text "${text}")
file(WRITE "${SITE}/sw.js" "${text}")
