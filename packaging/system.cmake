# Installs Korimbo as a system program, the layout of the Debian package: the program in bin/, the
# samples that start each host's folder off in share/korimbo/, the menu entry, the icons and the
# AppStream metainfo. `cpack -G DEB` in the build folder then makes the package.
include(GNUInstallDirs)
set(korimbo_id io.github.korimbo.Korimbo)
set(korimbo_docs ${CMAKE_INSTALL_DATADIR}/doc/korimbo)

install(TARGETS korimbo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY sample/item sample/sound sample/images DESTINATION ${CMAKE_INSTALL_DATADIR}/korimbo)
install(FILES packaging/korimbo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        RENAME ${korimbo_id}.desktop)
install(FILES packaging/korimbo.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES packaging/korimbo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES packaging/${korimbo_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/copyright DESTINATION ${korimbo_docs})

# Debian keeps a package's changelog and manual page compressed, byte for byte the same from build
# to build.
foreach(page changelog korimbo.1)
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND gzip -9nc ${CMAKE_CURRENT_SOURCE_DIR}/packaging/${page} > ${compressed}
    DEPENDS packaging/${page} VERBATIM)
  list(APPEND korimbo_compressed ${compressed})
endforeach()
add_custom_target(korimbo_compressed ALL DEPENDS ${korimbo_compressed})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${korimbo_docs})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/korimbo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME korimbo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Korimbo maintainers <maintainers@korimbo.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "BINGO caller with a prize draw for parties and events")
set(CPACK_PACKAGE_DESCRIPTION
    "Korimbo calls the numbers of a BINGO game on the screen the audience watches:\n\
a big ball spins through random numbers and settles on the next one, every\n\
drawn number joins the board, and a prize draw picks the winner's prize from\n\
the host's own pictures. Each host keeps the prizes, sounds, pictures and\n\
settings in ~/Korimbo. The interface is in Japanese.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beyond the libraries the program links: the MQTT library it opens when going online, the
# Japanese font, the sound formats, and the voices that call the numbers aloud. Open JTalk's voice
# is in contrib, which main may only suggest.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libmosquitto1, fonts-noto-cjk, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, \
qt6-qpa-plugins, speech-dispatcher, speech-dispatcher-espeak-ng, espeak-ng-data")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "open-jtalk, open-jtalk-mecab-naist-jdic")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "hts-voice-nitech-jp-atr503-m001")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_GENERATOR DEB)
include(CPack)
