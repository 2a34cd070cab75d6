# Registry values for the system-information tests, written into the prefix first.
add_test(NAME sysinfo-registry
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/registry.sh ${CMAKE_BINARY_DIR}/wine-run)
set_tests_properties(sysinfo-registry PROPERTIES FIXTURES_SETUP sysinfo_registry TIMEOUT 120)
set_tests_properties(${FAMILY_TEST} PROPERTIES FIXTURES_REQUIRED sysinfo_registry)
