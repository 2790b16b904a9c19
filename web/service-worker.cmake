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
  string(APPEND names "  '${name}',\n")
endforeach()
string(SHA256 stamp "${hashes}")
string(SUBSTRING "${stamp}" 0 16 stamp)

file(READ "${TEMPLATE}" text)
string(REPLACE "@BROLVENT_CACHE@" "brolvent-${stamp}" text "${text}")
string(REPLACE "@BROLVENT_FILES@" "${names}" text "${text}")
file(WRITE "${SITE}/sw.js" "${text}")
