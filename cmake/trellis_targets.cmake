# Helpers shared by every folder's CMakeLists.txt.

# Warnings on and fatal for our own code (not for GoogleTest's).
function(trellis_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wformat=2)
endfunction()

# A library of our own code: trellis_library(name SOURCES ... LIBS ...).
function(trellis_library name)
  cmake_parse_arguments(L "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${L_SOURCES})
  trellis_warnings(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(L_LIBS)
    target_link_libraries(${name} PUBLIC ${L_LIBS})
  endif()
endfunction()

# A GoogleTest program, one ctest test: trellis_test(name SOURCES ... LIBS ...).
# On the Windows build ctest starts it under Wine through the emulator.
function(trellis_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  trellis_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  # A message box that no test double answers would wait for ever.
  set_tests_properties(${name} PROPERTIES TIMEOUT 120)
endfunction()

# A libFuzzer target of the host build: trellis_fuzz(name SOURCES ... LIBS ...).
# ctest runs it for a short, fixed time (FUZZ_SECONDS, 20 by default) from
# an empty corpus of its own.
set(FUZZ_SECONDS 20 CACHE STRING "Seconds each fuzz target runs in the test command")
function(trellis_fuzz name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  trellis_warnings(${name})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus)
  file(MAKE_DIRECTORY ${corpus})
  add_test(NAME ${name} COMMAND ${name} -max_total_time=${FUZZ_SECONDS} -print_final_stats=0 ${corpus})
  set_tests_properties(${name} PROPERTIES TIMEOUT 120 LABELS fuzz)
endfunction()

# Copies a DLL target beside a program after each build, so that the program
# finds it under Wine: trellis_copy_beside(program dll [subfolder]).
function(trellis_copy_beside program dll)
  set(destination $<TARGET_FILE_DIR:${program}>)
  if(ARGC GREATER 2)
    set(destination ${destination}/${ARGV2})
  endif()
  add_custom_command(TARGET ${program} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${destination}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${dll}> ${destination})
endfunction()

# Our DLLs start without libgcc's frame registration (crtbegin.o, crtend.o):
# they throw no C++ exceptions, and that registration looks the shared
# libgcc up with GetModuleHandleA, which under Wine searches every directory
# of the DLL path on disk: about a millisecond each time a program loads one
# of them. The MinGW DLL start-up code itself stays.
function(trellis_plain_dll target)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=dllcrt2.o
    OUTPUT_VARIABLE dll_startup OUTPUT_STRIP_TRAILING_WHITESPACE)
  target_compile_options(${target} PRIVATE -fno-exceptions -fno-rtti)
  target_link_options(${target} PRIVATE -nostartfiles ${dll_startup})
endfunction()
