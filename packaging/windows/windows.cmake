# The Windows program: a window program with its icon, speaking through SAPI.
set_target_properties(korimbo PROPERTIES WIN32_EXECUTABLE ON)
target_sources(korimbo PRIVATE ${CMAKE_CURRENT_LIST_DIR}/korimbo.rc)

if(KORIMBO_SAPI)
  set_source_files_properties(voice/enginespeaker.cpp PROPERTIES HEADER_FILE_ONLY ON)
  target_link_libraries(korimbo_core PUBLIC sapi ole32 uuid)
else()
  set_source_files_properties(voice/sapispeaker_windows.cpp PROPERTIES HEADER_FILE_ONLY ON)
endif()
