# The Windows program: a window program with its icon, manifest and version.
set_target_properties(korimbo PROPERTIES WIN32_EXECUTABLE ON)
# Debian's rcc packs resources with zstd, which the Windows Qt, built without it, cannot unpack.
set_property(TARGET korimbo korimbo_core APPEND PROPERTY AUTORCC_OPTIONS --no-zstd)
set(CMAKE_AUTORCC_OPTIONS --no-zstd)
set(korimbo_windows ${CMAKE_CURRENT_LIST_DIR})
configure_file(${korimbo_windows}/korimbo.rc.in ${CMAKE_BINARY_DIR}/korimbo.rc @ONLY)
target_sources(korimbo PRIVATE ${CMAKE_BINARY_DIR}/korimbo.rc)
set_source_files_properties(${CMAKE_BINARY_DIR}/korimbo.rc PROPERTIES OBJECT_DEPENDS
                            "${korimbo_windows}/korimbo.ico;${korimbo_windows}/korimbo.manifest")

# korimbo.com: what the command line runs, so that a prompt waits for the program and sees its
# status.
add_executable(korimbo_console ${korimbo_windows}/consoletwin.cpp)
set_target_properties(korimbo_console PROPERTIES OUTPUT_NAME korimbo SUFFIX .com)
target_link_options(korimbo_console PRIVATE -static)

# ctest runs the Windows tests under Wine (packaging/windows/wine-run.sh.in).
if(CMAKE_HOST_UNIX)
  get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
  get_filename_component(qt_bin "${qt_core_dll}" DIRECTORY)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                  OUTPUT_VARIABLE compiler_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(compiler_bin "${compiler_dll}" DIRECTORY)
  set(wine_path "")
  foreach(folder ${qt_bin} ${compiler_bin} /usr/x86_64-w64-mingw32/lib)
    string(REPLACE "/" "\\\\" folder "Z:${folder}")
    string(APPEND wine_path "${folder};")
  endforeach()
  set(wine_prefix ${CMAKE_BINARY_DIR}/wine)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run.sh @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run.sh)
  # The tests find Qt's plug-ins in the Windows Qt and its Japanese catalogues in Debian's.
  get_filename_component(qt_prefix "${qt_bin}" DIRECTORY)
  file(WRITE ${CMAKE_BINARY_DIR}/tests/qt.conf
       "[Paths]\nPrefix=Z:${qt_prefix}\nTranslations=Z:/usr/share/qt6/translations\n")
endif()
