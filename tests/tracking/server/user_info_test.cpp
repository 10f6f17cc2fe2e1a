/*
 * Checks the user view built from a game server account: its text form, how it reads metadata,
 * what each kind of update replaces, and how the stored creation text becomes a local time. The
 * view keeps that text as received, and CreateTime converts it when called, giving no value for
 * malformed text.
 */
#include "tracking/server/user_info.h"

#include "tests/support/scoped_time_zone.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using FenraStudio::FenraTrackingSystem::Server::UserInfo;
using FenraStudio::FenraTrackingSystem::Server::UserMetadata;
using Platform::GameServer::Account;

Account MakeAccount(std::string id, std::string username, std::string metadata, std::string createTime) {
  Account account;
  account.userId = std::move(id);
  account.username = std::move(username);
  account.displayName = "shown";
  account.metadata = std::move(metadata);
  account.createTime = std::move(createTime);
  return account;
}

TEST(UserInfoTest, ToStringNamesTheIdAndTheUserName) {
  UserInfo info;
  EXPECT_EQ(info.ToString(), "id: , username: ");
  info.id = "a";
  info.username = "b";
  EXPECT_EQ(info.ToString(), "id: a, username: b");
}

TEST(UserInfoTest, AnAccountGivesItsFieldsAndItsMetadataReadEvenWhenItIsNotAnObject) {
  struct Case {
    const char* metadata;
  };
  const Case cases[] = {{"{\"rank\":3}"}, {"{}"}, {""}, {"not json"}, {"[1,2]"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.metadata);
    const UserInfo info(MakeAccount("u-1", "player1", c.metadata, "2024-05-01T12:00:00Z"));
    EXPECT_EQ(info.id, "u-1");
    EXPECT_EQ(info.username, "player1");
    EXPECT_EQ(info.createTime, "2024-05-01T12:00:00Z");
    // The field is optional, so equality with a default UserMetadata also proves that it is set.
    // Even the object with a rank gives the default value.
    EXPECT_EQ(info.metadata, UserMetadata{});
  }
  EXPECT_FALSE(UserInfo().metadata.has_value());
}

TEST(UserInfoTest, UpdatingFromAnotherViewKeepsTheIdAndTakesTheRest) {
  UserInfo info(MakeAccount("mine", "old", "", ""));
  const UserInfo other(MakeAccount("theirs", "new", "{}", "2023-01-02T03:04:05Z"));
  // Updating from a view leaves the id alone, while the update from an account further down
  // replaces it too.
  info.Update(other);
  EXPECT_EQ(info.id, "mine");
  EXPECT_EQ(info.username, "new");
  EXPECT_EQ(info.createTime, "2023-01-02T03:04:05Z");
  EXPECT_TRUE(info.metadata.has_value());

  info.Update(MakeAccount("moved", "again", "{}", ""));
  EXPECT_EQ(info.id, "moved");
  EXPECT_EQ(info.username, "again");
}

TEST(UserInfoTest, CreateTimeIsTheServersTimeInTheLocalZone) {
  struct Case {
    const char* zone;
    const char* text;
    std::optional<Engine::DateTime> expected;
  };
  const auto at = [](int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    return Engine::DateTime::Make(y, mo, d, h, mi, s, ms);
  };
  // POSIX zone strings count hours west of UTC, so "<+03>-3" is three hours ahead and 12:00Z
  // becomes 15:00. With "<-05>5", 02:30Z falls on the day before at 21:30. An offset in the text
  // is removed first: 12:00+02:00 is 10:00 UTC. Nanoseconds are cut to milliseconds, .123456789 to
  // 123.
  const Case cases[] = {
      {"UTC0", "2024-05-01T12:00:00Z", at(2024, 5, 1, 12, 0, 0)},
      {"<+03>-3", "2024-05-01T12:00:00Z", at(2024, 5, 1, 15, 0, 0)},
      {"<-05>5", "2024-05-01T02:30:00Z", at(2024, 4, 30, 21, 30, 0)},
      // Summer time applies by the date.
      {"CET-1CEST,M3.5.0,M10.5.0/3", "2024-07-01T10:00:00Z", at(2024, 7, 1, 12, 0, 0)},
      {"CET-1CEST,M3.5.0,M10.5.0/3", "2024-01-01T10:00:00Z", at(2024, 1, 1, 11, 0, 0)},
      {"UTC0", "2024-05-01T12:00:00.123456789Z", at(2024, 5, 1, 12, 0, 0, 123)},
      {"UTC0", "2024-05-01T12:00:00+02:00", at(2024, 5, 1, 10, 0, 0)},
      {"UTC0", "2024-01-01T01:30:00-02:00", at(2024, 1, 1, 3, 30, 0)},
      {"UTC0", "2024-05-01t12:00:00z", at(2024, 5, 1, 12, 0, 0)},
      {"UTC0", "", std::nullopt},
      {"UTC0", "2024-05-01", std::nullopt},
      {"UTC0", "2024-05-01T12:00:00", std::nullopt},
      {"UTC0", "2024-05-01T12:00:00.Z", std::nullopt},
      {"UTC0", "2024-13-01T12:00:00Z", std::nullopt},
      {"UTC0", "2024-05-01T12:00:00+2:00", std::nullopt},
      {"UTC0", "2024-05-01T12:00:00Zjunk", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.text);
    // Lives for one turn of the loop, so the zone is in force when CreateTime runs and is not
    // carried into the next case.
    const TestSupport::ScopedTimeZone zone(c.zone);
    UserInfo info;
    info.createTime = c.text;
    EXPECT_EQ(info.CreateTime(), c.expected);
  }
}

}  // namespace
