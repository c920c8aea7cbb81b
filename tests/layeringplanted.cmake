# Each include below crosses the layers in its own spelling; layering.cmake must refuse a tree
# that holds it, and pass the same tree without it.
#   cmake -DLAYERING=<layering.cmake> -DWORK=<scratch folder> -P layeringplanted.cmake
cmake_minimum_required(VERSION 3.25)
set(tree "${WORK}/tree")
file(REMOVE_RECURSE "${WORK}")
foreach(header mainwin/mainwin.h app/app.h platform/canvas.h platform/dialogs.h game/game.h
               extras/hub.h cards/card.h guests/guests.h keys/keys.h draw/ball.h tests/support.h)
  file(WRITE "${tree}/${header}" "#pragma once\n")
endforeach()
file(WRITE "${WORK}/outside.h" "#pragma once\n")
file(WRITE "${tree}/cards/card.cpp"
     "#include \"cards/card.h\"\n#include \"game/game.h\"\n#include \"extras/hub.h\"\n"
     "#include \"platform/dialogs.h\"\n#include <QString>\n#include \"QString\"\n")
file(WRITE "${tree}/guests/guests.cpp" "#include \"../cards/card.h\"\n#include \"guests.h\"\n")
file(WRITE "${tree}/tests/test.cpp" "#include <mainwin/mainwin.h>\n#include \"support.h\"\n")

function(run out)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${tree} -P ${LAYERING}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${out} "${result}" PARENT_SCOPE)
  set(said "${output}" PARENT_SCOPE)
endfunction()

run(result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The tree without a crossing was refused:\n${said}")
endif()

set(cases
    "cards/planted.cpp|#include <mainwin/mainwin.h>"
    "cards/planted.cpp|#include \"../mainwin/mainwin.h\""
    "cards/planted.cpp|#include \"./platform/canvas.h\""
    "cards/planted.cpp|  #  include \"app/app.h\""
    "cards/sub/planted.h|#include \"../../mainwin/mainwin.h\""
    "hall/planted.cpp|#include \"mainwin/mainwin.h\""
    "keys/planted.cpp|#include \"guests/guests.h\""
    "hall/planted.cpp|#include <cards/card.h>"
    "draw/planted.cpp|#include \"../cards/card.h\""
    "draw/planted.cpp|#include \"game/game.h\""
    "game/planted.cpp|#include \"cards/card.h\""
    "cards/planted.cpp|#include \"${WORK}/outside.h\""
    "cards/planted.cpp|#include \"../../outside.h\""
    "tests/planted.cpp|#include \"../../missing.h\""
    "planted.cpp|#include <../outside.h>")
foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 file)
  list(GET fields 1 line)
  file(WRITE "${tree}/${file}" "${line}\n")
  run(result)
  file(REMOVE "${tree}/${file}")
  string(FIND "${said}" "${file} includes" named)
  if(result EQUAL 0 OR named EQUAL -1)
    message(SEND_ERROR "${file} with ${line} was not refused:\n${said}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
