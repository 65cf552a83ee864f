# Run with cmake -P: installs BUILD_DIR into PREFIX and fails unless exactly the expected files
# are there, the executable runs without a display, the desktop entry names it and its icon, the
# sample database lies where the executable looks for it, and the AppStream metainfo validates.
file(REMOVE_RECURSE ${PREFIX})
set(ENV{DESTDIR} "")
execute_process(
  COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} --config ${CONFIG}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()

set(expected
  ${BINDIR}/zam-editor
  ${DATADIR}/applications/zam-editor.desktop
  ${DATADIR}/icons/hicolor/scalable/apps/zam-editor.svg
  ${DATADIR}/metainfo/${APPSTREAM_ID}.metainfo.xml
  ${DATADIR}/zam-editor/codelist.inf
  ${DATAROOTDIR}/doc/zam-editor/README.md
  ${DATAROOTDIR}/doc/zam-editor/changelog.gz
  ${DATAROOTDIR}/doc/zam-editor/copyright
  ${DATADIR}/bash-completion/completions/zam-editor
  ${MANDIR}/man1/zam-editor.1.gz
  ${DATAROOTDIR}/doc/zam-editor/docs/screenshot.png)
foreach(size 16 32 48 64 128 256)
  list(APPEND expected ${DATADIR}/icons/hicolor/${size}x${size}/apps/zam-editor.png)
endforeach()
list(SORT expected)

file(GLOB_RECURSE installed RELATIVE ${PREFIX} LIST_DIRECTORIES false ${PREFIX}/*)
list(SORT installed)
if(NOT installed STREQUAL expected)
  list(JOIN expected "\n  " expectedText)
  list(JOIN installed "\n  " installedText)
  message(FATAL_ERROR "Installed files differ.\nExpected:\n  ${expectedText}\nInstalled:\n  ${installedText}")
endif()

execute_process(COMMAND ${PREFIX}/${BINDIR}/zam-editor --version
  RESULT_VARIABLE result OUTPUT_VARIABLE version ERROR_VARIABLE version)
if(NOT result EQUAL 0 OR NOT version MATCHES "^zam-editor [0-9]+\\.[0-9]+")
  message(FATAL_ERROR "zam-editor --version answered (${result}): ${version}")
endif()

file(READ ${PREFIX}/${DATADIR}/applications/zam-editor.desktop desktop)
foreach(line "Exec=zam-editor %f" "Icon=zam-editor" "Categories=Utility;")
  string(FIND "${desktop}" "\n${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "zam-editor.desktop lacks the line ${line}")
  endif()
endforeach()

# The first start of an installed editor copies the sample from here into the user's data folder.
if(NOT EXISTS ${PREFIX}/${BINDIR}/${SAMPLE_FROM_BINDIR}/codelist.inf)
  message(FATAL_ERROR "The executable looks for the sample at ${BINDIR}/${SAMPLE_FROM_BINDIR}/codelist.inf; it is not there")
endif()

find_program(APPSTREAMCLI appstreamcli)
if(NOT APPSTREAMCLI)
  message("SKIPPED: the metainfo was not validated: appstreamcli is missing (Debian package appstream)")
  return()
endif()
execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${PREFIX}/${DATADIR}/metainfo/${APPSTREAM_ID}.metainfo.xml
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate failed:\n${output}")
endif()
