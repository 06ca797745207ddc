# Copies the built bundle to TARGET with its rule pack cut to half its size,
# so that the rules refuse it:
#   cmake -DSOURCE=<bundle> -DTARGET=<copy> -P DamagedBundle.cmake
set(pack ResourceFolder/BoardElements/Devavor/pack.bin)
if(NOT EXISTS ${SOURCE}/${pack})
  message(FATAL_ERROR "no rule pack in ${SOURCE}")
endif()
file(REMOVE_RECURSE ${TARGET})
file(COPY ${SOURCE}/ DESTINATION ${TARGET})
file(SIZE ${SOURCE}/${pack} size)
math(EXPR half "${size} / 2")
execute_process(COMMAND head -c ${half} ${SOURCE}/${pack}
  OUTPUT_FILE ${TARGET}/${pack} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the rule pack could not be cut")
endif()
