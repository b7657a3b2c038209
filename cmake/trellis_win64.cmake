# The tests that also run on a 64-bit Windows, where trellis is a 32-bit
# program (WoW64): in a 64-bit prefix of this build tree, label win64. The
# MSI package test and the sample workstation's run make prefixes of their
# own; the fleet options' end-to-end cases run here in the shared one, which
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

# The fleet options' cases, one ctest test each as in the 32-bit run, named
# win64.e2e_fleet.<case>.
file(STRINGS ${PROJECT_SOURCE_DIR}/tests/e2e/fleet_test.cpp fleet_cases REGEX "^TEST_F\\(FleetRun, ")
foreach(line ${fleet_cases})
  string(REGEX REPLACE "^TEST_F\\(FleetRun, ([A-Za-z0-9_]+)\\).*" "\\1" case "${line}")
  add_test(NAME win64.e2e_fleet.${case}
           COMMAND ${CMAKE_BINARY_DIR}/wine-run-win64 $<TARGET_FILE:e2e_fleet>
                   --gtest_filter=FleetRun.${case})
  set_tests_properties(win64.e2e_fleet.${case} PROPERTIES
    TIMEOUT 240
    RESOURCE_LOCK win64_suite_registry
    FIXTURES_REQUIRED win64_prefix
    LABELS win64
    ENVIRONMENT "TRELLIS_EXE=$<TARGET_FILE:trellis>;ZYNMOUNT_DLL=$<TARGET_FILE:zynmount>;JOBVEX_DLL=$<TARGET_FILE:jobvex>;VELMORA2_DLL=$<TARGET_FILE:velmora2>")
endforeach()

# The sample workstation's typical run, twice, in a 64-bit prefix of its own.
add_test(NAME e2e_sample_workstation_win64
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/sample_run_test.sh ${PROJECT_BINARY_DIR} win64)
set_tests_properties(e2e_sample_workstation_win64 PROPERTIES TIMEOUT 240 LABELS win64)
