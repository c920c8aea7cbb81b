# `cmake --install <build> --prefix <folder>` lays out the portable Windows folder: korimbo.exe with
# its settings and its item, sound and images folders beside it. packaging/windows.sh adds the
# libraries and Qt's plug-ins and catalogues.
install(TARGETS korimbo korimbo_console RUNTIME DESTINATION .)
install(CODE "set(korimbo_source \"${CMAKE_CURRENT_SOURCE_DIR}\")")
install(CODE [[
  # Installing again keeps what the host has saved and changed: only what is missing is laid in.
  set(folder "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  if(NOT EXISTS "${folder}/def.txt")
    file(INSTALL "${korimbo_source}/sample/def.txt" DESTINATION "${CMAKE_INSTALL_PREFIX}")
  endif()
  foreach(samples item sound images)
    if(NOT EXISTS "${folder}/${samples}")
      file(INSTALL "${korimbo_source}/sample/${samples}" DESTINATION "${CMAKE_INSTALL_PREFIX}")
    endif()
  endforeach()
]])
