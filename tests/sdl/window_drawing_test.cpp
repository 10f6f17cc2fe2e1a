/*
 * Draws small UI scenes into an engine window, captures the frame and compares its pixels with
 * what the scene should look like. The fixture's tests add nodes under a shared canvas, render,
 * and mostly read pixels at canvas points, which are turned into window pixels by the window's own
 * mapping. Some checks use raw window pixels instead, so that a wrong mapping cannot hide itself.
 * Others count loaded sprites, created text textures and logged messages. The last test opens
 * windows of its own to check closing, reopening and a failed open.
 */
#include "engine/sdl/window.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/text_metrics.h"
#include "tests/sdl/window_test_scene.h"
#include "tests/support/capture_log.h"
#include "tests/support/temp_directory.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using Engine::Color;
using Engine::Node;
using Engine::Rect;
using Engine::Vector2;
using Engine::UI::RectTransform;
using WindowTestScene::Near;
using WindowTestScene::PixelAt;
using WindowTestScene::PixelAtCanvas;
using WindowTestScene::Rgb;

class WindowDrawingTest : public WindowTestScene::WindowFixture {
 protected:
  Rgb At(const SDL_Surface& frame, Vector2 canvas) const { return PixelAtCanvas(window_, frame, canvas); }
};

TEST_F(WindowDrawingTest, ImagesDrawTheirColourAtTheMappedPlaceInsideTheBars) {
  AddImage(canvas_, "Red", {100, 200, 300, 400}, {1, 0, 0, 1});
  AddImage(canvas_, "Green", {300, 500, 300, 300}, {0, 1, 0, 1});  // on top of Red's upper right
  Node* faded = AddImage(canvas_, "Faded", {700, 1200, 200, 200}, {0, 0, 1, 1})->GetNode();
  // The alpha comes from the group and not from the image's colour, which stays fully opaque, so
  // the blend checked below shows that the group's alpha reaches the drawing.
  faded->AddComponent<Engine::UI::CanvasGroup>()->SetAlpha(0.5f);
  // Wider than the canvas: the bars stay clear.
  AddImage(canvas_, "Wide", {-400, 1700, 1880, 100}, {1, 1, 0, 1});

  const auto frame = RenderAndCapture();
  ASSERT_TRUE(frame);
  ASSERT_EQ(frame->w, kWidth);
  ASSERT_EQ(frame->h, kHeight);
  // One item for each of the four images.
  EXPECT_EQ(window_.LastItemCount(), 4u);

  const Rgb bg = Background();
  // Blue at alpha 0.5 over the background: each channel is half of the image plus half of what
  // lies behind, so red and green keep half of the background. Near takes up the rounding.
  const Rgb halfBlue{bg.r / 2, bg.g / 2, (255 + bg.b) / 2};
  struct Case {
    const char* what;
    Vector2 canvas;
    Rgb expected;
  };
  // The points sit close to the edges to catch a shift of a pixel or so. Red ends at canvas x 400,
  // window x 400 * 0.5 + 30 = 230; x 398 falls on 229, still red, and x 402 on 231, already
  // background.
  const std::vector<Case> cases = {
      {"inside red", {150, 250}, {255, 0, 0}},
      {"red's last column", {398, 300}, {255, 0, 0}},
      {"just right of red", {402, 300}, bg},
      {"just below red", {150, 197}, bg},
      {"green over red", {350, 550}, {0, 255, 0}},
      {"red under green's left edge", {290, 550}, {255, 0, 0}},
      {"blue at half alpha", {800, 1300}, halfBlue},
      {"empty canvas", {900, 100}, bg},
      {"wide bar inside the canvas", {5, 1750}, {255, 255, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Near(At(*frame, c.canvas), c.expected)) << c.what << ": " << testing::PrintToString(At(*frame, c.canvas));
  }
  // In window pixels (half size, 30 to the right, y down), Red spans x 80..230 and y 660..860.
  EXPECT_EQ(PixelAt(*frame, 85, 855), (Rgb{255, 0, 0}));
  // Row 300 is canvas y 1920 - 300 / 0.5 = 1320, far above Red, whose top is at 600.
  EXPECT_EQ(PixelAt(*frame, 85, 300), bg);
  EXPECT_EQ(PixelAt(*frame, 76, 855), bg);
  // The bars, 30 pixels on each side, top to bottom, even where the wide image reaches.
  for (int y : {0, 100, 480, 959}) {
    // The first and last column of each bar. Only row 100 crosses the wide image, which covers
    // rows 60 to 110 and would span the whole window if it were not cut at the canvas edge.
    for (int x : {0, 29, 570, 599}) EXPECT_EQ(PixelAt(*frame, x, y), Bar()) << x << ", " << y;
  }
  EXPECT_EQ(PixelAt(*frame, 30, 480), bg);
}

TEST_F(WindowDrawingTest, RotatedImageCoversARotatedArea) {
  Engine::UI::Image* image = AddImage(canvas_, "Bar", {0, 0, 800, 80}, {1, 1, 1, 1});
  RectTransform* rect = RectTransform::Of(image->GetNode());
  // The pivot in the middle makes the bar turn about its centre, which is placed at the canvas
  // centre (540, 960).
  rect->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {540, 960}, {800, 80});
  rect->SetLocalEulerAngles({0, 0, 45});

  const auto frame = RenderAndCapture();
  ASSERT_TRUE(frame);
  const Rgb white{255, 255, 255};
  // The shift along x and y that gives a point 250 units from the centre on a diagonal, well
  // inside the bar's half length of 400.
  const float d = 250 / std::sqrt(2.0f);
  // Along the turned bar (up and to the right) is white; along the unturned one is not.
  EXPECT_EQ(At(*frame, {540, 960}), white);
  EXPECT_EQ(At(*frame, {540 + d, 960 + d}), white);
  EXPECT_EQ(At(*frame, {540 - d, 960 - d}), white);
  // Still 250 units from the centre, but about 177 away from the turned bar's axis, more than its
  // half thickness of 40.
  EXPECT_EQ(At(*frame, {790, 960}), Background());
  EXPECT_EQ(At(*frame, {290, 960}), Background());
  // This point would be white if the bar were turned the wrong way, as happens when the flip of y
  // is not carried over to the angle.
  EXPECT_EQ(At(*frame, {540 - d, 960 + d}), Background());
}

TEST_F(WindowDrawingTest, MaskedChildDrawsOnlyInsideTheMask) {
  Node* window = AddBox(canvas_, "Window", {200, 200, 400, 400});
  window->AddComponent<Engine::UI::RectMask2D>();
  AddImage(window, "Content", {-100, -100, 600, 300}, {0, 0, 1, 1});  // world 100..700 by 100..400
  const auto frame = RenderAndCapture();
  ASSERT_TRUE(frame);
  const Rgb blue{0, 0, 255};
  EXPECT_EQ(At(*frame, {210, 210}), blue);
  EXPECT_EQ(At(*frame, {590, 390}), blue);
  // Each point lies inside Content but outside the mask: to its left, to its right and below it.
  // Without the mask all three would be blue.
  for (Vector2 outside : {Vector2{150, 300}, Vector2{650, 300}, Vector2{300, 150}}) {
    EXPECT_EQ(At(*frame, outside), Background()) << outside.x << ", " << outside.y;
  }
}

TEST_F(WindowDrawingTest, SpritesAreTexturedAndAMissingOneIsLoggedOnceAndDrawnInItsColour) {
  // A sprite of our own: left half red, right half blue.
  TestSupport::TempDirectory assets("window-sprites");
  std::filesystem::create_directories(assets / "sprites");
  {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_Rect left{0, 0, 4, 8};
    SDL_Rect right{4, 0, 4, 8};
    SDL_FillRect(surface, &left, SDL_MapRGBA(surface->format, 255, 0, 0, 255));
    SDL_FillRect(surface, &right, SDL_MapRGBA(surface->format, 0, 0, 255, 255));
    ASSERT_EQ(IMG_SavePNG(surface, (assets / "sprites" / "halves.png").c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
  }
  Engine::ResourceStore store(assets.Path());
  Engine::ResourceStore::SetCurrent(&store);
  // Starts before the first render, so that the message about the missing sprite is caught.
  TestSupport::CaptureLog log;

  struct Case {
    const char* sprite;
    Rect rect;
    Color color;
    Rgb left;
    Rgb right;
  };
  // The sprite's pixels are multiplied by the image's colour: red 255 * 0.5 = 127.5, expected as
  // 128 within the tolerance of Near, while blue * 1 stays 255. The missing sprite leaves a plain
  // rectangle in the image's own colour, the same on both halves.
  const std::vector<Case> cases = {
      {"halves", {100, 100, 400, 400}, {1, 1, 1, 1}, {255, 0, 0}, {0, 0, 255}},
      {"sprites/halves.png", {600, 100, 400, 400}, {1, 1, 1, 1}, {255, 0, 0}, {0, 0, 255}},
      // Tinted by its colour: green takes out the red and blue channels.
      {"halves", {100, 600, 400, 400}, {1, 0, 1, 1}, {255, 0, 0}, {0, 0, 255}},
      {"halves", {600, 600, 400, 400}, {0.5f, 1, 1, 1}, {128, 0, 0}, {0, 0, 255}},
      {"nowhere", {100, 1100, 400, 400}, {0, 1, 0, 1}, {0, 255, 0}, {0, 255, 0}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    AddImage(canvas_, "Image" + std::to_string(i), cases[i].rect, cases[i].color)->SetSprite(cases[i].sprite);
  }
  window_.Render(*host_);
  // The second frame asks for the same sprites again, so loading or logging once per frame would
  // show in the counts below.
  window_.Render(*host_);
  const auto frame = window_.CaptureFrame();
  ASSERT_TRUE(frame);
  for (const Case& c : cases) {
    // One fifth in from each side, 40 pixels from the edge and 60 from the seam between the
    // halves, so blending along either cannot change the result.
    const Vector2 left{c.rect.x + c.rect.width * 0.2f, c.rect.y + c.rect.height / 2};
    const Vector2 right{c.rect.x + c.rect.width * 0.8f, c.rect.y + c.rect.height / 2};
    EXPECT_TRUE(Near(At(*frame, left), c.left)) << c.sprite << " left " << testing::PrintToString(At(*frame, left));
    EXPECT_TRUE(Near(At(*frame, right), c.right)) << c.sprite << " right " << testing::PrintToString(At(*frame, right));
  }
  EXPECT_EQ(window_.Sprites()->LoadedCount(), 2u);  // "halves" and its path form, each loaded once
  int missing = 0;
  for (const auto& line : log.Lines()) missing += line.message.find("'nowhere'") != std::string::npos ? 1 : 0;
  EXPECT_EQ(missing, 1);
  // The local store ends with this test, so the fixture's store is made current again.
  Engine::ResourceStore::SetCurrent(&store_);
}

TEST_F(WindowDrawingTest, TextDrawsInsideItsRectangle) {
  Node* label = AddBox(canvas_, "Label", {100, 800, 880, 200});
  auto* text = label->AddComponent<Engine::UI::Text>("Hello words");
  text->SetFontSize(90);
  text->SetColor({1, 1, 1, 1});
  const auto frame = RenderAndCapture();
  ASSERT_TRUE(frame);
  const SDL_Rect inside = window_.Mapping().CanvasRectToWindow({100, 800, 880, 200});
  int inked = 0;
  int outside = 0;
  for (int y = 0; y < frame->h; ++y) {
    // Columns 30 to 569 are the canvas. The bars have a colour of their own and would be counted
    // as ink.
    for (int x = 30; x < 570; ++x) {
      const bool in = x >= inside.x && x < inside.x + inside.w && y >= inside.y && y < inside.y + inside.h;
      if (PixelAt(*frame, x, y) == Background()) continue;
      (in ? inked : outside) += 1;
    }
  }
  // A low bound on purpose: the exact number of inked pixels depends on the font and its
  // smoothing.
  EXPECT_GT(inked, 200);
  EXPECT_EQ(outside, 0);
  // The label is centred: ink on both halves of the rectangle.
  const int middle = inside.x + inside.w / 2;
  int leftInk = 0;
  int rightInk = 0;
  for (int y = inside.y; y < inside.y + inside.h; ++y) {
    for (int x = inside.x; x < inside.x + inside.w; ++x) {
      if (PixelAt(*frame, x, y) != Background()) (x < middle ? leftInk : rightInk) += 1;
    }
  }
  EXPECT_GT(leftInk, 50);
  EXPECT_GT(rightInk, 50);
}

TEST_F(WindowDrawingTest, AWordTooLongForItsRectangleIsSetSmallerToFit) {
  const Engine::Rect box{340, 800, 400, 130};
  // A single word has no space to wrap at, so the only way to keep it inside 400 units is to draw
  // it smaller than the 90 asked for below.
  auto* text = AddBox(canvas_, "Word", box)->AddComponent<Engine::UI::Text>("Watermelonberry");
  text->SetFontSize(90);
  text->SetColor({1, 1, 1, 1});
  const auto frame = RenderAndCapture();
  ASSERT_TRUE(frame);
  const SDL_Rect inside = window_.Mapping().CanvasRectToWindow(box);
  int inked = 0;
  int outside = 0;
  for (int y = 0; y < frame->h; ++y) {
    // Skips the bars, which differ from the background and would count as ink outside the box.
    for (int x = 30; x < 570; ++x) {
      if (PixelAt(*frame, x, y) == Background()) continue;
      const bool in = x >= inside.x && x < inside.x + inside.w && y >= inside.y && y < inside.y + inside.h;
      (in ? inked : outside) += 1;
    }
  }
  EXPECT_GT(inked, 100);
  EXPECT_EQ(outside, 0) << "the word runs out of its rectangle";
}

TEST_F(WindowDrawingTest, UnchangedLabelsCreateNoTexturesAndAChangedOneCreatesOne) {
  auto* first = AddBox(canvas_, "First", {100, 800, 880, 120})->AddComponent<Engine::UI::Text>("Score 10");
  AddBox(canvas_, "Second", {100, 600, 880, 120})->AddComponent<Engine::UI::Text>("Level 3");
  struct Step {
    const char* what;
    std::function<void()> change;
    int created;
  };
  // The steps build on each other. A texture is made per text and size: colour and position are
  // applied when drawing and cost nothing. The last step returns to "Score 10" at size 48, which
  // the first frame already made, so textures no longer shown are still kept for reuse.
  const std::vector<Step> steps = {
      {"first frame", [] {}, 2},
      {"unchanged", [] {}, 0},
      {"still unchanged", [] {}, 0},
      {"one label changed", [&] { first->SetText("Score 20"); }, 1},
      {"colour change only", [&] { first->SetColor({1, 0, 0, 1}); }, 0},
      {"node moved only", [&] { RectTransform::Of(first->GetNode())->SetAnchoredPosition({100, 1000}); }, 0},
      {"font size changed", [&] { first->SetFontSize(60); }, 1},
      {"back to a label seen before", [&] { first->SetText("Score 10"); first->SetFontSize(48); }, 0},
  };
  std::uint64_t total = 0;
  for (const Step& step : steps) {
    step.change();
    window_.Render(*host_);
    EXPECT_EQ(window_.TextTexturesCreatedLastFrame(), step.created) << step.what;
    // Summed from the expected counts, so a texture created outside the frame counts would show up
    // in the total. After the last step it is 2 + 1 + 1 = 4.
    total += static_cast<std::uint64_t>(step.created);
    EXPECT_EQ(window_.TextTexturesCreatedTotal(), total) << step.what;
  }
  // A bigger window renders the labels at a bigger size.
  SDL_SetWindowSize(window_.NativeWindow(), 1200, 1920);
  // The scale goes from 0.5 to 1, the smaller of 1200 / 1080 and 1920 / 1920, so both labels need
  // new textures. Render picks up the new size itself; no events are pumped here.
  window_.Render(*host_);
  ASSERT_EQ(window_.Mapping().OutputWidth(), 1200);
  EXPECT_EQ(window_.TextTexturesCreatedLastFrame(), 2);
}

TEST_F(WindowDrawingTest, ALinkIsDrawnInItsColourAndUnderlinedWhereItIsHit) {
  const Engine::Rect box{40, 800, 1000, 200};
  auto* text = AddBox(canvas_, "Sentence", box)
                   ->AddComponent<Engine::UI::Text>("Plain <link=\"L\"><color=#FF0000>Linked</color></link>");
  text->SetFontSize(90);
  text->SetColor({1, 1, 1, 1});
  const auto frame = RenderAndCapture();
  ASSERT_TRUE(frame);

  // Where the window lays the link out, with its glyphs.
  const Engine::UI::TextLayout layout = Engine::UI::TextLayout::Build(
      *text->Rich(), {box.width, box.height}, text->FontSize(), Engine::UI::TextMetrics::Current());
  // The plain words and the link, all on one line; the colour tag inside the link does not split
  // it further.
  ASSERT_EQ(layout.Pieces().size(), 2u);
  const Engine::UI::TextLayout::Piece& link = layout.Pieces()[1];
  ASSERT_TRUE(link.link.has_value());
  const float linkLeft = box.x + link.x;
  const float linkRight = linkLeft + link.width;
  // The layout measures down from the top of the box while canvas y runs up, so the offset is
  // taken from YMax, and half a line more reaches the middle of the letters.
  const float middleY = box.YMax() - link.top - layout.LineHeight() / 2;
  EXPECT_EQ(text->LinkAt({(linkLeft + linkRight) / 2, middleY}), "L");
  // 20 units to the left is still inside the text's box but on the plain part, so there is no link
  // to report.
  EXPECT_EQ(text->LinkAt({linkLeft - 20, middleY}), std::nullopt);

  // Only x matters here, so the canvas y of 0 is arbitrary.
  const int leftX = static_cast<int>(window_.Mapping().CanvasToWindow({linkLeft, 0}).x);
  const int rightX = static_cast<int>(window_.Mapping().CanvasToWindow({linkRight, 0}).x);
  const SDL_Rect inside = window_.Mapping().CanvasRectToWindow(box);
  // Loose bounds, because the smoothed edges of the letters blend with the background; the
  // faintest pixels count as neither colour.
  const auto red = [](Rgb c) { return c.r > 120 && c.g < 60 && c.b < 70; };
  const auto white = [](Rgb c) { return c.r > 150 && c.g > 150 && c.b > 150; };
  int redInk = 0;
  int whiteInk = 0;
  int redOutsideTheLink = 0;
  int whiteInsideTheLink = 0;
  bool underlined = false;
  for (int y = inside.y; y < inside.y + inside.h; ++y) {
    int redInRow = 0;
    for (int x = inside.x; x < inside.x + inside.w; ++x) {
      const Rgb c = PixelAt(*frame, x, y);
      // One pixel of slack on each side, as the link's edges were cut down to whole pixels and may
      // fall inside a pixel.
      const bool inLink = x >= leftX - 1 && x <= rightX + 1;
      if (red(c)) {
        ++redInk;
        redOutsideTheLink += inLink ? 0 : 1;
        // Leaves out two columns at each end, where the line may fade. With leftX 200 and rightX
        // 300 this counts columns 202 to 298, which are 97 or rightX - leftX - 3, and the row
        // needs 97 * 9 / 10 = 87 of them to count as an underline.
        redInRow += x >= leftX + 2 && x <= rightX - 2 ? 1 : 0;
      }
      if (white(c)) {
        ++whiteInk;
        whiteInsideTheLink += inLink ? 1 : 0;
      }
    }
    // No row of the letters is red all the way across: the underline is.
    underlined = underlined || redInRow >= (rightX - leftX - 3) * 9 / 10;
  }
  EXPECT_GT(redInk, 100);
  EXPECT_GT(whiteInk, 100);
  EXPECT_EQ(redOutsideTheLink, 0);
  EXPECT_EQ(whiteInsideTheLink, 0);
  EXPECT_TRUE(underlined);
}

TEST_F(WindowDrawingTest, ScreenshotIsAReadablePngOfTheWindowSize) {
  AddImage(canvas_, "Red", {0, 0, 540, 960}, {1, 0, 0, 1});
  window_.Render(*host_);
  TestSupport::TempDirectory out("window-shot");
  const auto path = out / "frame.png";
  ASSERT_TRUE(window_.SaveScreenshot(path));
  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  EXPECT_EQ(loaded->w, kWidth);
  EXPECT_EQ(loaded->h, kHeight);
  // IMG_Load chooses the pixel format to suit the file, so the image is brought to one known
  // layout before pixels are read.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  ASSERT_NE(rgb, nullptr);
  EXPECT_EQ(PixelAtCanvas(window_, *rgb, {100, 100}), (Rgb{255, 0, 0}));
  // Red fills only the lower left quarter of the canvas, so this point shows that the picture is
  // neither flipped nor filled all over.
  EXPECT_EQ(PixelAtCanvas(window_, *rgb, {800, 1500}), Background());
  EXPECT_EQ(PixelAt(*rgb, 5, 5), Bar());
  SDL_FreeSurface(rgb);
  SDL_FreeSurface(loaded);

  TestSupport::CaptureLog log;
  // The folder does not exist and is not created for the caller: the save returns false and logs
  // an error.
  EXPECT_FALSE(window_.SaveScreenshot(out / "missing-folder" / "frame.png"));
  EXPECT_TRUE(log.Contains("cannot write", Engine::LogLevel::Error));
}

TEST(WindowTest, OpensAndClosesTwiceAndRefusesAMissingFont) {
  // SDL picks its video driver when video starts, so this has to come before the first Open.
  WindowTestScene::UseDummyVideoUnlessChosen();
  TestSupport::TestHost host;
  Engine::Sdl::WindowOptions options;
  options.forceSoftware = true;
  // The second round shows that Close leaves SDL in a state from which a new window can be opened.
  for (int round = 0; round < 2; ++round) {
    Engine::Sdl::Window window;
    // Open returns an error text on failure and an empty optional on success.
    const auto error = window.Open(options);
    ASSERT_FALSE(error.has_value()) << "round " << round << ": " << *error;
    EXPECT_TRUE(window.IsOpen());
    EXPECT_TRUE(window.IsSoftware());
    // No size is set in the options, so this is the default one: half the canvas, with no bars.
    EXPECT_EQ(window.Mapping().OutputWidth(), 540);
    EXPECT_EQ(window.Mapping().OutputHeight(), 960);
    window.Render(*host);
    EXPECT_TRUE(window.CaptureFrame());
    window.Close();
    EXPECT_FALSE(window.IsOpen());
  }
  TestSupport::CaptureLog log;
  options.fontPath = "/nonexistent/font.ttf";
  Engine::Sdl::Window window;
  const auto error = window.Open(options);
  ASSERT_TRUE(error.has_value());
  // The message names the font file, so whoever reads it can tell which path was wrong.
  EXPECT_NE(error->find("/nonexistent/font.ttf"), std::string::npos);
  EXPECT_FALSE(window.IsOpen());
  EXPECT_TRUE(log.Contains("Window::Open()", Engine::LogLevel::Error));
  // What the failed open started was shut down again: a good font opens at once.
  options.fontPath = Engine::Sdl::WindowOptions{}.fontPath;
  // The same Window object is used again, so a failed Open must leave it as closed as a new one.
  EXPECT_FALSE(window.Open(options).has_value());
}

}  // namespace
