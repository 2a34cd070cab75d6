# The 58.6-second receive time-out runs as its own entry, beside the rest.
add_test(NAME ${FAMILY_TEST}-timeout
         COMMAND ${FAMILY_TEST} --gtest_also_run_disabled_tests --gtest_filter=Timeout.*
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set_tests_properties(${FAMILY_TEST}-timeout PROPERTIES TIMEOUT 300)
# So does the send to a peer that never reads, in an entry of its own.
add_test(NAME ${FAMILY_TEST}-stall
         COMMAND ${FAMILY_TEST} --gtest_also_run_disabled_tests --gtest_filter=Stall.*
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set_tests_properties(${FAMILY_TEST}-stall PROPERTIES TIMEOUT 300)
