# Included after each project() of the Qt build (CMAKE_PROJECT_INCLUDE) by scripts/windows-qt.
# Qt Print Support's precompiled header is Qt Widgets' whole module header, which includes
# the headers of features this Qt leaves out, and those refuse to compile: that one target is
# built without it. Every other target keeps its precompiled header.
get_property(deferred GLOBAL PROPERTY brolvent_no_pch_printsupport)
if(NOT deferred)
  set_property(GLOBAL PROPERTY brolvent_no_pch_printsupport TRUE)
  function(brolvent_no_pch_printsupport)
    if(TARGET PrintSupport)
      set_property(TARGET PrintSupport PROPERTY DISABLE_PRECOMPILE_HEADERS ON)
    endif()
  endfunction()
  cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL brolvent_no_pch_printsupport)
endif()
