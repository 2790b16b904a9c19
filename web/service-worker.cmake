# Writes the site's service worker: web/sw.js with the site's files and their SHA-256, and a
# cache name made from their contents, so that every change to the site is a new cache.
#   cmake -DSITE=<site folder> -DFILES=<file;...> [-DFILE_LIST=<file, one name a line>]
#         -DTEMPLATE=<sw.js> -P service-worker.cmake
# FILE_LIST names more files: those named after their contents, which only the build knows.
foreach(input SITE FILES TEMPLATE)
  if(NOT DEFINED ${input})
    message(FATAL_ERROR "service-worker.cmake needs -D${input}=...")
  endif()
endforeach()
if(DEFINED FILE_LIST)
  file(STRINGS "${FILE_LIST}" listed)
  list(APPEND FILES ${listed})
endif()

set(hashes "")
set(names "")
foreach(name IN LISTS FILES)
  if(NOT EXISTS "${SITE}/${name}")
    message(FATAL_ERROR "service-worker.cmake: ${SITE}/${name} is missing")
  endif()
  file(SHA256 "${SITE}/${name}" hash)
  string(APPEND hashes "${name} ${hash}\n")
  string(APPEND names ",\n  '${name}': '${hash}'")
endforeach()
string(SHA256 stamp "${hashes}")
string(SUBSTRING "${stamp}" 0 16 stamp)

file(READ "${TEMPLATE}" text)
foreach(placeholder "@BROLVENT_CACHE@" "{ '@BROLVENT_FILES@': '' }")
  string(FIND "${text}" "${placeholder}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "service-worker.cmake: ${TEMPLATE} holds no ${placeholder}")
  endif()
endforeach()
# A build's cache is named by the template's BUILD_PREFIX, which the worker tells its builds' caches by.
if(NOT text MATCHES "(^|\n)const BUILD_PREFIX = '([a-z-]+)';\n")
  message(FATAL_ERROR "service-worker.cmake: ${TEMPLATE} holds no const BUILD_PREFIX = '...';")
endif()
string(REPLACE "@BROLVENT_CACHE@" "${CMAKE_MATCH_2}${stamp}" text "${text}")
# The template's { '@BROLVENT_FILES@': '' } (so that the template is JavaScript too) becomes the
# files, each with its SHA-256, which the worker checks every fetched file against.
string(SUBSTRING "${names}" 1 -1 names)
string(REPLACE "{ '@BROLVENT_FILES@': '' }" "{${names},\n}" text "${text}")
file(WRITE "${SITE}/sw.js" "${text}")
