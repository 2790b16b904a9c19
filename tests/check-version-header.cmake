# The version header compiles, and holds the maker's data as written, whatever
# quotes, backslashes or non-ASCII letters the data has.
# Usage: cmake -D CXX=<compiler> -D SOURCE_DIR=<tree> -D WORK_DIR=<folder> -P check-version-header.cmake
include("${SOURCE_DIR}/cmake/cxx-string.cmake")

set(PROJECT_VERSION_MAJOR 2)
set(PROJECT_VERSION_MINOR 0)
set(company "Smith \"& Sons\" Optik\\Brüder")
set(web "www.example.test/a\\b")
set(phone "Tel: \"0\"")
set(app_id "example.test.App")
brolvent_cxx_string(BROLVENT_COMPANY_CXX "${company}")
brolvent_cxx_string(BROLVENT_MAKER_WEB_CXX "${web}")
brolvent_cxx_string(BROLVENT_MAKER_PHONE_CXX "${phone}")
brolvent_cxx_string(BROLVENT_APP_ID_CXX "${app_id}")

file(REMOVE_RECURSE "${WORK_DIR}")
configure_file("${SOURCE_DIR}/cmake/version.h.in" "${WORK_DIR}/brolvent/version.h" @ONLY)
# The expected texts as raw literals, which need no escaping.
file(WRITE "${WORK_DIR}/check.cpp" "#include <brolvent/version.h>
#include <string_view>
static_assert(std::string_view(brolvent::version::company) == R\"(${company})\");
static_assert(std::string_view(brolvent::version::maker_web) == R\"(${web})\");
static_assert(std::string_view(brolvent::version::maker_phone) == R\"(${phone})\");
static_assert(std::string_view(brolvent::version::app_id) == R\"(${app_id})\");
")
execute_process(COMMAND "${CXX}" -std=c++20 -fsyntax-only -I "${WORK_DIR}" "${WORK_DIR}/check.cpp"
  RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the version header does not hold the maker's data as written:\n${errors}")
endif()
