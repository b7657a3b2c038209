# user32.dll, the window system, for our code: every library of ours that
# calls into it links trellis_user32. A program whose property
# TRELLIS_USER32_ON_FIRST_CALL is on (trellis.exe) loads user32.dll at its
# first call into it rather than at start, so that a run without any window
# loads neither it nor gdi32.dll, which it brings (23 to 50 ms of a start
# under Wine); every other program links it as usual.
#
# The delay-import library comes from the toolchain's own user32 import
# library, made by dlltool. The calls are compiled as plain calls (_USER32_,
# without __declspec(dllimport)), so that each goes through its stub in the
# import library: ld drops the stub of a function that is reached only
# through its import pointer, and a delay import's pointer starts out
# pointing into that stub, which loads the library. What the first call does
# when user32.dll cannot be had is app/user32_on_first_call.cpp's.
find_program(TRELLIS_MINGW_NM NAMES i686-w64-mingw32-nm REQUIRED)
find_program(TRELLIS_DLLTOOL NAMES i686-w64-mingw32-dlltool REQUIRED)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libuser32.a
                OUTPUT_VARIABLE user32_import_library OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT IS_ABSOLUTE "${user32_import_library}" OR NOT EXISTS "${user32_import_library}")
  message(FATAL_ERROR "the toolchain has no libuser32.a (${user32_import_library})")
endif()

set(user32_on_first_call ${CMAKE_BINARY_DIR}/user32/libuser32_on_first_call.a)
add_custom_command(OUTPUT ${user32_on_first_call}
  COMMAND ${CMAKE_COMMAND} -DNM=${TRELLIS_MINGW_NM} -DDLLTOOL=${TRELLIS_DLLTOOL}
          -DIMPORT_LIBRARY=${user32_import_library} -DWORK=${CMAKE_BINARY_DIR}/user32
          -DOUTPUT=${user32_on_first_call}
          -P ${PROJECT_SOURCE_DIR}/cmake/user32_delay_library.cmake
  DEPENDS ${user32_import_library} ${PROJECT_SOURCE_DIR}/cmake/user32_delay_library.cmake
  COMMENT "Making the delay-import library of user32.dll")
add_custom_target(user32_on_first_call_library DEPENDS ${user32_on_first_call})

add_library(user32_on_first_call STATIC IMPORTED GLOBAL)
set_target_properties(user32_on_first_call PROPERTIES IMPORTED_LOCATION ${user32_on_first_call})
add_dependencies(user32_on_first_call user32_on_first_call_library)

add_library(trellis_user32 INTERFACE)
target_compile_definitions(trellis_user32 INTERFACE _USER32_)
target_link_libraries(trellis_user32 INTERFACE
  "$<IF:$<BOOL:$<TARGET_PROPERTY:TRELLIS_USER32_ON_FIRST_CALL>>,user32_on_first_call,user32>")
