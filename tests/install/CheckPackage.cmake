# Run with cmake -P: builds the Debian package of BUILD_DIR with cpack, checks its name, version,
# maintainer, dependencies and files, unpacks it and runs the editor from it without a display, has
# apt resolve its installation (a simulation: nothing is installed, and a copy installed already
# changes nothing), and has lintian, Debian's own checker, find neither an error nor a warning.
get_filename_component(cmakeFolder ${CMAKE_COMMAND} DIRECTORY)
find_program(CPACK cpack HINTS ${cmakeFolder} NO_DEFAULT_PATH)
find_program(CPACK cpack)
find_program(DPKG_DEB dpkg-deb)
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(APT_GET apt-get)
foreach(tool CPACK DPKG_DEB DPKG_SHLIBDEPS APT_GET)
  if(NOT ${tool})
    string(TOLOWER ${tool} name)
    string(REPLACE "_" "-" name ${name})
    message("SKIPPED: the Debian package was not built: ${name} is missing (Debian packages cmake, dpkg, dpkg-dev, apt)")
    return()
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CPACK} -G DEB -C ${CONFIG} --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(GLOB packages ${WORK}/*.deb)
list(LENGTH packages count)
if(NOT result EQUAL 0 OR NOT count EQUAL 1)
  message(FATAL_ERROR "cpack -G DEB failed (${result}, ${count} packages):\n${output}")
endif()
set(package ${packages})
get_filename_component(packageName ${package} NAME)
if(NOT packageName MATCHES "^zam-editor_${VERSION}_[a-z0-9]+\\.deb$")
  message(FATAL_ERROR "The package is named ${packageName}")
endif()

execute_process(COMMAND ${DPKG_DEB} --field ${package} Package Version Maintainer Depends
  RESULT_VARIABLE result OUTPUT_VARIABLE fields ERROR_VARIABLE fields)
foreach(field "Package: zam-editor" "Version: ${VERSION}" "Depends: .*libqt6widgets6" "Depends: .*qt6-qpa-plugins"
    "Maintainer: [^\n<]*Cheat Database Editor[^\n<]* <[^ \n>]+@[^ \n>]+>\n")
  if(NOT result EQUAL 0 OR NOT fields MATCHES "${field}")
    message(FATAL_ERROR "The package's fields lack ${field}:\n${fields}")
  endif()
endforeach()

execute_process(COMMAND ${DPKG_DEB} --contents ${package}
  RESULT_VARIABLE result OUTPUT_VARIABLE contents ERROR_VARIABLE contents)
foreach(file usr/bin/zam-editor usr/share/applications/zam-editor.desktop
    usr/share/metainfo/${APPSTREAM_ID}.metainfo.xml usr/share/zam-editor/codelist.inf
    usr/share/icons/hicolor/scalable/apps/zam-editor.svg usr/share/man/man1/zam-editor.1.gz
    usr/share/bash-completion/completions/zam-editor usr/share/doc/zam-editor/copyright
    usr/share/doc/zam-editor/changelog.gz)
  string(FIND "${contents}" " ./${file}\n" at)
  if(NOT result EQUAL 0 OR at EQUAL -1)
    message(FATAL_ERROR "The package lacks /${file}:\n${contents}")
  endif()
endforeach()

execute_process(COMMAND ${DPKG_DEB} --extract ${package} ${WORK}/root RESULT_VARIABLE result)
execute_process(COMMAND ${WORK}/root/usr/bin/zam-editor --version
  RESULT_VARIABLE result OUTPUT_VARIABLE version ERROR_VARIABLE version)
if(NOT result EQUAL 0 OR NOT version STREQUAL "zam-editor ${VERSION}\n")
  message(FATAL_ERROR "zam-editor --version from the package answered (${result}): ${version}")
endif()

# The changelog's newest entry is this version, on the day that the AppStream release names.
find_program(GZIP gzip REQUIRED)
execute_process(COMMAND ${GZIP} -dc ${WORK}/root/usr/share/doc/zam-editor/changelog.gz OUTPUT_VARIABLE changelog)
string(FIND "${changelog}" "zam-editor (${VERSION}) unstable; urgency=medium\n" at)
if(NOT at EQUAL 0)
  message(FATAL_ERROR "The changelog's newest entry is not version ${VERSION}:\n${changelog}")
endif()
file(READ ${WORK}/root/usr/share/metainfo/${APPSTREAM_ID}.metainfo.xml metainfo)
if(NOT metainfo MATCHES "<release version=\"${VERSION}\" date=\"${RELEASE_DATE}\"/>")
  message(FATAL_ERROR "The AppStream metainfo names another release than ${VERSION} of ${RELEASE_DATE}:\n${metainfo}")
endif()

# The package's executable is stripped; the build tree's keeps its symbols for debugging.
find_program(READELF readelf)
if(READELF)
  foreach(binary ${EDITOR} ${WORK}/root/usr/bin/zam-editor)
    execute_process(COMMAND ${READELF} --section-headers ${binary} OUTPUT_VARIABLE sections)
    string(FIND "${sections}" " .symtab " at)
    list(APPEND symbolTables ${at})
  endforeach()
  list(GET symbolTables 0 inBuild)
  list(GET symbolTables 1 inPackage)
  if(inBuild EQUAL -1 OR NOT inPackage EQUAL -1)
    message(FATAL_ERROR "Only the package's zam-editor should be stripped (symbol table at ${symbolTables})")
  endif()
endif()

# apt install ./package.deb, without installing: every dependency must be found. --reinstall, so
# that apt plans the same whether or not this version is installed already.
execute_process(COMMAND ${APT_GET} install --simulate --reinstall --no-install-recommends ${package}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT output MATCHES "Inst zam-editor ")
  message(FATAL_ERROR "apt-get install --simulate ${packageName} failed (${result}):\n${output}")
endif()

find_program(LINTIAN lintian)
if(NOT LINTIAN)
  message("SKIPPED: the package was not checked with lintian: lintian is missing (Debian package lintian)")
  return()
endif()
# Errors and warnings fail; informational and pedantic tags are neither shown nor counted.
execute_process(COMMAND ${LINTIAN} --fail-on error,warning --tag-display-limit 0 ${package}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR output MATCHES "(^|\n)[EW]: ")
  message(FATAL_ERROR "lintian ${packageName} (${result}):\n${output}${errors}")
endif()
