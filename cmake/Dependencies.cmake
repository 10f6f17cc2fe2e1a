# Libraries from Debian packages; scripts/setup.sh installs them.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
# The game-server client's answer reader.
find_package(simdjson REQUIRED)
find_package(ZLIB REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
# The window, drawing, text, images and sound of the desktop game.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_ttf SDL2_image SDL2_mixer)
# Promotion videos.
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libavutil)
if(TALLYQUEST_TESTS OR TALLYQUEST_BENCH)
  # The loopback game server of the tests and benchmarks. Debian ships it as a compiled library.
  pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
if(TALLYQUEST_TESTS)
  find_package(GTest REQUIRED)
endif()
if(TALLYQUEST_BENCH)
  find_package(benchmark REQUIRED)
endif()
