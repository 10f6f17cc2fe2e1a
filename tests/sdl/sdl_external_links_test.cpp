/*
 * Checks the two ways out of the game that SdlExternalLinks offers: sharing, which puts a link on
 * SDL's clipboard, and opening an address, which is tested here only with addresses it must
 * refuse.
 */
#include "platform/sdl/sdl_external_links.h"

#include "tests/support/capture_log.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// SDL's video subsystem (the dummy driver here), which holds the clipboard.
class SdlExternalLinksTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

TEST_F(SdlExternalLinksTest, AShareCopiesItsTextToTheClipboard) {
  Platform::SdlExternalLinks links;
  EXPECT_EQ(links.Share("Tallyquest", "https://example.com/store"), Platform::ExternalLinks::kShareCopied);
  ASSERT_TRUE(SDL_HasClipboardText());
  char* text = SDL_GetClipboardText();
  ASSERT_NE(text, nullptr);
  // Only the link is copied; the title passed first does not appear.
  EXPECT_EQ(std::string(text), "https://example.com/store");
  // SDL hands out a copy of the text that the caller has to free.
  SDL_free(text);
}

TEST_F(SdlExternalLinksTest, AnAddressOfAnotherSchemeIsRefusedBeforeItReachesTheSystem) {
  TestSupport::CaptureLog log;
  Platform::SdlExternalLinks links;
  // The last address has an accepted scheme but contains a space, so the scheme alone is not
  // enough.
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "https://example.com/a b"}) {
    // Emptied each time so that every address has to cause its own warning.
    log.Clear();
    EXPECT_FALSE(links.OpenUrl(url)) << url;
    EXPECT_TRUE(log.Contains("refused", Engine::LogLevel::Warning)) << url;
  }
}

}  // namespace
