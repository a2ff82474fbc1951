# Writes the package's machine-readable copyright file from copyright.in: the project's licence
# (LICENSE) and the notices of WordNet and SCOWL as their Debian packages state them.
#   cmake -DTEMPLATE=... -DLICENSE=... -DWORDNET=... -DSCOWL=... -DMAINTAINER=... -DOUTPUT=...
#         -P copyright.cmake
foreach(input TEMPLATE LICENSE WORDNET SCOWL)
  if(NOT EXISTS "${${input}}")
    message(FATAL_ERROR "copyright: ${${input}} is missing (the ${input} text)")
  endif()
endforeach()

# Lines of text as the body of a licence paragraph: each indented by one blank, an empty line
# as " .".
function(as_paragraph_body text out)
  string(REPLACE "\t" "        " text "${text}")
  string(REGEX REPLACE "\n+$" "" text "${text}")
  # Semicolons and brackets would cut or join the list of lines: they stand in for themselves
  # as placeholders until the body is whole.
  string(REPLACE ";" "@SEMICOLON@" text "${text}")
  string(REPLACE "[" "@OPEN@" text "${text}")
  string(REPLACE "]" "@CLOSE@" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(body "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE " +$" "" line "${line}")
    if(line STREQUAL "")
      string(APPEND body " .\n")
    else()
      string(APPEND body " ${line}\n")
    endif()
  endforeach()
  string(REGEX REPLACE "\n$" "" body "${body}")
  string(REPLACE "@SEMICOLON@" ";" body "${body}")
  string(REPLACE "@OPEN@" "[" body "${body}")
  string(REPLACE "@CLOSE@" "]" body "${body}")
  set(${out} "${body}" PARENT_SCOPE)
endfunction()

# The project's licence from its permission notice on (the title and copyright line are the
# paragraph's own fields).
file(READ "${LICENSE}" license)
string(FIND "${license}" "Permission is hereby granted" start)
if(start LESS 0)
  message(FATAL_ERROR "copyright: ${LICENSE} holds no permission notice")
endif()
string(SUBSTRING "${license}" ${start} -1 license)
as_paragraph_body("${license}" EXPAT_TEXT)

# WordNet: the body of the "License: WordNet3.0" paragraph of its machine-readable file.
file(STRINGS "${WORDNET}" wordnet_lines)
set(WORDNET_TEXT "")
set(inside OFF)
foreach(line IN LISTS wordnet_lines)
  if(inside)
    if(line MATCHES "^ ")
      string(APPEND WORDNET_TEXT "${line}\n")
    else()
      break()
    endif()
  elseif(line MATCHES "^License: WordNet")
    set(inside ON)
  endif()
endforeach()
if(WORDNET_TEXT STREQUAL "")
  message(FATAL_ERROR "copyright: no WordNet licence in ${WORDNET}")
endif()
string(REGEX REPLACE "\n$" "" WORDNET_TEXT "${WORDNET_TEXT}")

# SCOWL: its whole copyright file, which gives the notices of every list it is made from.
file(READ "${SCOWL}" scowl)
if(NOT scowl MATCHES "Kevin Atkinson")
  message(FATAL_ERROR "copyright: ${SCOWL} is not the SCOWL notice")
endif()
as_paragraph_body("${scowl}" SCOWL_TEXT)

configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
