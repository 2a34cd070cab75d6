# socat pty pairs mapped to COM7/COM8 and COM12/COM13 in the build's Wine prefix.
set(SERIAL_PTYS_DIR ${CMAKE_BINARY_DIR}/serial-ptys)
set(SERIAL_PTYS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/ptys.sh)
add_test(NAME serial-ptys-start
         COMMAND sh ${SERIAL_PTYS_SCRIPT} start ${SERIAL_PTYS_DIR} ${CMAKE_BINARY_DIR}/wine-run ${ZORLIT_WINEPREFIX})
add_test(NAME serial-ptys-stop
         COMMAND sh ${SERIAL_PTYS_SCRIPT} stop ${SERIAL_PTYS_DIR} ${CMAKE_BINARY_DIR}/wine-run ${ZORLIT_WINEPREFIX})
set_tests_properties(serial-ptys-start PROPERTIES FIXTURES_SETUP serial_ptys TIMEOUT 120)
set_tests_properties(serial-ptys-stop PROPERTIES FIXTURES_CLEANUP serial_ptys TIMEOUT 120)
set_tests_properties(${FAMILY_TEST} PROPERTIES FIXTURES_REQUIRED serial_ptys)
