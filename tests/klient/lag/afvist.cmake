# Builds each target named in MAAL in the build folder BYG and fails unless
# every build fails for want of its header, the one at the same place in
# HOVEDER.
list(LENGTH MAAL antal)
math(EXPR sidste "${antal} - 1")
foreach(i RANGE ${sidste})
  list(GET MAAL ${i} maal)
  list(GET HOVEDER ${i} hoved)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BYG} --target ${maal}
                  RESULT_VARIABLE resultat OUTPUT_VARIABLE ud ERROR_VARIABLE fejl)
  if(resultat EQUAL 0)
    message(SEND_ERROR "${maal} was built: its library reaches ${hoved}, a header above it")
  elseif(NOT "${ud}${fejl}" MATCHES "${hoved}: No such file or directory")
    message(SEND_ERROR "${maal} failed for another reason:\n${ud}${fejl}")
  else()
    message(STATUS "${maal}: ${hoved} not found")
  endif()
endforeach()
