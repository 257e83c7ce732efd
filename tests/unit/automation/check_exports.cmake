# SPDX-License-Identifier: GPL-3.0-or-later
# Fails unless the dynamic symbols LIBRARY defines are exactly the 14 automation functions and
# the active window's class.
execute_process(COMMAND nm -D --defined-only ${LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^ \n]+\n" lines "${symbols}")
set(found)
foreach(line ${lines})
  string(STRIP "${line}" name)
  list(APPEND found ${name})
endforeach()
list(SORT found)
set(expected AUTOIT_BlockInput AUTOIT_LeftClick AUTOIT_MouseGetPosX AUTOIT_MouseGetPosY
  AUTOIT_RightClick AUTOIT_Send AUTOIT_SetCapslockState AUTOIT_WinClose AUTOIT_WinGetActiveClass AUTOIT_WinGetActiveTitle
  AUTOIT_WinHide AUTOIT_WinMaximize AUTOIT_WinMinimize AUTOIT_WinMinimizeAll AUTOIT_WinShow)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "exported: ${found}\nexpected: ${expected}")
endif()
