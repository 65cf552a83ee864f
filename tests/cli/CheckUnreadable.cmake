# Runs `zam-editor --check` on paths that are no regular file: it must refuse them with the
# reason and exit status 2, never wait on a pipe. Called by ctest with -DEDITOR=<the executable>
# -DWORK=<a scratch folder>.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/folder.inf")

function(expect_refused name path reason)
  execute_process(COMMAND "${EDITOR}" --check "${path}" TIMEOUT 20
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status STREQUAL "2")
    message(FATAL_ERROR "${name}: exit status ${status}, expected 2\n${output}${errors}")
  endif()
  if(NOT output STREQUAL "" OR NOT errors STREQUAL "${path}: ${reason}\n")
    message(FATAL_ERROR "${name}: printed [${output}] and [${errors}], expected only [${path}: ${reason}]")
  endif()
endfunction()

expect_refused(folder "${WORK}/folder.inf" "Is a folder")

find_program(MKFIFO mkfifo)
if(MKFIFO)
  execute_process(COMMAND "${MKFIFO}" "${WORK}/pipe.inf" RESULT_VARIABLE made)
  if(NOT made STREQUAL "0")
    message(FATAL_ERROR "mkfifo failed: ${made}")
  endif()
  expect_refused(pipe "${WORK}/pipe.inf" "Not a regular file (a pipe, a device or a socket)")
endif()
if(EXISTS /dev/null)
  expect_refused(device /dev/null "Not a regular file (a pipe, a device or a socket)")
endif()
