# Every include names a file of the repository or of the system's libraries by a relative name:
# a path from one machine builds nowhere else.
#   cmake -DSOURCE=<source folder> -P ownincludes.cmake
file(GLOB_RECURSE sources "${SOURCE}/*.cpp" "${SOURCE}/*.h" "${SOURCE}/*.c")
list(FILTER sources EXCLUDE REGEX "^${SOURCE}/build/|/node_modules/")
set(faults "")
foreach(source ${sources})
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]([/\\\\]|[A-Za-z]:)")
  foreach(line ${includes})
    file(RELATIVE_PATH name "${SOURCE}" "${source}")
    string(STRIP "${line}" line)
    list(APPEND faults "${name}: ${line}")
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "includes by a path of one machine:\n  ${text}")
endif()
