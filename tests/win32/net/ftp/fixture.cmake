# FTP peers for win32-ftp: a real server (pyftpdlib) and a scripted one on
# loopback, started before the tests and stopped after them.
set(FTP_STATE ${CMAKE_BINARY_DIR}/ftp-state)
add_test(NAME ${FAMILY_TEST}-servers-start
         COMMAND ${PY} ${CMAKE_SOURCE_DIR}/tests/win32/net/ftp/servers.py start ${FTP_STATE})
add_test(NAME ${FAMILY_TEST}-servers-stop
         COMMAND ${PY} ${CMAKE_SOURCE_DIR}/tests/win32/net/ftp/servers.py stop ${FTP_STATE})
set_tests_properties(${FAMILY_TEST}-servers-start PROPERTIES FIXTURES_SETUP ftp-servers)
set_tests_properties(${FAMILY_TEST}-servers-stop PROPERTIES FIXTURES_CLEANUP ftp-servers)
# The test program finds the state folder (ports, server root, scripted
# server's scenario and log) through Wine's Z: drive.
string(REPLACE "/" "\\" FTP_STATE_WIN "Z:${FTP_STATE}")
set_tests_properties(${FAMILY_TEST} PROPERTIES FIXTURES_REQUIRED ftp-servers
                     ENVIRONMENT "ZORLIT_FTP_STATE=${FTP_STATE_WIN}")
