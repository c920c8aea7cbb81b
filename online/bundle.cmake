# The online page carries the browser bundle of the npm package mqtt. npm installs it once into the
# build tree from the lock file, checking every package against the lock's hashes and running none
# of their scripts; the bundle itself must then match the hash below before it is built into the
# program. Later builds use the installed copy, so they work without the network.
find_program(KORIMBO_NPM npm REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Core)
set(online_source ${CMAKE_CURRENT_LIST_DIR})
set(online_npm ${CMAKE_BINARY_DIR}/online-npm)
set(online_bundle ${online_npm}/node_modules/mqtt/dist/mqtt.min.js)
set(online_bundle_sha256 75edc7f9be6a86d5ed6e6dcb76037df682b289fa5db2cd2d927a61608f95b546)
# npm runs in this folder, which Ninja makes as the bundle's own and Makefiles do not.
file(MAKE_DIRECTORY ${online_npm})

add_custom_command(
  OUTPUT ${online_bundle}
  COMMAND ${CMAKE_COMMAND} -E copy ${online_source}/package.json ${online_source}/package-lock.json
          ${online_npm}
  # Make's rule enters its working folder before the first command could make it: npm is run in
  # the folder instead, once it exists.
  COMMAND ${CMAKE_COMMAND} -E chdir ${online_npm} ${KORIMBO_NPM} ci --ignore-scripts --no-audit
          --no-fund --prefer-offline --loglevel=error
  COMMAND ${CMAKE_COMMAND} -DFILE=${online_bundle} -DSHA256=${online_bundle_sha256}
          -P ${online_source}/checkbundle.cmake
  DEPENDS ${online_source}/package.json ${online_source}/package-lock.json
  COMMENT "Installing the page's MQTT client from online/package-lock.json"
  VERBATIM)

# One target owns the install, so that no two rules run npm in the same folder at once.
add_custom_target(online_bundle DEPENDS ${online_bundle})
add_dependencies(korimbo_core online_bundle)

set(online_qrc ${CMAKE_BINARY_DIR}/online_bundle.qrc)
file(WRITE ${online_qrc} "<RCC><qresource prefix=\"/online\"><file alias=\"mqtt.min.js\">"
                         "${online_bundle}</file></qresource></RCC>\n")
set(online_rcc ${CMAKE_BINARY_DIR}/online_bundle.cpp)
# The host's rcc compresses for a Qt that can uncompress: the Windows one has no zstd.
set(online_rcc_options "")
if(NOT QT_FEATURE_zstd)
  set(online_rcc_options --no-zstd)
endif()
add_custom_command(
  OUTPUT ${online_rcc}
  COMMAND Qt6::rcc ${online_rcc_options} --name online_bundle --output ${online_rcc} ${online_qrc}
  DEPENDS ${online_bundle} ${online_qrc}
  VERBATIM)
set_source_files_properties(${online_rcc} PROPERTIES GENERATED TRUE SKIP_AUTOGEN TRUE)
target_sources(korimbo_core PRIVATE ${online_rcc})
korimbo_page(online page.html LIBRARIES online/page/library.html
             SCRIPT pages/deal.js online/page/broker.js)

find_package(Qt6Keychain REQUIRED)
# libmosquitto is opened when the online page first connects: only its header is built against.
pkg_check_modules(MOSQUITTO REQUIRED IMPORTED_TARGET libmosquitto)
target_include_directories(korimbo_core PRIVATE ${MOSQUITTO_INCLUDE_DIRS})
target_link_libraries(korimbo_core PUBLIC qt6keychain)
