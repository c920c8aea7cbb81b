# Runs when the application folder is installed; korimbo_source and korimbo_build are set before.
set(folder "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

# Installing again keeps the settings the host has saved, and the prizes, sounds and pictures as
# the host has left them: only a folder that is not there yet gets the samples.
if(NOT EXISTS "${folder}/def.txt")
  file(INSTALL "${korimbo_source}/sample/def.txt" DESTINATION "${CMAKE_INSTALL_PREFIX}")
endif()
foreach(samples item sound images)
  if(NOT EXISTS "${folder}/${samples}")
    file(INSTALL "${korimbo_source}/sample/${samples}" DESTINATION "${CMAKE_INSTALL_PREFIX}")
  endif()
endforeach()

# The menu entry starts the program in this folder, wherever the folder was put.
file(READ "${korimbo_source}/packaging/korimbo.desktop" entry)
string(REPLACE "Exec=korimbo" "Exec=\"${CMAKE_INSTALL_PREFIX}/korimbo\"" entry "${entry}")
string(REPLACE "Icon=korimbo"
       "Icon=${CMAKE_INSTALL_PREFIX}/share/icons/hicolor/256x256/apps/korimbo.png" entry "${entry}")
file(WRITE "${korimbo_build}/packaging/korimbo.desktop" "${entry}")
file(INSTALL "${korimbo_build}/packaging/korimbo.desktop"
     DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")

# Desktop menus look in the user's own applications folder, not in a folder of the user's choice:
# a folder set up in the home folder puts its entry there too. A system-wide prefix (/usr/local)
# or a staged install (DESTDIR) is already where menus look.
set(home "$ENV{HOME}")
string(FIND "${CMAKE_INSTALL_PREFIX}/" "${home}/" at)
if("$ENV{DESTDIR}" STREQUAL "" AND NOT home STREQUAL "" AND at EQUAL 0)
  set(data "$ENV{XDG_DATA_HOME}")
  if(data STREQUAL "")
    set(data "${home}/.local/share")
  endif()
  file(INSTALL "${korimbo_build}/packaging/korimbo.desktop" DESTINATION "${data}/applications")
endif()
