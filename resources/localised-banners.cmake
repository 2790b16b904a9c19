# The lens types' banners alone in each language, as the page's sheet of banners takes them:
# localised-pictures.cmake writes them.
#
#   brolvent_localised_banners(<output folder> <variable>)
include("${CMAKE_CURRENT_LIST_DIR}/localised-pictures.cmake")

function(brolvent_localised_banners out_dir result)
  brolvent_localised_pictures("${out_dir}" files ${BROLVENT_BANNER_PICTURES})
  set(${result} "${files}" PARENT_SCOPE)
endfunction()
