# Runs `zam-editor --check` on small databases and compares what it prints and its exit status.
# Called by ctest with -DEDITOR=<the executable> -DWORK=<a scratch folder>.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(expect_run name expected_status expected_output)
  execute_process(COMMAND "${EDITOR}" ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status STREQUAL expected_status)
    message(FATAL_ERROR "${name}: exit status ${status}, expected ${expected_status}\n${output}${errors}")
  endif()
  if(NOT output STREQUAL expected_output)
    message(FATAL_ERROR "${name}: printed\n[${output}]\nexpected\n[${expected_output}]")
  endif()
endfunction()

file(WRITE "${WORK}/clean.inf" ";remark\r\n#Racer#SLUS-00001\r\n\"Infinite Time\r\n80012344 03E7\r\n.end\r\n")
expect_run(clean 0 "" --check "${WORK}/clean.inf")

# Byte 0xE9 is "é" in Windows-1252; the report is UTF-8.
string(ASCII 233 e_acute)
file(WRITE "${WORK}/faults.inf"
  "#Caf${e_acute}#SLUS-00002\r\n\"Lives/Energy\r\n80012344 0001\r\n\"Say \"hi\"\r\n90012345 0001\r\n")
set(file "${WORK}/faults.inf")
expect_run(text 1
  "${file}:2: error: Café (SLUS-00002) \"Lives/Energy\": For path in description use \\ instead of / character.
${file}:4: error: Café (SLUS-00002) \"Say \"hi\"\": Invalid game shark opcode in '900123450001'
${file}:6: error: The file has no end line \".end\" after its last game.
"
  --check "${file}")
expect_run(json 1
  "[
  {\"file\": \"${file}\", \"line\": 2, \"title\": \"Café\", \"id\": \"SLUS-00002\", \"description\": \"Lives/Energy\", \"message\": \"For path in description use \\\\ instead of / character.\", \"severity\": \"error\", \"rule\": \"\"},
  {\"file\": \"${file}\", \"line\": 4, \"title\": \"Café\", \"id\": \"SLUS-00002\", \"description\": \"Say \\\"hi\\\"\", \"message\": \"Invalid game shark opcode in '900123450001'\", \"severity\": \"error\", \"rule\": \"\"},
  {\"file\": \"${file}\", \"line\": 6, \"title\": \"\", \"id\": \"\", \"description\": \"\", \"message\": \"The file has no end line \\\".end\\\" after its last game.\", \"severity\": \"error\", \"rule\": \"\"}
]
"
  --json --check "${file}")
expect_run(json-clean 0 "[]\n" --check "${WORK}/clean.inf" --json)

# A last line without CR LF is read like any other line, and every problem is on a line of the file.
file(WRITE "${WORK}/unfinished.inf" "#Racer#SLUS-00001\r\n\"Infinite Time\r\n80012344 03E7")
set(file "${WORK}/unfinished.inf")
expect_run(unfinished 1
  "${file}:3: error: The last line has no CR LF; the editor adds it when it saves the file.
${file}:3: error: The file has no end line \".end\" after its last game.
"
  --check "${file}")

# What the window refuses once a cheat is shown: a comment that would be written as the end line,
# and the cheats listed after a line that reads as the end line once its blank is trimmed.
file(WRITE "${WORK}/hidden-end.inf"
  "#Racer#SLUS-00001\r\n\"Lives\r\n. end\r\n80012344 0001\r\n.end \r\n\"Ammo\r\n80012344 0002\r\n.end\r\n")
set(file "${WORK}/hidden-end.inf")
expect_run(hidden-end 1
  "${file}:2: error: Racer (SLUS-00001) \"Lives\": A comment cannot be just 'end': the line '.end' ends the database.
${file}:6: error: Racer (SLUS-00001) \"Ammo\": This cheat cannot be selected: line 5 above it is read as the end line \".end\".
"
  --check "${file}")
expect_run(unreadable 2 "" --check "${WORK}/missing.inf")

# Options come in any order, and --check=FILE is the same as --check FILE.
set(file "${WORK}/faults.inf")
foreach(order "--check;--json;${file}" "${file};--json;--check" "--json;${file};--check" "--check=${file};--json")
  execute_process(COMMAND "${EDITOR}" ${order} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status STREQUAL "1" OR NOT output MATCHES "^\\[\n  {\"file\": " OR NOT errors STREQUAL "")
    message(FATAL_ERROR "${order}: exit status ${status}\n${output}${errors}")
  endif()
endforeach()

# A wrong use says what is wrong and how to call the program on the error output, prints nothing
# else and exits with 2, without asking for a display (this test has none).
set(usage "Usage: zam-editor [DATABASE] | --check FILE [--json] [--werror] | --rules | --help | --version")
function(expect_bad_use name expected_error)
  execute_process(COMMAND "${EDITOR}" ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status STREQUAL "2" OR NOT output STREQUAL "" OR NOT errors STREQUAL "zam-editor: ${expected_error}\n${usage}\n")
    message(FATAL_ERROR "${name}: exit status ${status}, printed\n[${output}]\nand on the error output\n[${errors}]")
  endif()
endfunction()
expect_bad_use(unknown-option "unknown option '--no-such-option'" --no-such-option)
expect_bad_use(unknown-option-with-check "unknown option '-x'" --check "${WORK}/clean.inf" -x)
expect_bad_use(check-without-file "--check needs the database file to check" --check)
expect_bad_use(check-json-without-file "--check needs the database file to check" --check --json)
expect_bad_use(json-alone "--json works only with --check" --json)
expect_bad_use(json-with-database "--json works only with --check" "${WORK}/clean.inf" --json)
expect_bad_use(two-files "one database file at most, not 'a.inf' and 'b.inf'" a.inf b.inf)

# --help and --version answer without a display too, whatever else is given.
foreach(args "--help" "-h;--no-such-option" "--check;--help")
  execute_process(COMMAND "${EDITOR}" ${args} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  string(FIND "${output}" "${usage}\n" at)
  if(NOT status STREQUAL "0" OR NOT at EQUAL 0 OR NOT output MATCHES "--check FILE" OR NOT errors STREQUAL "")
    message(FATAL_ERROR "${args}: exit status ${status}\n${output}${errors}")
  endif()
endforeach()
execute_process(COMMAND "${EDITOR}" --version RESULT_VARIABLE status OUTPUT_VARIABLE output)
if(NOT status STREQUAL "0" OR NOT output MATCHES "^zam-editor [0-9]+\\.[0-9]+\n$")
  message(FATAL_ERROR "--version: exit status ${status}\n${output}")
endif()
