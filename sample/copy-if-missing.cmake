# cmake -DFROM=<file> -DTO=<file> -P copy-if-missing.cmake: copies, but never over an existing file.
if(NOT EXISTS "${TO}")
  file(COPY_FILE "${FROM}" "${TO}")
endif()
