/*
 * Pins the text of the support mail: percent-escaping, a body of translated labels and device
 * facts, the joined mailto link and the test an address must pass to enter it. None of it needs a
 * scene, so tables and a lambda as translator are enough.
 */
#include "game/menus/settings/support_mail.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Fenra::SupportMail;

TEST(SupportMailTest, EscapesInFormStyleWithBlanksWrittenAsPercentTwenty) {
  // Escaping works byte by byte on UTF-8, so è becomes %C3%A8. Letters, digits and - _ . * stay as
  // they are.
  const struct {
    const char* text;
    const char* escaped;
  } cases[] = {
      {"", ""},
      {"Feedback for Tallyquest 2", "Feedback%20for%20Tallyquest%202"},
      {"a+b", "a%2Bb"},
      {"A-z_0.9*", "A-z_0.9*"},
      {"line\nbreak", "line%0Abreak"},
      {"&body=x?#%", "%26body%3Dx%3F%23%25"},
      {"Modèle\xC2\xA0:", "Mod%C3%A8le%C2%A0%3A"},
      {"Türkçe", "T%C3%BCrk%C3%A7e"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SupportMail::Escape(c.text), c.escaped) << c.text;
  }
}

TEST(SupportMailTest, TheBodyPutsTheTranslatedLabelsBeforeTheDeviceFacts) {
  // The brackets mark each string that went through the translator; device facts must come out
  // bare.
  const auto translate = [](const std::string& text) { return "<" + text + ">"; };
  SupportMail::DeviceFacts facts{"ThinkPad X1", "Linux 6.1", "1.0.0", "Turkish"};
  EXPECT_EQ(SupportMail::Body(translate, facts),
            "<Please Enter your message here> \n \n \n ------- \n\n<Please Do Not Modify This>"
            "\n\n<Model:> ThinkPad X1\n\n<OS:> Linux 6.1\n<Application Version:> 1.0.0\n<System Language:> Turkish");
}

TEST(SupportMailTest, TheMailtoLinkEscapesSubjectAndBodyButNotTheAddress) {
  EXPECT_EQ(SupportMail::MailtoUrl("help@example.com", "Hi there", "a+b & c"),
            "mailto:help@example.com?subject=Hi%20there&body=a%2Bb%20%26%20c");
}

TEST(SupportMailTest, OnlyAPlainAddressGoesIntoTheLink) {
  // Plain means one @ with text on both sides and no blank, ? or &.
  const struct {
    const char* address;
    bool plain;
  } cases[] = {
      {"help@example.com", true},  {"first.last+games@mail-host.example", true},
      {"", false},                 {"example.com", false},
      {"@example.com", false},     {"help@", false},
      {"a@b@c", false},            {"help@example.com?cc=x@y.z", false},
      {"help@example.com&body=x", false}, {"help me@example.com", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SupportMail::IsPlainAddress(c.address), c.plain) << c.address;
  }
}

}  // namespace
