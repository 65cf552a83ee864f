# Runs `zam-editor --convert` between the three kinds of cheat file and compares what it writes,
# what it lists on the error output and its exit status. Called by ctest with -DEDITOR=<the
# executable> -DWORK=<a scratch folder>, with no display at all.
if(DEFINED ENV{DISPLAY} OR DEFINED ENV{QT_QPA_PLATFORM} OR DEFINED ENV{WAYLAND_DISPLAY})
  message(FATAL_ERROR "this test must run with no window system named")
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(expect_convert name expected_status expected_errors)
  execute_process(COMMAND "${EDITOR}" --convert ${ARGN} TIMEOUT 60
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status STREQUAL expected_status OR NOT output STREQUAL "" OR NOT errors STREQUAL expected_errors)
    message(FATAL_ERROR "${name}: exit status ${status} (expected ${expected_status}), printed\n[${output}]\n"
      "and on the error output\n[${errors}]\nexpected\n[${expected_errors}]")
  endif()
endfunction()

# Compared as hex: a plain read would drop the CRs of a database.
function(expect_file name path expected)
  file(READ "${path}" content HEX)
  string(HEX "${expected}" expected_hex)
  if(NOT content STREQUAL expected_hex)
    message(FATAL_ERROR "${name}: ${path} holds\n[${content}]\nexpected\n[${expected_hex}]")
  endif()
endfunction()

# A DuckStation list in: the 8+8 digit code cannot go into the database and is listed with its reason.
file(WRITE "${WORK}/list.txt" "; [ Alpha (USA) (1998) (Pub) {SLUS-00001} ]\n:SLUS-00001\n#Infinite Lives:Hold Select\n"
  "80012345 0003\n#Max Score\n90012345 0000FFFF\n")
expect_convert(txt-to-inf 1
  "${WORK}/list.txt: left out: Alpha (USA) (SLUS-00001) \"Max Score\": 8+8 digit code: 90012345 0000FFFF
1 cheat written to ${WORK}/db.inf, 1 left out (listed above).
"
  "${WORK}/list.txt" "${WORK}/db.inf")
expect_file(txt-to-inf "${WORK}/db.inf"
  "#Alpha (USA)#SLUS-00001\r\n\"Infinite Lives\r\n.Hold Select\r\n80012345 0003\r\n.end\r\n")

# The database out to a .cht file: the comment has no place there.
expect_convert(inf-to-cht 1
  "${WORK}/db.inf: left out: Alpha (USA) (SLUS-00001) \"Infinite Lives\": comment left out: a .cht file has no place for it
1 cheat written to ${WORK}/alpha.cht, 1 left out (listed above).
"
  "${WORK}/db.inf" "${WORK}/alpha.cht")
expect_file(inf-to-cht "${WORK}/alpha.cht"
  "cheats = 1\n\ncheat0_desc = \"Infinite Lives\"\ncheat0_code = \"80012345 0003\"\ncheat0_enable = false\n")

# A .cht file names no game: --game gives it, and without it nothing is written.
expect_convert(cht-without-game 2
  "zam-editor: a .cht file names no game: give it with --game \"TITLE#ID\"\n"
  "${WORK}/alpha.cht" "${WORK}/none.txt")
if(EXISTS "${WORK}/none.txt")
  message(FATAL_ERROR "cht-without-game: ${WORK}/none.txt was written")
endif()
expect_convert(cht-to-txt 0 "1 cheat written to ${WORK}/beta.txt.\n"
  "${WORK}/alpha.cht" "${WORK}/beta.txt" --game "Beta#SLES-00002")
expect_file(cht-to-txt "${WORK}/beta.txt" "; [ Beta {SLES-00002} ]\n:SLES-00002\n#Infinite Lives\n80012345 0003\n")
expect_convert(cht-to-inf 0 "1 cheat written to ${WORK}/beta.inf.\n"
  "${WORK}/alpha.cht" "${WORK}/beta.inf" --game "Beta#SLES-00002")
expect_file(cht-to-inf "${WORK}/beta.inf" "#Beta#SLES-00002\r\n\"Infinite Lives\r\n80012345 0003\r\n.end\r\n")
expect_convert(txt-to-cht-one-game 0 "1 cheat written to ${WORK}/beta.cht.\n"
  "${WORK}/beta.txt" "${WORK}/beta.cht" --game "Beta#SLES-00002")
expect_file(txt-to-cht-one-game "${WORK}/beta.cht" "cheats = 1\n\ncheat0_desc = \"Infinite Lives\"\ncheat0_code = \"80012345 0003\"\ncheat0_enable = false\n")
expect_convert(no-such-game 2 "zam-editor: there is no game \"Gamma#SLES-00003\" in the input\n"
  "${WORK}/beta.txt" "${WORK}/gamma.cht" --game "Gamma#SLES-00003")

# DuckStation's own .cht file of one disc gives its id by its name and its title by its first comment.
file(WRITE "${WORK}/SLUS-01193.cht" "# SLUS-01193 - Gamma Racer\n[Lives\\Infinite]\nType = Gameshark\n"
  "Description = Keep racing\n80012345 0003\n")
expect_convert(duckstation-cht 0 "1 cheat written to ${WORK}/gamma.txt.\n" "${WORK}/SLUS-01193.cht" "${WORK}/gamma.txt")
expect_file(duckstation-cht "${WORK}/gamma.txt"
  "; [ Gamma Racer {SLUS-01193} ]\n:SLUS-01193\n#Lives\\Infinite:Keep racing\n80012345 0003\n")
file(WRITE "${WORK}/SLUS-01194.cht" "[Lives]\nType = Gameshark\n80012345 0003\n")
expect_convert(duckstation-cht-without-title 2
  "zam-editor: the file gives the id SLUS-01194 but no title: give the game with --game \"TITLE#SLUS-01194\"\n"
  "${WORK}/SLUS-01194.cht" "${WORK}/delta.txt")

# A database with LF line ends is read as the window opens it; a file that is no database is refused.
file(WRITE "${WORK}/lf.inf" "#Delta#SLUS-00004\n\"Lives\n80012345 0003\n.end\n")
expect_convert(lf-inf 0 "The database's LF line ends were read as CR LF.\n1 cheat written to ${WORK}/delta.txt.\n"
  "${WORK}/lf.inf" "${WORK}/delta.txt")
expect_file(lf-inf "${WORK}/delta.txt" "; [ Delta {SLUS-00004} ]\n:SLUS-00004\n#Lives\n80012345 0003\n")
file(WRITE "${WORK}/notes.inf" "just some notes\n")
expect_convert(no-database 2 "zam-editor: the input is no cheat database: it has no game and no end line\n"
  "${WORK}/notes.inf" "${WORK}/notes.txt")

# What cannot be read or written ends with 2 and leaves the old output as it was.
expect_convert(missing-input 2 "zam-editor: ${WORK}/missing.txt: No such file or directory\n"
  "${WORK}/missing.txt" "${WORK}/out.inf")
file(MAKE_DIRECTORY "${WORK}/folder.inf")
execute_process(COMMAND "${EDITOR}" --convert "${WORK}/list.txt" "${WORK}/folder.inf"
  RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status STREQUAL "2" OR NOT errors MATCHES "^zam-editor: Cannot [^\n]*folder.inf: Is a directory\n$")
  message(FATAL_ERROR "folder as output: exit status ${status}\n${errors}")
endif()
expect_convert(unknown-ending 2
  "zam-editor: '${WORK}/list.doc' is no .inf, .txt or .cht file: the name's ending tells what to read or write\n"
  "${WORK}/list.doc" "${WORK}/out.inf")

# OUT that is IN, by its own name, through a link or as a hard link, is refused before anything is
# read or written: the input stays byte for byte.
file(WRITE "${WORK}/self.inf" ";kept remark\r\n#Delta#SLUS-00004\r\n\"Lives\r\n80012345 0003\r\n.end\r\n")
file(READ "${WORK}/self.inf" self_before HEX)
file(CREATE_LINK "${WORK}/self.inf" "${WORK}/self-link.inf" SYMBOLIC)
file(CREATE_LINK "${WORK}/self.inf" "${WORK}/self-hard.inf")
foreach(out "self.inf" "./self.inf" "self-link.inf" "self-hard.inf")
  expect_convert("onto-itself ${out}" 2
    "zam-editor: '${WORK}/${out}' is the file to read: --convert writes a new file and never over its input\n"
    "${WORK}/self.inf" "${WORK}/${out}")
  file(READ "${WORK}/self.inf" self_after HEX)
  if(NOT self_after STREQUAL self_before)
    message(FATAL_ERROR "onto-itself ${out}: the input was changed")
  endif()
endforeach()
expect_convert(list-onto-itself 2
  "zam-editor: '${WORK}/list.txt' is the file to read: --convert writes a new file and never over its input\n"
  "${WORK}/list.txt" "${WORK}/list.txt")

# A database to a database is what Import would write into an empty one: a record that Add refuses
# is left out and named, a description the game repeats gets a number, a game without cheats goes.
file(WRITE "${WORK}/mixed.inf" ";remark\r\n#Echo#SLUS-00005\r\n\"Lives\r\n80012345 0003\r\n\"Bad\r\n90012345 0001\r\n"
  "\"Lives\r\n80012346 0004\r\n#Empty#SLUS-00006\r\n.end\r\n")
expect_convert(inf-to-inf 1
  "${WORK}/mixed.inf: left out: Echo (SLUS-00005) \"Bad\": opcode refused: Invalid game shark opcode in '900123450001'
${WORK}/mixed.inf: left out: Empty (SLUS-00006): a game without cheats
Echo (SLUS-00005) \"Lives\": written as \"Lives (2)\"
2 cheats written to ${WORK}/echo.inf, 2 left out (listed above).
"
  "${WORK}/mixed.inf" "${WORK}/echo.inf")
expect_file(inf-to-inf "${WORK}/echo.inf"
  "#Echo#SLUS-00005\r\n\"Lives\r\n80012345 0003\r\n\"Lives (2)\r\n80012346 0004\r\n.end\r\n")

# A file without a cheat writes nothing, not an empty file.
file(WRITE "${WORK}/empty.inf" "")
expect_convert(empty-inf 1 "No cheat was found in ${WORK}/empty.inf; nothing was written.\n"
  "${WORK}/empty.inf" "${WORK}/empty.txt")
string(ASCII 1 2 200 201 202 127 noise)
file(WRITE "${WORK}/noise.cht" "${noise}${noise}\n${noise}")
expect_convert(noise-cht 1 "No cheat was found in ${WORK}/noise.cht; nothing was written.\n"
  "${WORK}/noise.cht" "${WORK}/noise.inf" --game "Noise#SLUS-00007")
file(WRITE "${WORK}/refused.inf" "#Echo#SLUS-00005\r\n\"Bad\r\n90012345 0001\r\n.end\r\n")
expect_convert(nothing-carried 1
  "${WORK}/refused.inf: left out: Echo (SLUS-00005) \"Bad\": opcode refused: Invalid game shark opcode in '900123450001'
No cheat of ${WORK}/refused.inf could be carried (1 left out, listed above); nothing was written.
"
  "${WORK}/refused.inf" "${WORK}/refused-out.inf")
foreach(out empty.txt noise.inf refused-out.inf)
  if(EXISTS "${WORK}/${out}")
    message(FATAL_ERROR "${out} was written")
  endif()
endforeach()

# --game is checked as the window checks a title and an id before the input is even looked for.
expect_convert(game-bad-id 2 "zam-editor: --game \"Alpha#12345\": The game id is invalid. It should include US, ES, PS or PM code.\n"
  "${WORK}/missing.cht" "${WORK}/out.inf" --game "Alpha#12345")
expect_convert(game-without-hash 2
  "zam-editor: --game takes the game as \"TITLE#ID\" in Windows-1252 characters, not \"Alpha\"\n"
  "${WORK}/missing.cht" "${WORK}/out.inf" --game "Alpha")

# An output its owner made read-only is not replaced, although the folder would allow the rename.
file(WRITE "${WORK}/locked.txt" "locked\n")
file(CHMOD "${WORK}/locked.txt" PERMISSIONS OWNER_READ GROUP_READ WORLD_READ)
expect_convert(read-only-output 2 "zam-editor: Cannot replace ${WORK}/locked.txt: the file is read-only\n"
  "${WORK}/db.inf" "${WORK}/locked.txt")
expect_file(read-only-output "${WORK}/locked.txt" "locked\n")
