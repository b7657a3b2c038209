# The tests that also run on a 64-bit Windows, where trellis is a 32-bit
# program (WoW64): in a 64-bit prefix of this build tree, label win64. The
# MSI package test and the sample workstation's run make prefixes of their
# own; the windowless options' end-to-end cases run here in the shared one, which
# a fixture makes and whose wineserver it starts and ends. Their keys go
# where a 32-bit suite's go on 64-bit Windows, the registry's 32-bit view:
# the driver writes them from a 32-bit program.
set(TRELLIS_WINEPREFIX_WIN64 ${CMAKE_BINARY_DIR}/wineprefix-win64)
function(trellis_win64_runner)
  set(TRELLIS_WINEPREFIX ${TRELLIS_WINEPREFIX_WIN64})
  set(TRELLIS_WINEARCH win64)
  configure_file(${PROJECT_SOURCE_DIR}/scripts/wine-run.in ${CMAKE_BINARY_DIR}/wine-run-win64 @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE)
endfunction()
trellis_win64_runner()

add_test(NAME win64_prefix_start
         COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/win64-prefix-server.sh start
                 ${TRELLIS_WINEPREFIX_WIN64})
add_test(NAME win64_prefix_stop
         COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/win64-prefix-server.sh stop
                 ${TRELLIS_WINEPREFIX_WIN64})
set_tests_properties(win64_prefix_start PROPERTIES FIXTURES_SETUP win64_prefix TIMEOUT 180
                     LABELS win64)
set_tests_properties(win64_prefix_stop PROPERTIES FIXTURES_CLEANUP win64_prefix TIMEOUT 60
                     LABELS win64)

# The windowless options' cases, one ctest test each as in the 32-bit run,
# named win64.e2e_windowless.<Suite>.<Case>: the cases that ctest listed for
# the 32-bit run (tests/e2e/), each run here in the 64-bit prefix.
set(win64_cases_script ${CMAKE_BINARY_DIR}/win64_e2e_windowless.cmake)
file(GENERATE OUTPUT ${win64_cases_script} CONTENT "\
foreach(case IN LISTS e2e_windowless_cases)
  string(REGEX REPLACE \"^e2e_windowless[.]\" \"\" filter \"\${case}\")
  add_test(win64.\${case} ${CMAKE_BINARY_DIR}/wine-run-win64 $<TARGET_FILE:e2e_windowless>
           --gtest_filter=\${filter})
  set_tests_properties(win64.\${case} PROPERTIES
    TIMEOUT 240 RESOURCE_LOCK win64_suite_registry FIXTURES_REQUIRED win64_prefix
    LABELS \"e2e;win64\" ENVIRONMENT \"${TRELLIS_E2E_BINARIES}\")
endforeach()
")
set_property(DIRECTORY ${PROJECT_SOURCE_DIR}/tests/e2e APPEND PROPERTY TEST_INCLUDE_FILES
             ${win64_cases_script})

# The sample workstation's typical run, twice, in a 64-bit prefix of its own.
add_test(NAME e2e_sample_workstation_win64
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/sample_run_test.sh ${PROJECT_BINARY_DIR} win64)
set_tests_properties(e2e_sample_workstation_win64 PROPERTIES TIMEOUT 240 LABELS "e2e;win64")
