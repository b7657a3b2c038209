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

# The main of the test programs: GoogleTest's, and in the Windows build ours,
# which lets no thread be born as the process ends (tests/support/test_main.cpp).
if(WIN32)
  set(TRELLIS_TEST_MAIN trellis_test_main)
else()
  set(TRELLIS_TEST_MAIN gtest_main)
endif()

# A GoogleTest program whose cases ctest lists and runs one by one, each
# named <program>.<Suite>.<Case>: trellis_test(name SOURCES ... LIBS ...
# [ENVIRONMENT var=value...] [WORKING_DIRECTORY dir] [LOCK name] [LOCKS name...]
# [FILTER pattern] [TIMEOUT seconds] [RUNNER command...] [LABELS label...]
# [WINDOWS]). The cases are listed when ctest starts, so that the Windows
# programs are asked under Wine in the test prefix. The cases of one program
# run one after another, as they do in one process (a RESOURCE_LOCK, named
# after the program unless LOCK names another); LOCKS are further locks they
# take. FILTER keeps the cases that a GoogleTest filter keeps. TIMEOUT is
# each case's (120 s unless given). RUNNER starts the program in place of
# the build's emulator (Wine in the test prefix), for listing and running.
# Each case is labelled with its folder's name under tests/ and LABELS.
# WINDOWS is for a program that shows a window, of its own or of a program
# it starts (a dialog, a message box): see TRELLIS_DESKTOP_LOCK below.
include(GoogleTest)
set(TRELLIS_CASE_OPTIONS WINDOWS)
set(TRELLIS_CASE_VALUES WORKING_DIRECTORY LOCK FILTER TIMEOUT)
set(TRELLIS_CASE_LISTS ENVIRONMENT LOCKS RUNNER LABELS)
function(trellis_test name)
  cmake_parse_arguments(T "${TRELLIS_CASE_OPTIONS}" "${TRELLIS_CASE_VALUES}"
                        "SOURCES;LIBS;${TRELLIS_CASE_LISTS}" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  trellis_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} ${TRELLIS_TEST_MAIN})
  trellis_test_cases(${name} ${name} ${ARGN})
endfunction()

# Every test run in the Windows build's test prefix needs the prefix's
# desktop held for it (FIXTURES_REQUIRED test_desktop, see
# tests/support/desktop_holder.cpp): the desktop's owner must not be started
# by a test, whose output it would keep open. The prefix has one desktop,
# whose focus and foreground any shown window can take, so the tests that
# show windows take turns (RESOURCE_LOCK desktop): a dialog driven by its
# focus never meets another test's window. A desktop of its own for each
# such test would need an explorer.exe of its own, started by that test.
set(TRELLIS_DESKTOP_FIXTURE test_desktop)
set(TRELLIS_DESKTOP_LOCK desktop)

# The end-to-end programs run on three machines at once: the test prefix and
# the further 32-bit prefixes build/windows/wineprefix-e2e-<name>, each with
# its wineserver and desktop (fixture e2e_prefix_<name>, tests/CMakeLists.txt).
# What a program holds on one machine, the suite's keys in HKLM, the desktop,
# the queues' lock (a named mutex of the wineserver), no other machine sees,
# so the locks of a further prefix are its own: <lock>_e2e_<name>.
set(TRELLIS_E2E_PREFIXES b c)
function(trellis_e2e_prefix name prefix_var fixture_var)
  set(${prefix_var} ${CMAKE_BINARY_DIR}/wineprefix-e2e-${name} PARENT_SCOPE)
  set(${fixture_var} e2e_prefix_${name} PARENT_SCOPE)
endfunction()

# The binaries that the end-to-end programs start, as their environment
# names them (tests/e2e/, and its 64-bit run).
set(TRELLIS_E2E_BINARIES
    "TRELLIS_EXE=$<TARGET_FILE:trellis>" "ZYNMOUNT_DLL=$<TARGET_FILE:zynmount>"
    "JOBVEX_DLL=$<TARGET_FILE:jobvex>" "VELMORA2_DLL=$<TARGET_FILE:velmora2>")

# The ctest label of the tests defined in the current folder: its name
# (tests/store/ gives store); none for the project's top.
function(trellis_folder_label out)
  set(label)
  if(NOT CMAKE_CURRENT_SOURCE_DIR STREQUAL PROJECT_SOURCE_DIR)
    get_filename_component(label ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  endif()
  set(${out} ${label} PARENT_SCOPE)
endfunction()

# Registers the cases of an existing GoogleTest program as above, under
# prefix: trellis_test_cases(program prefix [the options of trellis_test]).
# SOURCES and LIBS are trellis_test's own and ignored here. FIXTURES names
# the fixtures the cases need, in the Windows build the test prefix's
# desktop unless given.
function(trellis_test_cases program prefix)
  cmake_parse_arguments(T "${TRELLIS_CASE_OPTIONS}" "${TRELLIS_CASE_VALUES}"
                        "SOURCES;LIBS;FIXTURES;${TRELLIS_CASE_LISTS}" ${ARGN})
  if(NOT T_LOCK)
    set(T_LOCK ${program})
  endif()
  if(NOT T_WORKING_DIRECTORY)
    set(T_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  # A message box that no test double answers would wait for ever.
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set(locks ${T_LOCK} ${T_LOCKS})
  if(T_WINDOWS)
    list(APPEND locks ${TRELLIS_DESKTOP_LOCK})
  endif()
  set(fixtures ${T_FIXTURES})
  if(CMAKE_CROSSCOMPILING_EMULATOR AND NOT T_FIXTURES)
    set(fixtures ${TRELLIS_DESKTOP_FIXTURE})
  endif()
  trellis_folder_label(label)
  set(labels ${label} ${T_LABELS})
  set(filter)
  if(T_FILTER)
    set(filter TEST_FILTER ${T_FILTER})
  endif()
  # gtest_discover_tests takes the program's runner from the target when it
  # is called.
  get_target_property(emulator ${program} CROSSCOMPILING_EMULATOR)
  if(T_RUNNER)
    set_target_properties(${program} PROPERTIES CROSSCOMPILING_EMULATOR "${T_RUNNER}")
  endif()
  set(cases ${prefix}_cases)
  gtest_discover_tests(${program}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    TEST_PREFIX ${prefix}.
    TEST_LIST ${cases}
    WORKING_DIRECTORY ${T_WORKING_DIRECTORY}
    ${filter}
    PROPERTIES TIMEOUT ${T_TIMEOUT})
  if(T_RUNNER)
    set_target_properties(${program} PROPERTIES CROSSCOMPILING_EMULATOR "${emulator}")
  endif()
  # The properties that are lists are set once ctest has listed the cases:
  # gtest_discover_tests passes its PROPERTIES on as one flat list, which
  # splits them.
  set(properties "RESOURCE_LOCK \"${locks}\" LABELS \"${labels}\"")
  if(fixtures)
    string(APPEND properties " FIXTURES_REQUIRED \"${fixtures}\"")
  endif()
  if(T_ENVIRONMENT)
    string(APPEND properties " ENVIRONMENT \"${T_ENVIRONMENT}\"")
  endif()
  set(properties_script ${CMAKE_CURRENT_BINARY_DIR}/${prefix}_properties.cmake)
  file(GENERATE OUTPUT ${properties_script} CONTENT
       "foreach(case IN LISTS ${cases})\n  set_tests_properties(\${case} PROPERTIES ${properties})\nendforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${properties_script})
endfunction()

# A libFuzzer target of the host build: trellis_fuzz(name SOURCES ... LIBS ...).
# Every library of ours that it links, directly or through another, is
# compiled with coverage instrumentation, so that the fuzzer sees the code it
# tests; the test <name>_coverage fails when an object of them lacks it.
# ctest runs the target for a short, fixed time (FUZZ_SECONDS, 20 by default)
# on a working copy of its checked-in corpus, fuzz/corpus/<name>/.
set(FUZZ_SECONDS 20 CACHE STRING "Seconds each fuzz target runs in the test command")
find_program(TRELLIS_NM NAMES llvm-nm nm REQUIRED)

# The static libraries of this project that target links, transitively.
function(trellis_linked_libraries out)
  set(pending ${ARGN})
  set(found "")
  while(pending)
    list(POP_FRONT pending library)
    if(NOT TARGET ${library} OR library IN_LIST found)
      continue()
    endif()
    get_target_property(type ${library} TYPE)
    get_target_property(imported ${library} IMPORTED)
    if(NOT type STREQUAL "STATIC_LIBRARY" OR imported)
      continue()
    endif()
    get_target_property(source_dir ${library} SOURCE_DIR)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${source_dir}" ours)
    if(NOT ours)
      continue()
    endif()
    list(APPEND found ${library})
    get_target_property(linked ${library} LINK_LIBRARIES)
    if(linked)
      list(APPEND pending ${linked})
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(trellis_fuzz name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  trellis_warnings(${name})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${F_LIBS})

  trellis_linked_libraries(libraries ${F_LIBS})
  set(archives "")
  foreach(library ${libraries})
    get_target_property(options ${library} COMPILE_OPTIONS)
    if(NOT "-fsanitize=fuzzer-no-link" IN_LIST options)
      target_compile_options(${library} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
    list(APPEND archives $<TARGET_FILE:${library}>)
  endforeach()
  add_test(NAME ${name}_coverage
    COMMAND bash ${PROJECT_SOURCE_DIR}/fuzz/check_coverage.sh ${TRELLIS_NM} ${archives})
  set_tests_properties(${name}_coverage PROPERTIES TIMEOUT 60 LABELS fuzz)

  set(corpus ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}-run)
  add_test(NAME ${name}
    COMMAND bash ${PROJECT_SOURCE_DIR}/fuzz/run_short.sh $<TARGET_FILE:${name}> ${corpus}
            ${work} ${FUZZ_SECONDS})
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
  add_dependencies(${program} ${dll})
endfunction()

# Our DLLs start without libgcc's frame registration (crtbegin.o, crtend.o):
# they throw no C++ exceptions, and that registration looks the shared
# libgcc up with GetModuleHandleA, which under Wine searches every directory
# of the DLL path on disk: about a millisecond each time a program loads one
# of them. The MinGW DLL start-up code itself stays. The DLL's code is its
# own sources, or those of the object library named after it.
function(trellis_plain_dll target)
  set(code ${target})
  if(ARGC GREATER 1)
    set(code ${ARGV1})
  endif()
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=dllcrt2.o
    OUTPUT_VARIABLE dll_startup OUTPUT_STRIP_TRAILING_WHITESPACE)
  target_compile_options(${code} PRIVATE -fno-exceptions -fno-rtti)
  target_link_options(${target} PRIVATE -nostartfiles ${dll_startup})
endfunction()
