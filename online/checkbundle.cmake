# Refuses a downloaded bundle that is not the one this program was written against.
file(SHA256 ${FILE} got)
if(NOT got STREQUAL SHA256)
  message(FATAL_ERROR "${FILE} has the SHA-256 ${got}, not ${SHA256}: it is not built in")
endif()
