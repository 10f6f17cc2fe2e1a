# Layers include downward only: engine/ sees neither platform/ nor game/, platform/ does not see game/.
function(tallyquest_check_layer dir)
  file(GLOB_RECURSE files ${PROJECT_SOURCE_DIR}/${dir}/*.h ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  foreach(f ${files})
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"(${ARGN})/")
    if(lines)
      message(FATAL_ERROR "${f} includes a higher layer: ${lines}")
    endif()
  endforeach()
endfunction()
tallyquest_check_layer(engine "platform|game|app")
tallyquest_check_layer(platform "game|app")
tallyquest_check_layer(game "app|tools")
tallyquest_check_layer(tracking "app|tools")
# The development tools serve the developers: the running game never includes them.
tallyquest_check_layer(app "tools")
# game/ and tracking/ stand beside each other and never include one another.
include(${CMAKE_CURRENT_LIST_DIR}/TrackingLayerCheck.cmake)
tallyquest_check_tracking_layer(${PROJECT_SOURCE_DIR})
# Inside game/, folders include in their own order (GameFolderCheck.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/GameFolderCheck.cmake)
tallyquest_check_game_folders(${PROJECT_SOURCE_DIR}/game)
