# Starts the window with no display at all: it must say what is missing and exit with 2, not
# end in Qt's abort. Called by ctest with -DEDITOR=<the executable> -DWORK=<a scratch folder>.
if(DEFINED ENV{DISPLAY} OR DEFINED ENV{QT_QPA_PLATFORM} OR DEFINED ENV{WAYLAND_DISPLAY})
  message(FATAL_ERROR "this test must run with no window system named")
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/codelist.inf" "#Alpha#SLUS-00001\r\n\"Lives\r\n80012345 0003\r\n.end\r\n")

set(no_display "zam-editor: the window needs a display and finds none (DISPLAY for X11, WAYLAND_DISPLAY for Wayland); --check and --convert need none\n")
function(expect_refused name expected_errors)
  execute_process(COMMAND ${ARGN} TIMEOUT 20 RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status STREQUAL "2" OR NOT output STREQUAL "" OR NOT errors STREQUAL expected_errors)
    message(FATAL_ERROR "${name}: exit status ${status}, printed [${output}] and on the error output\n[${errors}]\n"
      "expected\n[${expected_errors}]")
  endif()
endfunction()

expect_refused(no-arguments "${no_display}" "${EDITOR}")
expect_refused(a-database "${no_display}" "${EDITOR}" "${WORK}/codelist.inf")
# A file that is not there is named first: it is the first thing to mend.
expect_refused(missing-database "zam-editor: ${WORK}/missing.inf: No such file or directory\n${no_display}"
  "${EDITOR}" "${WORK}/missing.inf")
expect_refused(xcb-named "${no_display}" "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=xcb "${EDITOR}")
expect_refused(wayland-on-the-command-line "${no_display}" "${EDITOR}" -platform wayland "${WORK}/codelist.inf")
