# The Windows program's version resource (version.rc.in): the project's version, its name, the
# maker's name as the string table gives it (IDS_MAKER_NAME of zorvat.rc) and the copyright line
# of LICENSE, each read from its one place. The executable is linked without a time stamp, so
# that one source gives one file.
set(resources ${CMAKE_CURRENT_LIST_DIR})
file(STRINGS ${resources}/zorvat.rc maker REGEX "^[ \t]*IDS_MAKER_NAME[ \t]")
string(REGEX REPLACE "^.*\"(.*)\".*$" "\\1" ZORVAT_MAKER "${maker}")
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE ZORVAT_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
if(ZORVAT_MAKER STREQUAL "" OR ZORVAT_COPYRIGHT STREQUAL "")
  message(FATAL_ERROR "version.cmake: no maker's name in zorvat.rc or no copyright line in LICENSE")
endif()
set(parts ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH} ${PROJECT_VERSION_TWEAK})
list(TRANSFORM parts REPLACE "^$" 0)
list(LENGTH parts count)
while(count LESS 4)
  list(APPEND parts 0)
  math(EXPR count "${count} + 1")
endwhile()
list(JOIN parts "," ZORVAT_VERSION_COMMAS)
configure_file(${resources}/version.rc.in ${PROJECT_BINARY_DIR}/version.rc @ONLY)
target_sources(zorvat PRIVATE ${PROJECT_BINARY_DIR}/version.rc)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${resources}/zorvat.rc ${PROJECT_SOURCE_DIR}/LICENSE)
target_link_options(zorvat PRIVATE -Wl,--no-insert-timestamp)
