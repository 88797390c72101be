# Third-party code for a cross build, from Debian's packages without mixing the build machine's
# /usr/include into the target's: GoogleTest from its source package (/usr/src/googletest), and
# header-only libraries each through an include folder of its own that holds only a link to its
# headers. The targets are named as the libraries' own CMake packages name them, so the rest of
# the project uses them alike (and skips its find_package when the target exists).

# orovorirur_header_library(TARGET CLI11::CLI11 HEADERS /usr/include/CLI [/usr/include/...])
function(orovorirur_header_library)
  cmake_parse_arguments(ARG "" "TARGET" "HEADERS" ${ARGN})
  string(MAKE_C_IDENTIFIER "${ARG_TARGET}" folder_name)
  set(folder ${CMAKE_BINARY_DIR}/host-headers/${folder_name})
  foreach(headers IN LISTS ARG_HEADERS)
    if(NOT EXISTS ${headers})
      return()  # not installed: whoever needs it reports it
    endif()
    get_filename_component(name ${headers} NAME)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${headers} ${folder}/${name} SYMBOLIC)
  endforeach()
  string(REPLACE "::" "_" library ${ARG_TARGET})
  add_library(${library} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${library} INTERFACE ${folder})
  add_library(${ARG_TARGET} ALIAS ${library})
endfunction()

orovorirur_header_library(TARGET CLI11::CLI11 HEADERS /usr/include/CLI)
orovorirur_header_library(TARGET nlohmann_json::nlohmann_json HEADERS /usr/include/nlohmann)

set(OROVORIRUR_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
if(NOT EXISTS ${OROVORIRUR_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest sources in ${OROVORIRUR_GOOGLETEST_SOURCE}: install googletest")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
# It names its targets GTest::gtest, GTest::gmock, GTest::gtest_main as its package does.
add_subdirectory(${OROVORIRUR_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
