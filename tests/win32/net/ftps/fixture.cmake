# FTPS peers for win32-net-ftps and win64-net-ftps (tlspeers.py: certificates
# made at start, vsftpd, pyftpdlib's TLS handler, scripted servers), and the
# test CA among the Wine prefix's trusted roots while the tests run. The waits
# out of stalled peers run as entries of their own, beside the rest.
set(FTPS_STATE ${CMAKE_BINARY_DIR}/ftps-state)
string(REPLACE "/" "\\" FTPS_STATE_WIN "Z:${FTPS_STATE}")
add_test(NAME ${FAMILY_TEST}-servers-start
         COMMAND ${PY} ${CMAKE_SOURCE_DIR}/tests/win32/net/ftps/tlspeers.py start ${FTPS_STATE})
add_test(NAME ${FAMILY_TEST}-servers-stop
         COMMAND ${PY} ${CMAKE_SOURCE_DIR}/tests/win32/net/ftps/tlspeers.py stop ${FTPS_STATE})
set_tests_properties(${FAMILY_TEST}-servers-start PROPERTIES FIXTURES_SETUP ftps-servers TIMEOUT 120)
set_tests_properties(${FAMILY_TEST}-servers-stop PROPERTIES FIXTURES_CLEANUP ftps-servers)

add_test(NAME ${FAMILY_TEST}-trust
         COMMAND ${FAMILY_TEST} --gtest_also_run_disabled_tests --gtest_filter=RootStore.DISABLED_Trust
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
add_test(NAME ${FAMILY_TEST}-forget
         COMMAND ${FAMILY_TEST} --gtest_also_run_disabled_tests --gtest_filter=RootStore.DISABLED_Forget
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set_tests_properties(${FAMILY_TEST}-trust PROPERTIES FIXTURES_SETUP ftps-roots FIXTURES_REQUIRED ftps-servers
                     ENVIRONMENT "ZORLIT_FTPS_STATE=${FTPS_STATE_WIN}")
set_tests_properties(${FAMILY_TEST}-forget PROPERTIES FIXTURES_CLEANUP ftps-roots)

foreach(stall InTheHandshake InAReply TrickledReply InADownload)
  add_test(NAME ${FAMILY_TEST}-stall-${stall}
           COMMAND ${FAMILY_TEST} --gtest_also_run_disabled_tests --gtest_filter=Stall.DISABLED_${stall}
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  set_tests_properties(${FAMILY_TEST}-stall-${stall} PROPERTIES TIMEOUT 300 FIXTURES_REQUIRED "ftps-servers;ftps-roots"
                       ENVIRONMENT "ZORLIT_FTPS_STATE=${FTPS_STATE_WIN}")
endforeach()
set_tests_properties(${FAMILY_TEST} PROPERTIES FIXTURES_REQUIRED "ftps-servers;ftps-roots"
                     ENVIRONMENT "ZORLIT_FTPS_STATE=${FTPS_STATE_WIN}")
