# The window bound and careless definitions run in a Wine prefix of their own:
# were the bound to fail, Wine's server would go down with every test beside it.
add_test(NAME ${FAMILY_TEST}-bounds
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/own-prefix.sh ${ZL_WINEARCH} ${CMAKE_BINARY_DIR}/wineprefix-grid-bounds
                 $<TARGET_FILE:${FAMILY_TEST}> --gtest_also_run_disabled_tests --gtest_filter=DISABLED_GridBounds.*
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set_tests_properties(${FAMILY_TEST}-bounds PROPERTIES TIMEOUT 300)

# The cases that type on the keyboard need the one display's focus: any window
# another test program shows meanwhile takes it (and their keys). They run on
# their own, with nothing beside them; the rest of the grid runs with the others.
set(GRID_KEY_CASES "GridKeys.*:GridEdit.*:GridTwo.*:GridLoad.RecordsetPagedPastItsEnd")
add_test(NAME ${FAMILY_TEST}-keys COMMAND ${FAMILY_TEST} --gtest_filter=${GRID_KEY_CASES}
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set_tests_properties(${FAMILY_TEST}-keys PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE)
set_tests_properties(${FAMILY_TEST} PROPERTIES ENVIRONMENT "GTEST_FILTER=-${GRID_KEY_CASES}")

# The grid's code-page cases once more under each other code page, beside the rest.
zorlit_codepage_runs(${FAMILY_TEST} FILTER "CodePage*")
