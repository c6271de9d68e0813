# Runs the art tool into a fresh folder and compares each file it writes with the committed
# one; also reports committed pictures and sounds that the tool no longer writes.
# Arguments: TOOL, COMMITTED (the resources folder), OUT (a scratch folder).
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${TOOL}" --out "${OUT}" RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "zorvat-art failed: ${err}")
endif()
execute_process(COMMAND "${TOOL}" --list OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "zorvat-art --list failed")
endif()

string(REGEX MATCHALL "[^\n]+" lines "${listing}")
set(written "")
set(differing "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^[0-9]+\t" "" path "${line}")
  list(APPEND written "${path}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUT}/${path}" "${COMMITTED}/${path}"
                  RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    list(APPEND differing "${path}")
  endif()
endforeach()

file(GLOB_RECURSE committed RELATIVE "${COMMITTED}"
     "${COMMITTED}/bitmaps/*" "${COMMITTED}/icons/*" "${COMMITTED}/sounds/*")
set(stale "")
foreach(path IN LISTS committed)
  if(NOT path IN_LIST written)
    list(APPEND stale "${path}")
  endif()
endforeach()

if(differing OR stale)
  message(FATAL_ERROR "resources/ and zorvat-art disagree.\n"
    "  differing from the tool's output: ${differing}\n"
    "  committed but no longer written: ${stale}\n"
    "Regenerate with: cmake --build <build dir> --target regenerate-art (and commit the result), "
    "or fix the tool.")
endif()
list(LENGTH written count)
message(STATUS "all ${count} files match")
