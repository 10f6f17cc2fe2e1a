# Generates a mode into a fresh tree, checks the tree's folder order, builds the skeleton and its
# test with the small project beside this script, and runs the test.
#   GENERATOR    the new_mode executable
#   SOURCE_DIR   the Tallyquest tree
#   BUILT        the export file of the libraries
#   WORK         a folder of the test's own (emptied first)
#   CXX, LAUNCHER, BUILD_TYPE, MAKE_GENERATOR  how the libraries were built
set(MODE_NAME GenQuiz)

function(run_step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc})")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/tree)
run_step("generating the mode" ${GENERATOR} ${MODE_NAME} ${WORK}/tree)

include(${SOURCE_DIR}/cmake/GameFolderCheck.cmake)
tallyquest_check_game_folders(${WORK}/tree/game)

set(launcher "")
if(LAUNCHER)
  set(launcher -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
endif()
run_step("configuring the generated mode's project"
  ${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/generated_mode -B ${WORK}/build -G ${MAKE_GENERATOR}
  -DCMAKE_BUILD_TYPE=${BUILD_TYPE} -DCMAKE_CXX_COMPILER=${CXX} ${launcher}
  -DTALLYQUEST_SOURCE_DIR=${SOURCE_DIR} -DBUILT_LIBRARIES=${BUILT} -DGENERATED_ROOT=${WORK}/tree)
run_step("building the generated mode" ${CMAKE_COMMAND} --build ${WORK}/build -j 4)
run_step("the generated mode's test" ${WORK}/build/generated_mode_test)
file(REMOVE_RECURSE ${WORK})
