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

file(WRITE "${WORK}/clean.inf" ";remark\r\n#Racer#SLUS-00001\r\n\"Infinite Time\r\n80012345 03E7\r\n.end\r\n")
expect_run(clean 0 "" --check "${WORK}/clean.inf")

# Byte 0xE9 is "é" in Windows-1252; the report is UTF-8.
string(ASCII 233 e_acute)
file(WRITE "${WORK}/faults.inf"
  "#Caf${e_acute}#SLUS-00002\r\n\"Lives/Energy\r\n80012345 0001\r\n\"Say \"hi\"\r\n90012345 0001\r\n")
set(file "${WORK}/faults.inf")
expect_run(text 1
  "${file}:2: Café (SLUS-00002) \"Lives/Energy\": For path in description use \\ instead of / character.
${file}:4: Café (SLUS-00002) \"Say \"hi\"\": Invalid game shark opcode in '900123450001'
${file}:6: The file has no end line \".end\" after its last game.
"
  --check "${file}")
expect_run(json 1
  "[
  {\"file\": \"${file}\", \"line\": 2, \"title\": \"Café\", \"id\": \"SLUS-00002\", \"description\": \"Lives/Energy\", \"message\": \"For path in description use \\\\ instead of / character.\"},
  {\"file\": \"${file}\", \"line\": 4, \"title\": \"Café\", \"id\": \"SLUS-00002\", \"description\": \"Say \\\"hi\\\"\", \"message\": \"Invalid game shark opcode in '900123450001'\"},
  {\"file\": \"${file}\", \"line\": 6, \"title\": \"\", \"id\": \"\", \"description\": \"\", \"message\": \"The file has no end line \\\".end\\\" after its last game.\"}
]
"
  --json --check "${file}")
expect_run(json-clean 0 "[]\n" --check "${WORK}/clean.inf" --json)
expect_run(unreadable 2 "" --check "${WORK}/missing.inf")
