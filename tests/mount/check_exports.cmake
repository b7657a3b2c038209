# Checks the export table of a DLL: cmake -DOBJDUMP=.. -DDLL=.. -DEXPECTED=..
# -P check_exports.cmake. EXPECTED lists the lines of the name table, or
# "ordinal:N" for a DLL that exports ordinal N alone and no name.
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${DLL}")
endif()
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n([^\n]+\n)*" names "${dump}")
string(REGEX MATCHALL "\t\\[ *[0-9]+\\] [A-Za-z_0-9]+" found "${names}")
list(TRANSFORM found REPLACE "^\t\\[ *[0-9]+\\] " "")
if(EXPECTED MATCHES "^ordinal:([0-9]+)$")
  set(ordinal ${CMAKE_MATCH_1})
  if(found OR NOT dump MATCHES "Ordinal Base ${ordinal}\n\t\\[   0\\] \\+base\\[ *${ordinal}\\][^\n]*\n\n")
    message(FATAL_ERROR "${DLL}: expected ordinal ${ordinal} only, names: '${found}'")
  endif()
elseif(NOT "${found}" STREQUAL "${EXPECTED}")
  message(FATAL_ERROR "${DLL}: exports '${found}', expected '${EXPECTED}'")
endif()
