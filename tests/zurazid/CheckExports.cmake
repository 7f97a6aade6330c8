# Fails unless LIBRARY exports exactly the twelve entry points and the virtual keyboard's
# control functions and the diagnosis.
execute_process(COMMAND nm -D --defined-only ${LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[ \t][TtDdBbWwVv] [^\n]+" lines "${symbols}")
set(expected Debug Init End RequestGetDeviceCount DeleteRequestFromUnitId DeleteRequestFromHandle
    RequestWrite RequestWriteOne RequestStatusWrite RequestStatusGet RequestAsyncRead
    RequestStatusSetFeature ZurazidVirtualActive ZurazidVirtualInjectFault ZurazidVirtualDetach
    ZurazidVirtualAttach ZurazidVirtualSendConsumer ZurazidVirtualReadArea ZurazidVirtualWriteArea
    ZurazidVirtualReset ZurazidVirtualTakeRequests ZurazidVirtualWriteCalls ZurazidVirtualWaitIdle
    ZurazidDiagnose)
set(found "")
foreach(line ${lines})
  string(REGEX REPLACE "^[ \t][A-Za-z] " "" name "${line}")
  string(REGEX REPLACE "@.*$" "" name "${name}")
  list(APPEND found ${name})
endforeach()
list(SORT expected)
list(SORT found)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "exports differ.\n expected: ${expected}\n found: ${found}")
endif()
