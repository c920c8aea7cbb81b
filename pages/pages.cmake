# The guests' pages share one shell: its look, the ball, the board and the card, each a part of
# pages/. A page adds what only it has (its transport above all) and is joined at build time into
# one file, served from the resources as :/<resource>/<name>.
set(pages_source ${CMAKE_CURRENT_LIST_DIR})

# korimbo_page(<resource> <name> [STYLE part...] [DEALING part...] [CLAIMING part...]
#              [LIBRARIES part...] [SCRIPT part...])
function(korimbo_page resource name)
  cmake_parse_arguments(PARSE_ARGV 2 page "" "" "STYLE;DEALING;CLAIMING;LIBRARIES;SCRIPT")
  set(style ${pages_source}/look.css ${page_STYLE})
  set(script ${pages_source}/words.js ${pages_source}/columns.js ${pages_source}/legible.js
             ${pages_source}/ball.js ${pages_source}/opening.js ${pages_source}/board.js
             ${pages_source}/card.js ${pages_source}/spoken.js ${page_SCRIPT})
  set(dealing ${page_DEALING})
  set(claiming ${page_CLAIMING})
  set(libraries ${page_LIBRARIES})
  set(parts)
  set(definitions)
  foreach(slot style dealing claiming libraries script)
    list(TRANSFORM ${slot} PREPEND ${PROJECT_SOURCE_DIR}/ REGEX "^[^/]")
    list(APPEND parts ${${slot}})
    string(REPLACE ";" "|" joined "${${slot}}")
    list(APPEND definitions -D${slot}=${joined})
  endforeach()

  set(built ${CMAKE_BINARY_DIR}/pages/${name})
  add_custom_command(
    OUTPUT ${built}
    COMMAND ${CMAKE_COMMAND} -DSHELL=${pages_source}/shell.html -DOUTPUT=${built}
            ${definitions} -P ${pages_source}/join.cmake
    DEPENDS ${pages_source}/shell.html ${pages_source}/join.cmake ${parts}
    COMMENT "Joining the guests' page ${name}"
    VERBATIM)

  set(qrc ${CMAKE_BINARY_DIR}/pages/${resource}.qrc)
  file(WRITE ${qrc} "<RCC><qresource prefix=\"/${resource}\"><file alias=\"${name}\">${built}"
                    "</file></qresource></RCC>\n")
  set(rcc ${CMAKE_BINARY_DIR}/pages/${resource}_page.cpp)
  add_custom_command(
    OUTPUT ${rcc}
    COMMAND Qt6::rcc --name ${resource} --output ${rcc} ${qrc}
    DEPENDS ${built} ${qrc}
    VERBATIM)
  set_source_files_properties(${rcc} PROPERTIES GENERATED TRUE SKIP_AUTOGEN TRUE)
  target_sources(korimbo_core PRIVATE ${rcc})
endfunction()
