# Runs of a Windows test program under other ANSI code pages, side by side with
# its ordinary run. Under Wine the code page follows LC_ALL (ja_JP.UTF-8 gives
# 932, zh_CN.UTF-8 936, ko_KR.UTF-8 949, ru_RU.UTF-8 1251, C.UTF-8 1252), and
# file names reach the Unix side through the Unix locale, so the four UTF-8
# locales are compiled once into the build (LOCPATH; nothing on the system
# changes). Code page 65001 comes from a copy of the program with an external
# manifest asking for <activeCodePage>UTF-8</activeCodePage>, run under C.UTF-8.
#
#   zorlit_codepage_runs(<test program>
#       [FILTER <gtest filter>]              only these tests (default: all)
#       [CODEPAGES 932 936 949 1251 1252 65001]   (default: all six)
#       [ENVIRONMENT VAR=value ...]          added to each run's environment
#       [FIXTURES <fixture> ...]             FIXTURES_REQUIRED of each run
#       [TIMEOUT <seconds>])                 (default 900)
#
# Each run is the CTest entry <program>-cp<code page>. It also gets
# ZORLIT_CODEPAGE=<code page>: the test support checks before any test that
# GetACP() is that code page and that a file named in the code page's script
# can be made, so a run that silently fell back to 1252 fails.

set(ZL_LOCALES_DIR ${CMAKE_BINARY_DIR}/locales)
set(ZL_UTF8_MANIFEST ${CMAKE_CURRENT_LIST_DIR}/utf8.manifest)

if(NOT TARGET zorlit_locales)
  find_program(ZL_LOCALEDEF localedef REQUIRED)
  set(outputs)
  foreach(loc ja_JP zh_CN ko_KR ru_RU)
    set(out ${ZL_LOCALES_DIR}/${loc}.UTF-8/LC_CTYPE)
    add_custom_command(OUTPUT ${out}
      COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/mklocale.sh ${ZL_LOCALEDEF} ${loc} ${ZL_LOCALES_DIR}
      DEPENDS ${CMAKE_CURRENT_LIST_DIR}/mklocale.sh
      COMMENT "locale ${loc}.UTF-8 for the code-page runs")
    list(APPEND outputs ${out})
  endforeach()
  add_custom_target(zorlit_locales ALL DEPENDS ${outputs})
endif()

function(zorlit_codepage_runs program)
  cmake_parse_arguments(CP "" "FILTER;TIMEOUT" "CODEPAGES;ENVIRONMENT;FIXTURES" ${ARGN})
  if(NOT CP_CODEPAGES)
    set(CP_CODEPAGES 932 936 949 1251 1252 65001)
  endif()
  if(NOT CP_TIMEOUT)
    set(CP_TIMEOUT 900)
  endif()
  set(args)
  if(CP_FILTER)
    set(args --gtest_filter=${CP_FILTER})
  endif()
  set(locale_932 ja_JP.UTF-8)
  set(locale_936 zh_CN.UTF-8)
  set(locale_949 ko_KR.UTF-8)
  set(locale_1251 ru_RU.UTF-8)
  set(locale_1252 C.UTF-8)
  set(locale_65001 C.UTF-8)
  foreach(cp ${CP_CODEPAGES})
    if(NOT DEFINED locale_${cp})
      message(FATAL_ERROR "zorlit_codepage_runs: no run for code page ${cp}")
    endif()
    set(exe ${program})
    if(cp STREQUAL "65001")
      # The copy beside the program, with its manifest; refreshed on every build.
      set(exe ${program}-utf8)
      add_custom_command(TARGET ${program} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${program}> ${CMAKE_BINARY_DIR}/bin/${exe}.exe
        COMMAND ${CMAKE_COMMAND} -E copy ${ZL_UTF8_MANIFEST} ${CMAKE_BINARY_DIR}/bin/${exe}.exe.manifest)
    endif()
    add_dependencies(${program} zorlit_locales)
    set(name ${program}-cp${cp})
    add_test(NAME ${name} COMMAND ${CMAKE_BINARY_DIR}/wine-run ${CMAKE_BINARY_DIR}/bin/${exe}.exe ${args}
             WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${CP_TIMEOUT}
      ENVIRONMENT "LC_ALL=${locale_${cp}};LOCPATH=${ZL_LOCALES_DIR};ZORLIT_CODEPAGE=${cp};${CP_ENVIRONMENT}")
    if(CP_FIXTURES)
      set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED "${CP_FIXTURES}")
    endif()
  endforeach()
endfunction()
