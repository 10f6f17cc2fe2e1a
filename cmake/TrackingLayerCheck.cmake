# The install-tracking library is a layer beside game/: no file of game/ includes "tracking/" and
# no file of tracking/ includes "game/".
#
# Used by the build (include() and tallyquest_check_tracking_layer(<source root>)) and as a script
# (cmake -DSOURCE_ROOT=<dir> -P TrackingLayerCheck.cmake), so a test can run it on a tree of its own.

function(_tallyquest_includes_of root dir forbidden out)
  set(found "")
  file(GLOB_RECURSE files RELATIVE ${root} ${root}/${dir}/*.h ${root}/${dir}/*.cpp)
  foreach(f ${files})
    file(STRINGS ${root}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]${forbidden}/")
    foreach(line ${lines})
      string(STRIP "${line}" line)
      string(APPEND found "\n  ${f} includes ${forbidden}/: ${line}")
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(tallyquest_check_tracking_layer root)
  _tallyquest_includes_of(${root} game tracking gameProblems)
  _tallyquest_includes_of(${root} tracking game trackingProblems)
  if(gameProblems OR trackingProblems)
    message(FATAL_ERROR "game/ and tracking/ are layers apart:${gameProblems}${trackingProblems}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED SOURCE_ROOT)
  tallyquest_check_tracking_layer(${SOURCE_ROOT})
endif()
