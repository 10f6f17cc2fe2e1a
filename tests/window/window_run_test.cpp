// The game in a real window (under Xvfb in CI), drawn with the software renderer: the main menu and
// a pick of the first level are on screen, and the word buttons stand out from the background.
#include "app/application.h"
#include "app/script_runner.h"
#include "engine/data_directory.h"
#include "app/window_session.h"
#include "engine/host.h"
#include "engine/math.h"
#include "engine/prefs_store.h"
#include "engine/sdl/canvas_mapping.h"
#include "tests/support/temp_directory.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Picture = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A PNG as 32-bit RGBA pixels, or null.
Picture LoadPicture(const std::filesystem::path& file) {
  Picture loaded(IMG_Load(file.c_str()));
  if (loaded == nullptr) return nullptr;
  return Picture(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

struct Rgb {
  double r = 0, g = 0, b = 0;
};

Rgb PixelAt(const SDL_Surface& picture, int x, int y) {
  const auto* row = static_cast<const std::uint8_t*>(picture.pixels) + y * picture.pitch;
  const std::uint8_t* p = row + x * 4;
  return {static_cast<double>(p[0]), static_cast<double>(p[1]), static_cast<double>(p[2])};
}

// The mean colour of a window-pixel rectangle, cut to the picture.
Rgb MeanColour(const SDL_Surface& picture, SDL_Rect area) {
  Rgb sum;
  int count = 0;
  for (int y = std::max(area.y, 0); y < std::min(area.y + area.h, picture.h); ++y) {
    for (int x = std::max(area.x, 0); x < std::min(area.x + area.w, picture.w); ++x) {
      const Rgb p = PixelAt(picture, x, y);
      sum.r += p.r;
      sum.g += p.g;
      sum.b += p.b;
      ++count;
    }
  }
  if (count == 0) return sum;
  return {sum.r / count, sum.g / count, sum.b / count};
}

double Distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// The share of pixels that are not the picture's most common colour.
double ShareOffTheCommonColour(const SDL_Surface& picture) {
  std::map<std::uint32_t, int> counts;
  for (int y = 0; y < picture.h; ++y) {
    const auto* row = static_cast<const std::uint32_t*>(static_cast<const void*>(static_cast<const std::uint8_t*>(picture.pixels) + y * picture.pitch));
    for (int x = 0; x < picture.w; ++x) ++counts[row[x]];
  }
  int most = 0;
  for (const auto& [colour, count] : counts) most = std::max(most, count);
  const double all = static_cast<double>(picture.w) * picture.h;
  return (all - most) / all;
}

// The file's text; empty when it cannot be read.
std::string ReadText(const std::filesystem::path& file) { return Engine::ReadFile(file).value_or(""); }

// The world rectangles of the active nodes whose path ends with the suffix.
std::vector<Engine::Rect> RectsOf(const nlohmann::json& dump, const std::string& suffix) {
  std::vector<Engine::Rect> found;
  std::vector<const nlohmann::json*> pending;
  for (const auto& node : dump.at("nodes")) pending.push_back(&node);
  while (!pending.empty()) {
    const nlohmann::json& node = *pending.back();
    pending.pop_back();
    if (!node.value("active", false)) continue;
    const std::string path = node.value("path", "");
    if (node.contains("rect") && path.size() >= suffix.size() &&
        path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0) {
      const auto& r = node["rect"];
      found.push_back({r.value("x", 0.0f), r.value("y", 0.0f), r.value("width", 0.0f), r.value("height", 0.0f)});
    }
    if (node.contains("children")) {
      for (const auto& child : node["children"]) pending.push_back(&child);
    }
  }
  return found;
}

// A run in the window, drawn by the software renderer, offline, with a fixed seed and clock.
App::Options InWindow(const std::filesystem::path& dataDir) {
  App::Options options;
  options.headless = false;
  options.software = true;
  options.offline = true;
  options.seed = 5;
  options.dataDir = dataDir;
  options.now = Engine::DateTime::Make(2026, 3, 2, 9, 0, 0);
  return options;
}

TEST(WindowRunTest, TheMenuAndAPickAreDrawnAndTheWordButtonsStandOutFromTheBackground) {
  TestSupport::TempDirectory dir("window");
  App::Application app(InWindow(dir.Path() / "data"));
  std::string error;
  ASSERT_TRUE(app.Start(error)) << error;

  const auto menu = dir.Path() / "menu.png";
  const auto pick = dir.Path() / "pick.png";
  const auto tree = dir.Path() / "tree.json";
  std::istringstream script("until Main 10000\nrun 500\nscreenshot " + menu.string() +
                            "\ntap MainMenu/MenuCanvas/HomePage/MainModeButton\nrun 3000\ntap TutorialManager/BlackScreen\nrun 1500\n"
                            "tap TutorialManager/BlackScreen\nrun 1500\ndump " + tree.string() +
                            "\ntap-text Dog\nrun 800\nscreenshot " + pick.string() + "\n");
  App::ScriptRunner runner;
  app.RegisterCommands(runner);
  const App::ScriptRunner::Result result = runner.Run(script);
  ASSERT_TRUE(result.ok) << result.message;

  for (const auto& file : {menu, pick}) {
    SCOPED_TRACE(file.filename().string());
    const Picture picture = LoadPicture(file);
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    EXPECT_EQ(picture->w, 540);
    EXPECT_EQ(picture->h, 960);
    EXPECT_GT(ShareOffTheCommonColour(*picture), 0.02) << "the frame is blank";
  }

  const Picture picture = LoadPicture(pick);
  ASSERT_NE(picture, nullptr);
  const nlohmann::json dump = nlohmann::json::parse(ReadText(tree), nullptr, false);
  ASSERT_TRUE(dump.is_object());
  const std::vector<Engine::Rect> buttons = RectsOf(dump, "/WordButtons/Word0/WordButton");
  std::vector<Engine::Rect> all = RectsOf(dump, "/WordButton");
  ASSERT_EQ(buttons.size(), 1u);
  ASSERT_GE(all.size(), 4u);
  const Engine::Sdl::CanvasMapping mapping(picture->w, picture->h);
  // The margin left of the buttons shows only the screen's background.
  const float left = buttons.front().x;
  for (const Engine::Rect& button : all) {
    SCOPED_TRACE(std::to_string(button.x) + "," + std::to_string(button.y));
    const Engine::Rect inner{button.x + button.width * 0.2f, button.y + button.height * 0.2f, button.width * 0.6f,
                             button.height * 0.6f};
    const Engine::Rect margin{left * 0.15f, button.y, left * 0.6f, button.height};
    const Rgb inside = MeanColour(*picture, mapping.CanvasRectToWindow(inner));
    const Rgb outside = MeanColour(*picture, mapping.CanvasRectToWindow(margin));
    EXPECT_GT(Distance(inside, outside), 60.0) << "the button looks like the background";
  }
  app.Shutdown();
}

TEST(WindowRunTest, ClosingTheWindowEndsThePlayersLoopAndSavesWhatWasNotYetSaved) {
  TestSupport::TempDirectory dir("window-close");
  App::Application app(InWindow(dir.Path()));
  std::string error;
  ASSERT_TRUE(app.Start(error)) << error;
  ASSERT_NE(app.Window(), nullptr);
  ASSERT_TRUE(app.GetHost().RunUntil([] { return Engine::PrefsStore::Current() != nullptr; }, 1.0));
  Engine::PrefsStore::Current()->SetString("closeProbe", "kept");

  SDL_Event close{};
  close.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&close), 1) << SDL_GetError();
  // Without a frame limit the loop runs until the game quits: the close must end it.
  app.Window()->Play(app.GetHost(), 0);
  EXPECT_TRUE(app.GetHost().QuitRequested());
  app.Shutdown();

  auto reopened = Engine::PrefsStore::Open(dir.Path() / "prefs.sqlite");
  EXPECT_EQ(reopened->GetString("closeProbe"), "kept");
}

}  // namespace
