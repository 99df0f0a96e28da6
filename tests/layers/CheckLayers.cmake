# Fails when a file includes a header from a layer above its own. The window
# folders of src/gui build on one another in this order; folders of one rank
# never include each other, so a fix to one window never needs another's.
# The core includes no window header at all.
#
#   cmake -DSOURCE_DIR=<repository> -P CheckLayers.cmake
set(ranks
  base 0
  controls 1 grid 1
  templates 2
  records 3 reporting 3 session 3
  bills 4
  documents 5 frontdesk 5 maintenance 5 masterdata 5 members 5 reports 5
  shell 6)

set(rank_of_folders "")
list(LENGTH ranks count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET ranks ${i} folder)
  list(GET ranks ${j} rank)
  set(rank_${folder} ${rank})
endforeach()

set(faults "")
file(GLOB_RECURSE gui_files "${SOURCE_DIR}/src/gui/*.h" "${SOURCE_DIR}/src/gui/*.cpp")
foreach(path IN LISTS gui_files)
  file(RELATIVE_PATH relative "${SOURCE_DIR}/src/gui" "${path}")
  string(REGEX REPLACE "/.*" "" own "${relative}")
  if(NOT DEFINED rank_${own})
    list(APPEND faults "src/gui/${relative}: folder ${own} has no place in the layers")
    continue()
  endif()
  file(STRINGS "${path}" lines REGEX "^#include \"gui/")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^#include \"gui/([^/]+)/.*" "\\1" used "${line}")
    if(used STREQUAL own)
      continue()
    endif()
    if(NOT DEFINED rank_${used} OR NOT rank_${used} LESS rank_${own})
      list(APPEND faults "src/gui/${relative}: ${line} (${own} may not use ${used})")
    endif()
  endforeach()
endforeach()

file(GLOB_RECURSE core_files "${SOURCE_DIR}/src/core/*.h" "${SOURCE_DIR}/src/core/*.cpp")
foreach(path IN LISTS core_files)
  file(STRINGS "${path}" lines REGEX "^#include [\"<](gui/|QtWidgets|QWidget|QDialog)")
  foreach(line IN LISTS lines)
    file(RELATIVE_PATH relative "${SOURCE_DIR}" "${path}")
    list(APPEND faults "${relative}: ${line} (the core includes no window)")
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "Includes against the layers:\n${text}")
endif()
message(STATUS "Every include points down the layers.")
