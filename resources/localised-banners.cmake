# The lens types' banners in each language of the catalogue, written at build time by
# localise-svg.py from the PO files (design/po/): banner_t.<code>.svg and banner_h.<code>.svg, the
# English pictures with their text lines translated. The desktop compiles them in
# (resources/CMakeLists.txt); the page can take them into its sheet of pictures.
#
#   brolvent_localised_banners(<output folder> <variable>)
#
# adds the commands that write them into the folder and sets the variable to their paths. A
# translated line too wide for its picture stops the build, with the PO file's line.
set(BROLVENT_FONT_DIR /usr/share/fonts/truetype/liberation2 CACHE PATH "Where Liberation Sans (fonts-liberation2) lives")
set(BROLVENT_FONTTOOLS_PYTHON /usr/bin/python3 CACHE FILEPATH "The Python that has fontTools (Debian: fonttools)")
set(BROLVENT_BANNER_PICTURES banner_t banner_h CACHE INTERNAL "The pictures whose text lines are catalogue texts")
set(brolvent_banner_dir "${CMAKE_CURRENT_LIST_DIR}")

function(brolvent_localised_banners out_dir result)
  set(script "${brolvent_banner_dir}/localise-svg.py")
  set(files)
  foreach(po IN LISTS BROLVENT_PO_FILES)
    get_filename_component(code "${po}" NAME_WE)
    foreach(picture IN LISTS BROLVENT_BANNER_PICTURES)
      set(out "${out_dir}/${picture}.${code}.svg")
      add_custom_command(
        OUTPUT "${out}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${out_dir}"
        COMMAND "${BROLVENT_FONTTOOLS_PYTHON}" "${script}" "${BROLVENT_FONT_DIR}" "${BROLVENT_PO_TEMPLATE}"
          "${po}" "${brolvent_banner_dir}/${picture}.svg" "${out}"
        DEPENDS "${script}" "${BROLVENT_PO_TABLES}" "${BROLVENT_PO_TEMPLATE}" "${po}"
          "${brolvent_banner_dir}/${picture}.svg"
        COMMENT "Writing the ${code} banner ${picture}.${code}.svg"
        VERBATIM)
      list(APPEND files "${out}")
    endforeach()
  endforeach()
  set(${result} "${files}" PARENT_SCOPE)
endfunction()
