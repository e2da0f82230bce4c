# Runs ESLint from build-node/ on the project's JavaScript, as the test
# ScriptLint does: cmake -DNODE_MODULES=DIR -DSOURCE_DIR=DIR
# [-DPAGE_SCRIPT=FILE] -P run_eslint.cmake FILE ... (the files after the
# script, relative to SOURCE_DIR). PAGE_SCRIPT: the map page's script as
# the build joined it from mappage/script/, checked as mappage/map_page.js
# (its parts share one function's names, so none is checked alone). Without
# ESLint installed it fails saying how to install it.
set(eslint ${NODE_MODULES}/eslint/bin/eslint.js)
if(NOT EXISTS ${eslint})
  message(FATAL_ERROR
    "ESLint is not installed in ${NODE_MODULES}: run scripts/install-deps test")
endif()
set(files)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(CMAKE_ARGV${i} MATCHES "\\.js$" AND NOT CMAKE_ARGV${i} MATCHES "^-")
    list(APPEND files ${CMAKE_ARGV${i}})
  endif()
endforeach()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=${NODE_MODULES}
    node ${eslint} --max-warnings 0 ${files}
  WORKING_DIRECTORY ${SOURCE_DIR}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ESLint found the problems above")
endif()
if(PAGE_SCRIPT)
  # A problem's line is the joined script's: each part begins with its
  # heading comment, which names it.
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=${NODE_MODULES}
      node ${eslint} --max-warnings 0 --stdin
      --stdin-filename mappage/map_page.js
    INPUT_FILE ${PAGE_SCRIPT}
    WORKING_DIRECTORY ${SOURCE_DIR}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "ESLint found the problems above in the page's "
      "script (${PAGE_SCRIPT}, joined from mappage/script/)")
  endif()
endif()
