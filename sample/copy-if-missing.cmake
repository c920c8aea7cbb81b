# cmake -DFROM=<file or folder> -DTO=<file or folder> -P copy-if-missing.cmake: copies, but never
# over or into anything that is already there.
if(EXISTS "${TO}" OR IS_SYMLINK "${TO}")
  return()
endif()
if(IS_DIRECTORY "${FROM}")
  file(COPY "${FROM}/" DESTINATION "${TO}")
else()
  file(COPY_FILE "${FROM}" "${TO}")
endif()
