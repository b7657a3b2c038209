# Makes the delay-import library of user32.dll from the toolchain's import
# library: every function it names, loaded at its first call. Run with
# cmake -P: -DNM=... -DDLLTOOL=... -DIMPORT_LIBRARY=libuser32.a -DWORK=dir
# -DOUTPUT=libuser32_on_first_call.a
execute_process(COMMAND ${NM} -g --defined-only ${IMPORT_LIBRARY}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE nm_status ERROR_QUIET)
if(NOT nm_status EQUAL 0)
  message(FATAL_ERROR "${NM} could not list ${IMPORT_LIBRARY}")
endif()
# Each function's import pointer, "__imp__MessageBoxA@16": the name as the
# compiler calls it, which the .def file lists; dlltool -k strips the "@16"
# from the name looked up in the DLL.
string(REGEX MATCHALL " I __imp__[^\n]+" pointers "${symbols}")
set(names)
foreach(pointer ${pointers})
  string(REGEX REPLACE "^ I __imp__" "" name "${pointer}")
  list(APPEND names ${name})
endforeach()
list(REMOVE_DUPLICATES names)
list(LENGTH names count)
if(count LESS 100)
  message(FATAL_ERROR "${IMPORT_LIBRARY} names only ${count} functions")
endif()
list(JOIN names "\n" lines)
# dlltool names the library's members and symbols after the output path it
# is given: a bare name, in a directory of its own, so that two build trees
# make the same bytes and a failed run leaves no output behind.
get_filename_component(name ${OUTPUT} NAME)
set(making ${WORK}/making)
file(REMOVE_RECURSE ${making})
file(MAKE_DIRECTORY ${making})
file(WRITE ${making}/user32.def "LIBRARY user32.dll\nEXPORTS\n${lines}\n")
execute_process(COMMAND ${DLLTOOL} -k -d user32.def -D user32.dll -y ${name}
                WORKING_DIRECTORY ${making} RESULT_VARIABLE dlltool_status)
if(NOT dlltool_status EQUAL 0)
  message(FATAL_ERROR "${DLLTOOL} could not make ${OUTPUT}")
endif()
file(RENAME ${making}/${name} ${OUTPUT})
file(REMOVE_RECURSE ${making})
