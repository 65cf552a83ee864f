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

# One cheat or game for each rule of the warnings, between two errors (the entry checks refuse 1F
# and C2 lines, whose rules still read them). Warnings and notes say so and name their rule.
file(WRITE "${WORK}/each.inf" "#Racer#SLUS-00001\r\n\"Odd\r\n80012345 0001\r\n\"Far\r\n30800000 0001\r\n\"Mirror\r\n"
  "30200000 0001\r\n\"Pad\r\n1F800400 0001\r\n\"Last\r\nD0012344 0001\r\n\"Repeat\r\n50000201 0000\r\n"
  "80012344 0001\r\n\"Copy\r\nC2012344 0010\r\n\"Byte\r\n30012344 0105\r\n\"Id\r\n10056000 0000\r\n"
  "\"Odd Again\r\n80012345 0001\r\n#Other#SCPS-10056\r\n\"A\r\n80012344 0001\r\n#Racer 2#SLUS-00001\r\n\"B\r\n"
  "80012346 0001\r\n.end\r\n")
set(file "${WORK}/each.inf")
set(game "Racer (SLUS-00001)")
set(odd "a 16-bit code at an odd address: works in emulators, likely crashes on a console [-Wodd-address]")
expect_run(each-rule 1
  "${file}:3: warning: ${game} \"Odd\": 80012345 0001: ${odd}
${file}:5: warning: ${game} \"Far\": 30800000 0001: a write from 0x800000 up, outside main RAM and its mirrors [-Woutside-ram]
${file}:7: note: ${game} \"Mirror\": 30200000 0001: an address in 0x200000-0x7FFFFF, a mirror of main RAM (often meant) [-Wram-mirror]
${file}:8: error: ${game} \"Pad\": Invalid game shark opcode in '1F8004000001'
${file}:9: warning: ${game} \"Pad\": 1F800400 0001: a scratchpad write above offset 0x3FF [-Wscratchpad]
${file}:11: warning: ${game} \"Last\": D0012344 0001: a conditional as the last line of a cheat, with nothing to guard [-Wdangling-conditional]
${file}:13: warning: ${game} \"Repeat\": 50000201 0000: a serial repeater not followed by a 30 or 80 line, or with an odd step for an 80 line [-Wunpaired-repeater]
${file}:15: error: ${game} \"Copy\": Invalid game shark opcode in 'C20123440010'
${file}:16: warning: ${game} \"Copy\": C2012344 0010: a copy not followed by the 80 line that gives its target [-Wunpaired-copy]
${file}:18: warning: ${game} \"Byte\": 30012344 0105: an 8-bit code whose value has a high byte, which the device ignores [-W8-bit-high-byte]
${file}:20: warning: ${game} \"Id\": 10056000 0000: a code line made of the digits of the game's disc id or the next game's, and zeros [-Wid-like-line]
${file}:21: warning: ${game} \"Odd Again\": The cheat \"Odd\" on line 2 has the same code lines. [-Wduplicate-codes]
${file}:22: warning: ${game} \"Odd Again\": 80012345 0001: ${odd}
${file}:26: warning: Racer 2 (SLUS-00001): An earlier game on line 1 has this disc id with the title \"Racer\". [-Wid-title-clash]
"
  --check "${file}")
execute_process(COMMAND "${EDITOR}" --check "${file}" --json RESULT_VARIABLE status OUTPUT_VARIABLE output)
string(REGEX MATCHALL "\"severity\": \"[a-z]+\", \"rule\": \"[a-z0-9-]*\"}" kinds "${output}")
string(REGEX REPLACE "\"severity\": \"([a-z]+)\", \"rule\": \"([a-z0-9-]*)\"}" "\\1 \\2" kinds "${kinds}")
string(CONCAT expected_kinds "warning odd-address;warning outside-ram;note ram-mirror;error ;warning scratchpad;"
  "warning dangling-conditional;warning unpaired-repeater;error ;warning unpaired-copy;warning 8-bit-high-byte;"
  "warning id-like-line;warning duplicate-codes;warning odd-address;warning id-title-clash")
if(NOT status STREQUAL "1" OR NOT kinds STREQUAL expected_kinds)
  message(FATAL_ERROR "each-rule json: exit status ${status}, severities and rules\n${kinds}\n${output}")
endif()
foreach(object
    "{\"file\": \"${file}\", \"line\": 21, \"title\": \"Racer\", \"id\": \"SLUS-00001\", \"description\": \"Odd Again\", \"message\": \"The cheat \\\"Odd\\\" on line 2 has the same code lines.\", \"severity\": \"warning\", \"rule\": \"duplicate-codes\"}"
    "{\"file\": \"${file}\", \"line\": 26, \"title\": \"Racer 2\", \"id\": \"SLUS-00001\", \"description\": \"\", \"message\": \"An earlier game on line 1 has this disc id with the title \\\"Racer\\\".\", \"severity\": \"warning\", \"rule\": \"id-title-clash\"}")
  string(FIND "${output}" "${object}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "each-rule json lacks\n${object}\n${output}")
  endif()
endforeach()

# Warnings alone leave the exit status at 0 unless --werror is given; notes never change it.
file(WRITE "${WORK}/warning.inf" "#Racer#SLUS-00001\r\n\"Odd\r\n80012345 0001\r\n.end\r\n")
file(WRITE "${WORK}/note.inf" "#Racer#SLUS-00001\r\n\"Mirror\r\n80200000 0001\r\n.end\r\n")
foreach(run "warning.inf;0" "warning.inf;1;--werror" "note.inf;0" "note.inf;0;--werror" "clean.inf;0;--werror"
    "faults.inf;1")
  list(POP_FRONT run name expected_status)
  execute_process(COMMAND "${EDITOR}" --check "${WORK}/${name}" ${run} RESULT_VARIABLE status OUTPUT_VARIABLE output
    ERROR_QUIET)
  if(NOT status STREQUAL expected_status)
    message(FATAL_ERROR "${name} ${run}: exit status ${status}, expected ${expected_status}\n${output}")
  endif()
endforeach()

# --rules lists each rule with what it finds, and nothing more.
execute_process(COMMAND "${EDITOR}" --rules RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
foreach(rule odd-address outside-ram ram-mirror scratchpad dangling-conditional unpaired-repeater unpaired-copy
    8-bit-high-byte id-like-line duplicate-codes id-title-clash)
  if(NOT output MATCHES "(^|\n)${rule}  +[a-z(]")
    message(FATAL_ERROR "--rules does not list ${rule}:\n${output}")
  endif()
endforeach()
if(NOT status STREQUAL "0" OR NOT errors STREQUAL "" OR NOT output MATCHES "(^|\n)ram-mirror +\\(note\\) ")
  message(FATAL_ERROR "--rules: exit status ${status}\n${output}${errors}")
endif()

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
set(usage "Usage: zam-editor [DATABASE] | --check FILE [--json | --format=FORMAT] [--werror] | --rules | --convert IN OUT [--game TITLE#ID] | --help | --version")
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
expect_bad_use(werror-without-check "--werror works only with --check" "${WORK}/clean.inf" --werror)
expect_bad_use(format-without-check "--format works only with --check" "${WORK}/clean.inf" --format=sarif)
expect_bad_use(unknown-format "unknown format 'xml'; --format takes text, json, github or sarif"
  --check "${WORK}/clean.inf" --format=xml)
expect_bad_use(rules-with-a-file "--rules takes no file and no other option" --rules "${WORK}/clean.inf")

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

# The text report ends with a count on the error output, one noun for one; --json prints only JSON.
foreach(run "faults.inf;3 errors, 0 warnings, 0 notes" "each.inf;2 errors, 11 warnings, 1 note"
    "clean.inf;0 errors, 0 warnings, 0 notes")
  list(POP_FRONT run name counts)
  execute_process(COMMAND "${EDITOR}" --check "${WORK}/${name}" OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT errors STREQUAL "${WORK}/${name}: ${counts}\n")
    message(FATAL_ERROR "summary of ${name}: [${errors}], expected [${WORK}/${name}: ${counts}]")
  endif()
endforeach()

# Texts of the file cannot forge lines of the report: control characters are written out, in a
# description, a title and the messages that quote them.
string(ASCII 27 escape)
file(WRITE "${WORK}/forged.inf" "#Ra\ncer#SLUS-00001\r\n\"Odd\nforged.inf:1: error: forged\r\n80012344 0001\r\n"
  "\"Tab\tbed${escape}[2J\r\n80012344 0001\r\n#Other#SLUS-00001\r\n\"B\r\n80012346 0001\r\n.end\r\n")
set(file "${WORK}/forged.inf")
execute_process(COMMAND "${EDITOR}" --check "${file}" OUTPUT_VARIABLE output ERROR_VARIABLE errors)
string(REGEX MATCHALL "\n[^\n]" line_starts "\n${output}")
string(REGEX MATCHALL "\n${file}:[0-9]+: " report_starts "\n${output}")
list(LENGTH line_starts lines)
list(LENGTH report_starts reports)
if(lines EQUAL 0 OR NOT lines EQUAL reports)
  message(FATAL_ERROR "forged: ${lines} lines, of which ${reports} are lines of the report:\n${output}")
endif()
foreach(expected
    "Ra\\ncer (SLUS-00001) \"Tab\\tbed\\x1B[2J\": The cheat \"Odd\\nforged.inf:1: error: forged\" on line 3 has the same code lines."
    "An earlier game on line 1 has this disc id with the title \"Ra\\ncer\".")
  string(FIND "${output}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "forged: the report lacks\n${expected}\n${output}")
  endif()
endforeach()

# An emulator's cheat file is named for what it is, with the way to make a database of it.
file(WRITE "${WORK}/chtdb.txt" "; [ Alpha (USA) {SLUS-00001} ]\n:SLUS-00001\n#Infinite Lives\n80012345 0003\n")
file(WRITE "${WORK}/alpha.cht" "cheats = 1\n\ncheat0_desc = \"Lives\"\ncheat0_code = \"80012345 0003\"\n")
file(WRITE "${WORK}/SLUS-00001.cht" "[Lives]\nType = Gameshark\n80012345 0003\n")
function(expect_exchange_file name expected)
  foreach(json "" "--json")
    execute_process(COMMAND "${EDITOR}" --check "${WORK}/${name}" ${json}
      RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(NOT status STREQUAL "2" OR NOT output STREQUAL "" OR NOT errors STREQUAL "${WORK}/${name}: ${expected}\n")
      message(FATAL_ERROR "${name} ${json}: exit status ${status}, printed [${output}] and [${errors}]")
    endif()
  endforeach()
endfunction()
expect_exchange_file(chtdb.txt
  "a DuckStation cheat list, not a database; zam-editor --convert ${WORK}/chtdb.txt OUT.inf makes one of it")
expect_exchange_file(alpha.cht "a libretro cheat file (.cht), not a database; zam-editor --convert ${WORK}/alpha.cht OUT.inf --game \"TITLE#ID\" makes one of it")
expect_exchange_file(SLUS-00001.cht "a DuckStation cheat file (.cht) of one game, not a database; zam-editor --convert ${WORK}/SLUS-00001.cht OUT.inf makes one of it")

# A file that cannot be read leaves the standard output empty with --json too.
execute_process(COMMAND "${EDITOR}" --check "${WORK}/missing.inf" --json
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status STREQUAL "2" OR NOT output STREQUAL "" OR NOT errors MATCHES "^${WORK}/missing.inf: [^\n]+\n$")
  message(FATAL_ERROR "missing --json: exit status ${status}, printed [${output}] and [${errors}]")
endif()

# The formats for CI: an error, a warning and a note, each on its line under its rule. A comma in
# the file name and a percent sign in a description are written as GitHub decodes them.
file(WRITE "${WORK}/ci,fixture.inf" "#Racer#SLUS-00001\r\n\"Odd, 100%\r\n80012345 0001\r\n\"Mirror\r\n"
  "30200000 0001\r\n\"Bad\r\n90012345 0001\r\n.end\r\n")
set(file "${WORK}/ci,fixture.inf")
set(property "file=${WORK}/ci%2Cfixture.inf")
foreach(format text "") # the default is text
  if(format)
    set(format_option "--format=${format}")
  else()
    set(format_option "")
  endif()
  expect_run("text ${format}" 1
    "${file}:3: warning: Racer (SLUS-00001) \"Odd, 100%\": 80012345 0001: ${odd}
${file}:5: note: Racer (SLUS-00001) \"Mirror\": 30200000 0001: an address in 0x200000-0x7FFFFF, a mirror of main RAM (often meant) [-Wram-mirror]
${file}:6: error: Racer (SLUS-00001) \"Bad\": Invalid game shark opcode in '900123450001'
"
    --check "${file}" ${format_option})
endforeach()
expect_run(github 1
  "::warning ${property},line=3,title=odd-address::Racer (SLUS-00001) \"Odd, 100%25\": 80012345 0001: a 16-bit code at an odd address: works in emulators, likely crashes on a console
::notice ${property},line=5,title=ram-mirror::Racer (SLUS-00001) \"Mirror\": 30200000 0001: an address in 0x200000-0x7FFFFF, a mirror of main RAM (often meant)
::error ${property},line=6,title=entry-check::Racer (SLUS-00001) \"Bad\": Invalid game shark opcode in '900123450001'
"
  --check "${file}" --format=github)
execute_process(COMMAND "${EDITOR}" --check "${file}" --format=json RESULT_VARIABLE status OUTPUT_VARIABLE format_json)
execute_process(COMMAND "${EDITOR}" --check "${file}" --json OUTPUT_VARIABLE json)
if(NOT status STREQUAL "1" OR NOT format_json STREQUAL json)
  message(FATAL_ERROR "--format=json: exit status ${status}, differs from --json:\n${format_json}\n${json}")
endif()
foreach(run "warning.inf;0" "warning.inf;1;--werror" "note.inf;0;--werror" "clean.inf;0")
  list(POP_FRONT run name expected_status)
  foreach(format github sarif)
    execute_process(COMMAND "${EDITOR}" --check "${WORK}/${name}" --format=${format} ${run}
      RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
    if(NOT status STREQUAL expected_status OR NOT errors STREQUAL "")
      message(FATAL_ERROR "${name} ${format} ${run}: exit status ${status}, expected ${expected_status}\n${errors}")
    endif()
  endforeach()
endforeach()

execute_process(COMMAND "${EDITOR}" --check "${file}" --format=sarif
  RESULT_VARIABLE status OUTPUT_VARIABLE sarif ERROR_VARIABLE errors)
string(JSON version ERROR_VARIABLE json_error GET "${sarif}" version)
if(NOT status STREQUAL "1" OR NOT errors STREQUAL "" OR NOT version STREQUAL "2.1.0")
  message(FATAL_ERROR "sarif: exit status ${status}, version ${version} ${json_error}\n${sarif}${errors}")
endif()
# One rule for the errors and one for each rule that --rules lists, with its level.
execute_process(COMMAND "${EDITOR}" --rules OUTPUT_VARIABLE rules_text)
string(REGEX MATCHALL "\n[a-z0-9-]+  +(\\(note\\) )?" listed "\n${rules_text}")
set(expected_rules "entry-check error")
foreach(entry IN LISTS listed)
  string(REGEX REPLACE "\n([a-z0-9-]+) +(\\(note\\) )?" "\\1" name "${entry}")
  if(entry MATCHES "\\(note\\)")
    list(APPEND expected_rules "${name} note")
  else()
    list(APPEND expected_rules "${name} warning")
  endif()
endforeach()
string(JSON rule_count LENGTH "${sarif}" runs 0 tool driver rules)
math(EXPR last "${rule_count} - 1")
set(rules "")
foreach(i RANGE ${last})
  string(JSON id GET "${sarif}" runs 0 tool driver rules ${i} id)
  string(JSON level GET "${sarif}" runs 0 tool driver rules ${i} defaultConfiguration level)
  string(JSON description GET "${sarif}" runs 0 tool driver rules ${i} shortDescription text)
  if(description STREQUAL "")
    message(FATAL_ERROR "sarif: rule ${id} has no description")
  endif()
  list(APPEND rules "${id} ${level}")
endforeach()
if(NOT rules STREQUAL expected_rules)
  message(FATAL_ERROR "sarif rules:\n${rules}\nexpected\n${expected_rules}")
endif()
set(results "")
string(JSON result_count LENGTH "${sarif}" runs 0 results)
math(EXPR last "${result_count} - 1")
foreach(i RANGE ${last})
  set(result "")
  foreach(member ruleId level "message;text" "locations;0;physicalLocation;artifactLocation;uri"
      "locations;0;physicalLocation;region;startLine")
    string(JSON value GET "${sarif}" runs 0 results ${i} ${member})
    string(APPEND result "${value}|")
  endforeach()
  list(APPEND results "${result}")
endforeach()
set(uri "file://${WORK}/ci%2Cfixture.inf")
set(expected_results
  "odd-address|warning|Racer (SLUS-00001) \"Odd, 100%\": 80012345 0001: ${odd}|${uri}|3|"
  "ram-mirror|note|Racer (SLUS-00001) \"Mirror\": 30200000 0001: an address in 0x200000-0x7FFFFF, a mirror of main RAM (often meant)|${uri}|5|"
  "entry-check|error|Racer (SLUS-00001) \"Bad\": Invalid game shark opcode in '900123450001'|${uri}|6|")
string(REPLACE " [-Wodd-address]" "" expected_results "${expected_results}")
if(NOT results STREQUAL expected_results)
  message(FATAL_ERROR "sarif results:\n${results}\nexpected\n${expected_results}")
endif()
execute_process(COMMAND "${EDITOR}" --check "${WORK}/clean.inf" --format=sarif OUTPUT_VARIABLE sarif)
string(JSON result_count ERROR_VARIABLE json_error LENGTH "${sarif}" runs 0 results)
if(NOT result_count STREQUAL "0")
  message(FATAL_ERROR "sarif of a clean file: ${result_count} results ${json_error}\n${sarif}")
endif()

# The real list: the SARIF log is JSON with a result for each problem of the text report, each
# under the same rule on the same line.
if(EXISTS "${SHARED}/real-codelist.inf")
  foreach(format text sarif)
    execute_process(COMMAND "${EDITOR}" --check real-codelist.inf --format=${format} WORKING_DIRECTORY "${SHARED}"
      RESULT_VARIABLE status_${format} OUTPUT_VARIABLE ${format} ERROR_QUIET)
  endforeach()
  string(JSON result_count ERROR_VARIABLE json_error LENGTH "${sarif}" runs 0 results)
  string(REGEX REPLACE "real-codelist\\.inf:([0-9]+): [a-z]+: [^\n]* \\[-W([a-z0-9-]+)\\]\n" "\\1 \\2\n" text "${text}")
  string(REGEX REPLACE "real-codelist\\.inf:([0-9]+): error: [^\n]*\n" "\\1 entry-check\n" text "${text}")
  string(REGEX MATCHALL "\n" problems "${text}")
  list(LENGTH problems problem_count)
  string(REGEX REPLACE "\n      {\"ruleId\": \"([a-z0-9-]+)\"[^\n]*\"startLine\": ([0-9]+)}}}]},?" "\n@\\2 \\1" lines
    "${sarif}")
  string(REGEX MATCHALL "\n@[0-9]+ [a-z0-9-]+" lines "${lines}")
  list(JOIN lines "" lines)
  string(REPLACE "\n@" "\n" lines "${lines}")
  if(NOT status_text STREQUAL status_sarif OR problem_count LESS 1000 OR NOT result_count EQUAL problem_count
      OR NOT "${lines}\n" STREQUAL "\n${text}")
    message(FATAL_ERROR "real list: exit status ${status_text} and ${status_sarif}, ${problem_count} problems, "
      "${result_count} results ${json_error}")
  endif()
endif()
