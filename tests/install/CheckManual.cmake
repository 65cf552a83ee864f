# Run with cmake -P: installs BUILD_DIR into PREFIX and reads the manual page and the bash completion
# the way a user meets them: man renders the page without a warning, and both name every option
# that zam-editor --help lists; the completion proposes the files the editor reads and nothing else.
cmake_minimum_required(VERSION 3.21)
file(REMOVE_RECURSE ${PREFIX})
set(ENV{DESTDIR} "")
execute_process(
  COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} --config ${CONFIG}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()

execute_process(COMMAND ${PREFIX}/${BINDIR}/zam-editor --help RESULT_VARIABLE result OUTPUT_VARIABLE help)
string(REGEX MATCHALL "--[a-z][a-z-]*" options "${help}")
list(REMOVE_DUPLICATES options)
list(LENGTH options count)
if(NOT result EQUAL 0 OR count LESS 5)
  message(FATAL_ERROR "zam-editor --help answered (${result}):\n${help}")
endif()

set(failures "")
set(manual ${PREFIX}/${MANDIR}/man1/zam-editor.1.gz)
set(completion ${PREFIX}/${DATADIR}/bash-completion/completions/zam-editor)
foreach(file ${manual} ${completion})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file} was not installed")
  endif()
endforeach()

# The completion, sourced into a plain bash (no bash-completion package) and asked as the shell asks
# it: after "zam-editor -", after "--game", and for a file in a folder that holds one of each kind.
find_program(BASH bash)
if(NOT BASH)
  message("SKIPPED: the completion was not tried: bash is missing")
else()
  set(folder ${PREFIX}/completion-files)
  file(MAKE_DIRECTORY ${folder}/games.d)
  foreach(name codelist.inf chtdb.txt kart.cht SLUS-01193.CHT notes.md screenshot.png)
    file(WRITE ${folder}/${name} "")
  endforeach()
  set(script [=[
source "$1"
ask() {
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMPREPLY=(); _zam_editor
    local IFS=$'\n' sorted; sorted=($(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort)); IFS=' '; echo "${sorted[*]}"
}
complete -p zam-editor
ask zam-editor -
ask zam-editor --convert kart.cht kart.txt --game ''
ask zam-editor --check ''
ask zam-editor -- -
]=])
  execute_process(COMMAND ${BASH} --norc --noprofile -c "${script}" bash ${completion}
    WORKING_DIRECTORY ${folder} RESULT_VARIABLE result OUTPUT_VARIABLE answers ERROR_VARIABLE errors)
  string(REPLACE "\n" ";" answers "${answers}")
  list(LENGTH answers count)
  if(NOT result EQUAL 0 OR NOT errors STREQUAL "" OR count LESS 5)
    message(FATAL_ERROR "The completion failed (${result}):\n${answers}\n${errors}")
  endif()
  list(GET answers 0 registered)
  list(GET answers 1 offered)
  list(GET answers 2 afterGame)
  list(GET answers 3 files)
  list(GET answers 4 afterDashes)
  if(NOT registered MATCHES "-F _zam_editor .*zam-editor$")
    string(APPEND failures "The completion is not registered for zam-editor: ${registered}\n")
  endif()
  foreach(option ${options})
    string(FIND " ${offered} " " ${option} " at)
    if(at EQUAL -1)
      string(APPEND failures "The completion does not offer ${option} (it offers: ${offered})\n")
    endif()
  endforeach()
  set(checks
    "afterGame|after --game (a title and id)|"
    "files|for a file|SLUS-01193.CHT chtdb.txt codelist.inf games.d kart.cht"
    "afterDashes|for a file after --|")
  foreach(check ${checks})
    string(REPLACE "|" ";" check "${check}")
    list(GET check 0 variable)
    list(GET check 1 where)
    list(GET check 2 expected)
    if(NOT ${variable} STREQUAL expected)
      string(APPEND failures "The completion ${where} offers \"${${variable}}\", not \"${expected}\"\n")
    endif()
  endforeach()
endif()

# The page as man renders it, with the warnings of groff on the error output (as lintian asks).
find_program(MAN man)
if(NOT MAN)
  message("SKIPPED: the manual page was not rendered: man is missing (Debian package man-db)")
else()
  set(ENV{LC_ALL} C.UTF-8)
  set(ENV{MANWIDTH} 80)
  set(ENV{MANROFFSEQ} "")
  execute_process(COMMAND ${MAN} --warnings -E UTF-8 -l -Tutf8 -Z ${manual}
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE warnings)
  if(NOT result EQUAL 0 OR NOT warnings STREQUAL "")
    string(APPEND failures "man --warnings -l zam-editor.1.gz (${result}):\n${warnings}\n")
  endif()
  set(ENV{MANPAGER} cat)
  execute_process(COMMAND ${MAN} -l ${manual} RESULT_VARIABLE result OUTPUT_VARIABLE page ERROR_VARIABLE page)
  foreach(expected ${options} "EXIT STATUS" "FILES" "EXAMPLES" "zam-editor ${VERSION} ")
    string(FIND "${page}" "${expected}" at)
    if(NOT result EQUAL 0 OR at EQUAL -1)
      string(APPEND failures "The manual page does not name ${expected}\n")
    endif()
  endforeach()
endif()

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
