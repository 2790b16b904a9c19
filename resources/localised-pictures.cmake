# The pictures whose text lines are catalogue texts, in each language of the catalogue, written at
# build time by localise-svg.py from the PO files (design/po/): banner_t.<code>.svg,
# banner_h.<code>.svg and logo.<code>.svg, the English pictures with their text lines translated
# and their names (the program's, the maker's) as they are. The desktop compiles them in
# (resources/CMakeLists.txt); the page can take them into its sheets of pictures.
#
#   brolvent_localised_pictures(<output folder> <variable> <picture>...)
#
# adds the commands that write the pictures named (of BROLVENT_LOCALISED_PICTURES) into the folder
# and sets the variable to their paths. A translated line too wide for its picture stops the build,
# with the PO file's line.
set(BROLVENT_FONT_DIR /usr/share/fonts/truetype/liberation2 CACHE PATH "Where Liberation Sans (fonts-liberation2) lives")
set(BROLVENT_FONTTOOLS_PYTHON /usr/bin/python3 CACHE FILEPATH "The Python that has fontTools (Debian: fonttools)")
set(BROLVENT_BANNER_PICTURES banner_t banner_h CACHE INTERNAL "The lens types' banners")
set(BROLVENT_LOCALISED_PICTURES ${BROLVENT_BANNER_PICTURES} logo CACHE INTERNAL
  "The pictures whose text lines are catalogue texts")
# Each picture's lines that are names and stay in every language, by their words.
set(BROLVENT_PICTURE_NAMES_logo "BROLVENT" "Quillmark" "O P T I C A L" CACHE INTERNAL "The splash logo's names")
set(brolvent_picture_dir "${CMAKE_CURRENT_LIST_DIR}")

function(brolvent_localised_pictures out_dir result)
  set(script "${brolvent_picture_dir}/localise-svg.py")
  set(files)
  foreach(picture IN LISTS ARGN)
    if(NOT picture IN_LIST BROLVENT_LOCALISED_PICTURES)
      message(FATAL_ERROR "${picture} is not one of the localised pictures: ${BROLVENT_LOCALISED_PICTURES}")
    endif()
  endforeach()
  foreach(po IN LISTS BROLVENT_PO_FILES)
    get_filename_component(code "${po}" NAME_WE)
    foreach(picture IN LISTS ARGN)
      set(out "${out_dir}/${picture}.${code}.svg")
      add_custom_command(
        OUTPUT "${out}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${out_dir}"
        COMMAND "${BROLVENT_FONTTOOLS_PYTHON}" "${script}" "${BROLVENT_FONT_DIR}" "${BROLVENT_PO_TEMPLATE}"
          "${po}" "${brolvent_picture_dir}/${picture}.svg" "${out}" ${BROLVENT_PICTURE_NAMES_${picture}}
        DEPENDS "${script}" "${BROLVENT_PO_TABLES}" "${BROLVENT_PO_TEMPLATE}" "${po}"
          "${brolvent_picture_dir}/${picture}.svg"
        COMMENT "Writing the ${code} picture ${picture}.${code}.svg"
        VERBATIM)
      list(APPEND files "${out}")
    endforeach()
  endforeach()
  set(${result} "${files}" PARENT_SCOPE)
endfunction()
