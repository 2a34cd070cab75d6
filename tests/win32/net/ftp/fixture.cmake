# FTP peers for the FTP tests (win32-net-ftp, win64-net-ftp): a real server
# (pyftpdlib) and a scripted one on loopback, started before the tests and
# stopped after them.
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

# Servers that never end a reply hold a step for its whole wait (58.6 s): each
# such case runs as an entry of its own, beside the rest, with a scripted
# server in a state folder of its own (the scenario file is per server).
foreach(CASE Greeting ContinuedReply Noise SilentFeat)
  set(CASE_STATE ${CMAKE_BINARY_DIR}/ftp-state-${CASE})
  string(REPLACE "/" "\\" CASE_STATE_WIN "Z:${CASE_STATE}")
  add_test(NAME ${FAMILY_TEST}-endless-${CASE}-start
           COMMAND ${PY} ${CMAKE_SOURCE_DIR}/tests/win32/net/ftp/servers.py start-scripted ${CASE_STATE})
  add_test(NAME ${FAMILY_TEST}-endless-${CASE}-stop
           COMMAND ${PY} ${CMAKE_SOURCE_DIR}/tests/win32/net/ftp/servers.py stop ${CASE_STATE})
  set_tests_properties(${FAMILY_TEST}-endless-${CASE}-start PROPERTIES FIXTURES_SETUP ftp-endless-${CASE})
  set_tests_properties(${FAMILY_TEST}-endless-${CASE}-stop PROPERTIES FIXTURES_CLEANUP ftp-endless-${CASE})
  add_test(NAME ${FAMILY_TEST}-endless-${CASE}
           COMMAND ${FAMILY_TEST} --gtest_also_run_disabled_tests --gtest_filter=FtpEndless.DISABLED_${CASE}
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  set_tests_properties(${FAMILY_TEST}-endless-${CASE} PROPERTIES TIMEOUT 300
                       FIXTURES_REQUIRED ftp-endless-${CASE} ENVIRONMENT "ZORLIT_FTP_STATE=${CASE_STATE_WIN}")
endforeach()

# Socket calls on many threads run in a process of their own, where nothing
# else holds Winsock started.
add_test(NAME ${FAMILY_TEST}-storm
         COMMAND ${FAMILY_TEST} --gtest_also_run_disabled_tests --gtest_filter=SocketStorm.*
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set_tests_properties(${FAMILY_TEST}-storm PROPERTIES TIMEOUT 300 FIXTURES_REQUIRED ftp-servers
                     ENVIRONMENT "ZORLIT_FTP_STATE=${FTP_STATE_WIN}")
# Not yet part of every run: now and then the storm still stalls one thread for a
# whole wait, or the process does not end after the test has passed (seen under
# load, with both DLLs). Until that is understood the entry is listed, not run:
# `ctest -R storm` shows it as disabled; ZORLIT_SOAK=1 at configure time runs it.
if(NOT DEFINED ENV{ZORLIT_SOAK})
  set_tests_properties(${FAMILY_TEST}-storm PROPERTIES DISABLED TRUE)
endif()

# The FTP tests once more under each other code page, beside the rest. Each run
# has servers and a state folder of its own: the scripted server's scenario and
# the real servers' folders are per state folder.
foreach(CP 932 936 949 1251 1252 65001)
  set(CP_STATE ${CMAKE_BINARY_DIR}/ftp-state-cp${CP})
  string(REPLACE "/" "\\" CP_STATE_WIN "Z:${CP_STATE}")
  add_test(NAME ${FAMILY_TEST}-cp${CP}-servers-start
           COMMAND ${PY} ${CMAKE_SOURCE_DIR}/tests/win32/net/ftp/servers.py start ${CP_STATE})
  add_test(NAME ${FAMILY_TEST}-cp${CP}-servers-stop
           COMMAND ${PY} ${CMAKE_SOURCE_DIR}/tests/win32/net/ftp/servers.py stop ${CP_STATE})
  set_tests_properties(${FAMILY_TEST}-cp${CP}-servers-start PROPERTIES FIXTURES_SETUP ftp-servers-cp${CP})
  set_tests_properties(${FAMILY_TEST}-cp${CP}-servers-stop PROPERTIES FIXTURES_CLEANUP ftp-servers-cp${CP})
  zorlit_codepage_runs(${FAMILY_TEST} CODEPAGES ${CP} ENVIRONMENT "ZORLIT_FTP_STATE=${CP_STATE_WIN}"
                       FIXTURES ftp-servers-cp${CP})
endforeach()
