// new_mode NAME [TARGET_ROOT]: writes a new game mode's skeleton from the templates under the
// assets root ($TALLYQUEST_ASSETS_DIR, else the repository's assets/) into the source tree
// TARGET_ROOT (the repository by default), then prints what is left to add by hand.

#include "engine/resource_store.h"
#include "tools/mode_generator.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s NAME [TARGET_ROOT]\n", argv[0]);
    return 2;
  }
  const std::string name = argv[1];
  const std::filesystem::path root = argc == 3 ? std::filesystem::path(argv[2]) : std::filesystem::path(TALLYQUEST_SOURCE_DIR);
  Engine::ResourceStore store(Engine::ResourceStore::DefaultRoot());
  Engine::ResourceStore::SetCurrent(&store);

  Fenra::Editor::ModeGenerator::Result result;
  std::string error;
  const bool made = Fenra::Editor::ModeGenerator::Generate(name, root, result, error);
  Engine::ResourceStore::SetCurrent(nullptr);
  if (!made) {
    std::fprintf(stderr, "new_mode: %s\n", error.c_str());
    return 1;
  }
  for (const std::filesystem::path& file : result.files) std::printf("wrote %s\n", file.string().c_str());
  std::printf("\nAdd to game/scenes/scenes.cpp (the include, and the call in BuildMainScene after the other modes):\n%s",
              result.sceneLines.c_str());
  std::printf("\nThe mode enumeration in game/data/enums.h, with the new mode:\n%s\n", result.enumLines.c_str());
  std::printf("\nList the level content in assets/levels/groups.json to play it.\n");
  return 0;
}
