# Project-wide compile flags, applied through the tallyquest_options interface target.
add_library(tallyquest_options INTERFACE)
target_compile_options(tallyquest_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wsuggest-override)
# g++ 12 reports false -Wrestrict overlaps inside std::string assignments at -O3 (fixed in 13).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(tallyquest_options INTERFACE -Wno-restrict)
endif()
if(TALLYQUEST_WERROR)
  target_compile_options(tallyquest_options INTERFACE -Werror)
endif()
if(SANITIZE)
  target_compile_options(tallyquest_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(tallyquest_options INTERFACE -fsanitize=address,undefined)
endif()
# Everything includes from the repository root: "engine/task.h", "game/data/wallet.h".
target_include_directories(tallyquest_options INTERFACE ${PROJECT_SOURCE_DIR})
