# Joins the map page's script from its parts, inside one function so that
# they share its names and leave none on the page:
# cmake -DOUTPUT=FILE -DPARTS="a.js;b.js;..." -P join_script.cmake
# The joined file is what the page carries and what ESLint checks.
set(text "(function () {\n")
foreach(part IN LISTS PARTS)
  file(READ "${part}" piece)
  string(APPEND text "${piece}")
  if(NOT piece MATCHES "\n$")
    string(APPEND text "\n")
  endif()
endforeach()
string(APPEND text "})();\n")
file(WRITE "${OUTPUT}.new" "${text}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
