# Runs when the application folder is installed; korimbo_source and korimbo_build are set before.
set(folder "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

# Installing again keeps the settings the host has saved.
if(NOT EXISTS "${folder}/def.txt")
  file(INSTALL "${korimbo_source}/sample/def.txt" DESTINATION "${CMAKE_INSTALL_PREFIX}")
endif()

# The menu entry starts the program in this folder, wherever the folder was put.
file(READ "${korimbo_source}/packaging/korimbo.desktop" entry)
string(REPLACE "Exec=korimbo" "Exec=\"${CMAKE_INSTALL_PREFIX}/korimbo\"" entry "${entry}")
string(REPLACE "Icon=korimbo"
       "Icon=${CMAKE_INSTALL_PREFIX}/share/icons/hicolor/256x256/apps/korimbo.png" entry "${entry}")
file(WRITE "${korimbo_build}/packaging/korimbo.desktop" "${entry}")
file(INSTALL "${korimbo_build}/packaging/korimbo.desktop"
     DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")
