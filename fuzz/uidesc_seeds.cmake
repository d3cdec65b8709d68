# Writes the GUI description fuzzer's seed corpus into OUT: every .uidesc file of SOURCES as it is,
# every raw string literal of the C++ files of SOURCES that holds a piece of a description,
# completed to a whole description the way the tests complete theirs, and a few descriptions made
# here that test the editor's limits: templates fanning out past the most views a window may hold,
# a window of many views, fonts too large to draw and numbers beyond the float range.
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

# Templates F0 ... F<levels - 1>, each building the next one `width` times: as containers naming
# it, or as pages of a switch container; F<levels> is a plain view.
function(fan_out_templates levels width pages result)
  set(text "")
  math(EXPR last "${levels} - 1")
  foreach(level RANGE ${last})
    math(EXPR next "${level} + 1")
    set(inner "")
    if(pages)
      set(names "F${next}")
      foreach(i RANGE 2 ${width})
        string(APPEND names ",F${next}")
      endforeach()
      set(inner "<view class=\"UIViewSwitchContainer\" origin=\"0, 0\" size=\"4, 4\" template-names=\"${names}\"/>")
    else()
      foreach(i RANGE 1 ${width})
        string(APPEND inner "<view class=\"CViewContainer\" origin=\"0, 0\" size=\"4, 4\" template=\"F${next}\"/>")
      endforeach()
    endif()
    string(APPEND text "<template name=\"F${level}\" class=\"CViewContainer\" size=\"4, 4\">${inner}</template>\n")
  endforeach()
  string(APPEND text "<template name=\"F${levels}\" class=\"CViewContainer\" size=\"4, 4\">${plain_view}</template>\n")
  set(${result} "${text}" PARENT_SCOPE)
endfunction()

# The seeds of the editor's limits.
function(write_limit_seeds)
  set(editor_fan "<template name=\"Editor\" size=\"400, 300\"><view class=\"CViewContainer\" origin=\"0, 0\" size=\"4, 4\" template=\"F0\"/></template>\n")
  # 4^9 plain views with their containers, or pages nested in pages: far more than a window may
  # hold, so the open fails. 4^5 pages: a window that opens.
  fan_out_templates(9 4 FALSE templates)
  write_seed("${head}${editor_fan}${templates}${tail}")
  fan_out_templates(9 4 TRUE templates)
  write_seed("${head}${editor_fan}${templates}${tail}")
  fan_out_templates(5 4 TRUE templates)
  write_seed("${head}${editor_fan}${templates}${tail}")

  # About 1,200 labels: 200 in the window and ten containers of a template of 100.
  set(labels "")
  foreach(i RANGE 1 200)
    math(EXPR x "(${i} % 20) * 20")
    math(EXPR y "(${i} / 20) * 12")
    string(APPEND labels "<view class=\"CTextLabel\" origin=\"${x}, ${y}\" size=\"18, 10\" title=\"L${i}\" font=\"small\" control-tag=\"Wet\"/>\n")
  endforeach()
  set(rows "")
  foreach(i RANGE 1 10)
    string(APPEND rows "<view class=\"CViewContainer\" origin=\"0, 150\" size=\"400, 150\" template=\"Row\"/>\n")
  endforeach()
  set(row "")
  foreach(i RANGE 1 100)
    math(EXPR x "(${i} % 20) * 20")
    math(EXPR y "(${i} / 20) * 12")
    string(APPEND row "<view class=\"CTextLabel\" origin=\"${x}, ${y}\" size=\"18, 10\" title=\"R${i}\"/>\n")
  endforeach()
  write_seed("${head}<fonts><font name=\"small\" font-name=\"Arial\" size=\"8\"/></fonts>
<control-tags><control-tag name=\"Wet\" tag=\"2\"/></control-tags>
<template name=\"Editor\" size=\"400, 300\">\n${labels}${rows}</template>
<template name=\"Row\">\n${row}</template>${tail}")

  # Fonts of sizes no text can be drawn at, on every kind of view that takes a font.
  set(font_views "")
  foreach(font huge huger beyond)
    foreach(class CTextLabel CTextEdit COptionMenu CSegmentButton CXYPad)
      string(APPEND font_views "<view class=\"${class}\" origin=\"10, 10\" size=\"200, 40\" font=\"${font}\" title=\"Text\" segment-names=\"A,B\" max-value=\"1\"/>\n")
    endforeach()
  endforeach()
  write_seed("${head}<fonts><font name=\"huge\" font-name=\"Arial\" size=\"65536\"/>
<font name=\"huger\" font-name=\"Arial\" size=\"1e30\" bold=\"true\"/>
<font name=\"beyond\" font-name=\"Arial\" size=\"1e300\"/></fonts>
<template name=\"Editor\" size=\"400, 300\">\n${font_views}</template>${tail}")

  # Coordinates and widths beyond the float range, on the views that read them.
  set(number_views "")
  foreach(class CTextLabel CTextEdit COptionMenu CSegmentButton CXYPad CAnimKnob CVerticalSwitch CVuMeter)
    string(APPEND number_views "<view class=\"${class}\" origin=\"10, 10\" size=\"100, 40\" frame-width=\"1e300\" round-rect-radius=\"-1e300\" round-radius=\"1e39\" height-of-one-image=\"1e300\" handle-line-width=\"1e300\" value-inset=\"1e300\" corona-inset=\"-1e39\" text-inset=\"99999999999, 1e300\" background-offset=\"1e300, 1e300\" bitmap=\"knob\" sub-pixmaps=\"2\" title=\"T\"/>\n")
  endforeach()
  write_seed("${head}<bitmaps><bitmap name=\"knob\" path=\"knob.png\" nineparttiled-offsets=\"1e300, 1e39, 1e300, 1e300\"/></bitmaps>
<template name=\"Editor\" size=\"400, 300\">\n${number_views}<view class=\"CView\" origin=\"99999999999, 1e300\" size=\"1e300, 99999999999\"/>\n</template>${tail}")
endfunction()

string(REPLACE "|" ";" SOURCES "${SOURCES}")
file(MAKE_DIRECTORY "${OUT}")
write_limit_seeds()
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
