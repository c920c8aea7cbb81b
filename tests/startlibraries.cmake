# The program starts without the libraries that only going online needs: libmosquitto, and the
# TLS library it brings, are opened when the online page first connects.
#   cmake -DPROGRAM=<korimbo> -P startlibraries.cmake
find_program(READELF readelf REQUIRED)
execute_process(COMMAND ${READELF} -d ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "readelf could not read ${PROGRAM}")
endif()
string(REGEX MATCHALL "Shared library: \\[[^]]*\\]" needed "${dynamic}")
foreach(library ${needed})
  if(library MATCHES "libmosquitto|libssl|libcrypto")
    message(FATAL_ERROR "${PROGRAM} is linked to ${library}")
  endif()
endforeach()
list(LENGTH needed count)
message(STATUS "${count} libraries linked, none of them for going online only")
