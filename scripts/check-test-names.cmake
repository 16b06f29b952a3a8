# Checks that no test name holds a memory address or a byte dump (cmake -P; run by ctest).
# TESTS is the GoogleTest program. CTest names each value-parameterized test after the
# value GoogleTest prints, and GoogleTest's fallback printer shows a pointer as its address
# ("0x55c0... pointing to ...") and a struct as its bytes ("8-byte object <...>"): such
# names change from build to build and say nothing. A case type needs a PrintTo and the
# suite a name generator.
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${TESTS} --gtest_list_tests
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TESTS} --gtest_list_tests failed (${status}): ${errors}")
endif()

string(REPLACE "\n" ";" lines "${listing}")
set(failures "")
set(suite "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^ ")
    set(suite "${line}")
  elseif(line MATCHES "0x[0-9a-fA-F]+|[0-9]+-byte object <")
    string(STRIP "${line}" test)
    string(APPEND failures "${suite}${test}\n")
  endif()
endforeach()

if(failures)
  message(NOTICE "${failures}")
  message(FATAL_ERROR "These tests are named by an address or a byte dump; give their case type a PrintTo and their suite a name generator.")
endif()
