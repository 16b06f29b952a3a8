# The end of each source check (included by the scripts/check-*.cmake): FAILURES holds one
# "FILE: error: ..." line per refusal; when there are any, they are printed and the check
# fails with SUMMARY.
function(report_failures failures summary)
  if(failures)
    string(REGEX REPLACE "\n$" "" failures "${failures}")
    message(NOTICE "${failures}")
    message(FATAL_ERROR "${summary}; see the lines above.")
  endif()
endfunction()
