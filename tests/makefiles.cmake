# A clean folder configured with CMake's default generator builds the online page's bundle, the
# step whose rule once ran before its folder existed.
#   cmake -DSOURCE=<source folder> -DFOLDER=<scratch folder> -P makefiles.cmake
file(REMOVE_RECURSE "${FOLDER}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=CMAKE_GENERATOR ${CMAKE_COMMAND}
                        -S "${SOURCE}" -B "${FOLDER}" -DKORIMBO_TESTS=OFF
                RESULT_VARIABLE configured OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "configuring with the default generator failed:\n${log}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build "${FOLDER}" --target online_bundle
                RESULT_VARIABLE built OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "building the online bundle with the default generator failed:\n${log}")
endif()
file(REMOVE_RECURSE "${FOLDER}")
