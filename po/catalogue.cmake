# The catalogue of the English edition, made from a PO file (po/en.po): the
# German text is the msgid, the English one the msgstr.
#
# When the game is built, as a script:
#   cmake -DPO_FILE=po/en.po -DPO_NAME=po/en.po -DHEADER=.../catalogue_en.h
#         -DCHECKS=.../catalogue_en_check.cpp -P po/catalogue.cmake
# writes the table of the screen texts (common/text.h includes it) and a
# source whose compilation checks every entry: the English text no longer
# than the German (unless "#. length: free" lets it keep its own length,
# for a text outside the screen's cells), a width comment ("#. width: 27")
# that the German text fills, the same keys. A text without an English one
# stops it here.
#
# When configuring, included: korven_launcher_english(PO_FILE SCRIPT
# VARIABLE) sets VARIABLE to the shell case branches of the launcher's
# English texts, the entries with the reference "#: tools/korven.in", and
# stops at a text of the launcher SCRIPT without one.
#
# Neither needs gettext: the file is read here, line by line.

# Characters CMake's lists would take apart (";" and brackets) and the
# backslash while unescaping stand in as control characters, which no PO
# text holds.
string(ASCII 31 korven_po_semicolon)
string(ASCII 30 korven_po_open)
string(ASCII 29 korven_po_close)
string(ASCII 28 korven_po_backslash)

# A file's text with those characters standing in, so that it can be
# split into a list of lines.
function(korven_po_protect text variable)
  string(REPLACE ";" "${korven_po_semicolon}" text "${text}")
  string(REPLACE "[" "${korven_po_open}" text "${text}")
  string(REPLACE "]" "${korven_po_close}" text "${text}")
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# The text as written between the quotes of the PO file (its C escapes
# kept) back in its own characters.
function(korven_po_restore text variable)
  string(REPLACE "${korven_po_semicolon}" ";" text "${text}")
  string(REPLACE "${korven_po_open}" "[" text "${text}")
  string(REPLACE "${korven_po_close}" "]" text "${text}")
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# The text with its escapes turned into the characters they stand for.
function(korven_po_unescape text variable)
  korven_po_restore("${text}" text)
  string(REPLACE "\\\\" "${korven_po_backslash}" text "${text}")
  string(REPLACE "\\\"" "\"" text "${text}")
  string(REPLACE "\\n" "\n" text "${text}")
  string(REPLACE "\\t" "\t" text "${text}")
  string(REPLACE "${korven_po_backslash}" "\\" text "${text}")
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# Reads the PO file into po_count and, for i = 1..po_count, po_<i>_german,
# po_<i>_english (as written between the quotes), po_<i>_width (0 without a
# width comment), po_<i>_line (of the msgid) and po_<i>_launcher. Stops with
# the place and the msgid of an entry without an English text (empty or
# fuzzy) and of one whose msgid comes twice.
function(korven_read_po file name)
  file(READ "${file}" content)
  korven_po_protect("${content}" content)
  string(REPLACE "\r" "" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  list(APPEND lines "")  # the last entry ends like any other

  set(count 0)
  set(number 0)
  set(keyword "")
  set(has_id FALSE)
  set(free FALSE)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^[ \t]*$")
      if(has_id AND NOT obsolete AND NOT german STREQUAL "")
        korven_po_restore("${german}" shown)
        if(english STREQUAL "" OR fuzzy)
          message(FATAL_ERROR "${name}:${id_line}: no English text for \"${shown}\"")
        endif()
        string(MD5 key "${german}")
        if(DEFINED seen_${key})
          message(FATAL_ERROR "${name}:${id_line}: \"${shown}\" has an entry already in line ${seen_${key}}")
        endif()
        set(seen_${key} ${id_line})
        if(free AND NOT width EQUAL 0)
          message(FATAL_ERROR "${name}:${id_line}: \"${shown}\" keeps its own length and has a width")
        endif()
        math(EXPR count "${count} + 1")
        set(po_${count}_german "${german}" PARENT_SCOPE)
        set(po_${count}_english "${english}" PARENT_SCOPE)
        set(po_${count}_width ${width} PARENT_SCOPE)
        set(po_${count}_line ${id_line} PARENT_SCOPE)
        set(po_${count}_launcher ${launcher} PARENT_SCOPE)
        set(po_${count}_free ${free} PARENT_SCOPE)
      endif()
      set(has_id FALSE)
      set(keyword "")
      set(german "")
      set(english "")
      set(width 0)
      set(fuzzy FALSE)
      set(obsolete FALSE)
      set(launcher FALSE)
      set(free FALSE)
    elseif(line MATCHES "^#~")
      set(obsolete TRUE)
    elseif(line MATCHES "^#\\.[ \t]*width:[ \t]*([0-9]+)")
      set(width ${CMAKE_MATCH_1})
    elseif(line MATCHES "^#\\.[ \t]*length:[ \t]*free[ \t]*$")
      set(free TRUE)
    elseif(line MATCHES "^#:")
      if(line MATCHES "[ \t]tools/korven\\.in(:|[ \t]|$)")
        set(launcher TRUE)
      endif()
    elseif(line MATCHES "^#,")
      if(line MATCHES "[ ,]fuzzy(,|[ \t]|$)")
        set(fuzzy TRUE)
      endif()
    elseif(line MATCHES "^#")
      # a translator's comment, a comment for translators or a former msgid
    elseif(line MATCHES "^msgid \"(.*)\"[ \t]*$")
      set(keyword german)
      set(german "${CMAKE_MATCH_1}")
      set(has_id TRUE)
      set(id_line ${number})
    elseif(line MATCHES "^msgstr \"(.*)\"[ \t]*$")
      set(keyword english)
      set(english "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^\"(.*)\"[ \t]*$" AND NOT keyword STREQUAL "")
      string(APPEND ${keyword} "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^(msgctxt|msgid_plural|msgstr\\${korven_po_open})")
      message(FATAL_ERROR "${name}:${number}: ${CMAKE_MATCH_1} is not used by this game's catalogue")
    else()
      korven_po_restore("${line}" shown)
      message(FATAL_ERROR "${name}:${number}: cannot read \"${shown}\"")
    endif()
  endforeach()
  set(po_count ${count} PARENT_SCOPE)
endfunction()

# The launcher's English texts as the branches of a shell case over the
# German ones, each quoted for the shell. Every text the launcher script
# shows with say '...' must have its entry.
function(korven_launcher_english file script variable)
  korven_read_po("${file}" "${file}")
  set(branches "")
  set(germans "")
  foreach(i RANGE 1 ${po_count})
    if(po_${i}_launcher)
      korven_po_unescape("${po_${i}_german}" german)
      korven_po_unescape("${po_${i}_english}" english)
      list(APPEND germans "${i}")
      set(german_${i} "${german}")
      string(REPLACE "'" "'\\''" german "${german}")
      string(REPLACE "'" "'\\''" english "${english}")
      string(APPEND branches "    '${german}') printf '%s' '${english}' ;;\n")
    endif()
  endforeach()
  file(READ "${script}" content)
  korven_po_protect("${content}" content)
  string(REGEX MATCHALL "say '[^']*'" shown "${content}")
  foreach(call IN LISTS shown)
    string(REGEX REPLACE "^say '(.*)'$" "\\1" text "${call}")
    korven_po_restore("${text}" text)
    set(found FALSE)
    foreach(i IN LISTS germans)
      if(german_${i} STREQUAL text)
        set(found TRUE)
      endif()
    endforeach()
    if(NOT found)
      message(FATAL_ERROR "${file}: no English text for \"${text}\" of ${script}")
    endif()
  endforeach()
  set(${variable} "${branches}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  foreach(required PO_FILE PO_NAME HEADER CHECKS)
    if(NOT DEFINED ${required})
      message(FATAL_ERROR "catalogue.cmake: -D${required}=... is missing")
    endif()
  endforeach()
  korven_read_po("${PO_FILE}" "${PO_NAME}")

  set(header "// The English texts of the screens, made from ${PO_NAME} when the game\n")
  string(APPEND header "// is built (po/catalogue.cmake). Edit ${PO_NAME}, not this file.\n")
  string(APPEND header "#pragma once\n\nnamespace korven::catalogue {\n\ninline constexpr Entry entries[] = {\n")
  set(checks "// Compiling this checks every screen text of ${PO_NAME}; made with the\n")
  string(APPEND checks "// catalogue by po/catalogue.cmake.\n#include \"common/text.h\"\n\nnamespace korven::catalogue {\n")
  set(index 0)
  foreach(i RANGE 1 ${po_count})
    if(po_${i}_launcher)
      continue()
    endif()
    korven_po_restore("${po_${i}_german}" german)
    korven_po_restore("${po_${i}_english}" english)
    set(place "${PO_NAME}:${po_${i}_line}")
    if(po_${i}_free)
      string(APPEND header "    {\"${german}\", \"${english}\", 0, ${po_${i}_line}, true},\n")
    else()
      string(APPEND header "    {\"${german}\", \"${english}\", ${po_${i}_width}, ${po_${i}_line}},\n")
    endif()
    string(APPEND checks "\n// ${place}\n")
    string(APPEND checks "static_assert(fits<${index}>(), \"${place}: the English text is longer than \\\"${german}\\\"\");\n")
    string(APPEND checks "static_assert(holdsItsWidth<${index}>(), \"${place}: \\\"${german}\\\" is not as wide as its width comment\");\n")
    string(APPEND checks "static_assert(keysMatch<${index}>(), \"${place}: the English text names other keys than \\\"${german}\\\"\");\n")
    string(APPEND checks "[[maybe_unused]] constexpr const Text& text${index} = entryText<${index}>;\n")
    math(EXPR index "${index} + 1")
  endforeach()
  if(index EQUAL 0)
    message(FATAL_ERROR "${PO_NAME}: no screen text")
  endif()
  string(APPEND header "};\n\n}  // namespace korven::catalogue\n")
  string(APPEND checks "\n}  // namespace korven::catalogue\n")

  # Written only when changed, so that an unchanged catalogue rebuilds nothing.
  foreach(pair "HEADER;header" "CHECKS;checks")
    list(GET pair 0 file)
    list(GET pair 1 text)
    set(old "")
    if(EXISTS "${${file}}")
      file(READ "${${file}}" old)
    endif()
    if(NOT old STREQUAL "${${text}}")
      file(WRITE "${${file}}" "${${text}}")
    endif()
  endforeach()
endif()
