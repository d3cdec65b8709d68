# Writes the GUI description fuzzer's seed corpus into OUT: every .uidesc file of SOURCES as it is,
# and every raw string literal of the C++ files of SOURCES that holds a piece of a description,
# completed to a whole description the way the tests complete theirs.
#   cmake -DOUT=<folder> -DSOURCES=<file|file|...> -P uidesc_seeds.cmake

cmake_minimum_required(VERSION 3.25)

set(head "<vstgui-ui-description version=\"1\">\n")
set(tail "\n</vstgui-ui-description>\n")
set(plain_view "<view class=\"CView\" origin=\"10, 10\" size=\"20, 20\"/>")

function(write_seed text)
  string(SHA1 hash "${text}")
  file(WRITE "${OUT}/${hash}.uidesc" "${text}")
endfunction()

# A piece of a test's description made whole: whole documents as they are, templates into a
# document, sections before a small "Editor", views into "Editor", attributes onto "Editor".
function(write_piece piece)
  if(piece MATCHES "<vstgui-ui-description")
    write_seed("${piece}")
  elseif(piece MATCHES "<template")
    write_seed("${head}${piece}${tail}")
  elseif(piece MATCHES "<view")
    write_seed("${head}<template name=\"Editor\" size=\"400, 300\">\n${piece}\n</template>${tail}")
  elseif(piece MATCHES "^[ \n]*<")
    write_seed("${head}${piece}\n<template name=\"Editor\" size=\"400, 300\">${plain_view}</template>${tail}")
  elseif(piece MATCHES "^[a-z-]+=\"")
    if(NOT piece MATCHES "(^| )size=")
      set(piece "size=\"400, 300\" ${piece}")
    endif()
    write_seed("${head}<template name=\"Editor\" ${piece}>${plain_view}</template>${tail}")
  endif()
endfunction()

string(REPLACE "|" ";" SOURCES "${SOURCES}")
file(MAKE_DIRECTORY "${OUT}")
foreach(source IN LISTS SOURCES)
  file(READ "${source}" text)
  if(source MATCHES "\\.uidesc$")
    write_seed("${text}")
    continue()
  endif()
  # Raw string literals R"( ... )".
  while(TRUE)
    string(FIND "${text}" "R\"(" start)
    if(start EQUAL -1)
      break()
    endif()
    math(EXPR start "${start} + 3")
    string(SUBSTRING "${text}" ${start} -1 text)
    string(FIND "${text}" ")\"" end)
    if(end EQUAL -1)
      break()
    endif()
    string(SUBSTRING "${text}" 0 ${end} piece)
    write_piece("${piece}")
    math(EXPR end "${end} + 2")
    string(SUBSTRING "${text}" ${end} -1 text)
  endwhile()
endforeach()
