/*
 * Checks that date-times are written in one fixed ISO form, with optional milliseconds, and that
 * the reader accepts that form and nothing looser.
 */
#include "platform/iso_date_time.h"

#include <gtest/gtest.h>

namespace {

using Platform::FormatIsoDateTime;
using Platform::ParseIsoDateTime;

TEST(IsoDateTimeTest, FormatsAndReadsBack) {
  const auto time = *Engine::DateTime::Make(2024, 2, 29, 7, 5, 9, 42);
  EXPECT_EQ(FormatIsoDateTime(time), "2024-02-29T07:05:09");
  EXPECT_EQ(FormatIsoDateTime(time, true), "2024-02-29T07:05:09.042");
  EXPECT_EQ(ParseIsoDateTime("2024-02-29T07:05:09.042"), time);
  EXPECT_EQ(ParseIsoDateTime("2024-02-29T07:05:09"), Engine::DateTime::Make(2024, 2, 29, 7, 5, 9));
  EXPECT_EQ(FormatIsoDateTime(*Engine::DateTime::Make(1, 1, 1)), "0001-01-01T00:00:00");
}

TEST(IsoDateTimeTest, RejectsAnythingElse) {
  // Besides wrong shapes, the list holds well-shaped texts with impossible values: 30 February, 29
  // February in 2023, which is no leap year, and hour 24.
  for (const char* text : {"", "2024-02-30T07:05:09", "2023-02-29T07:05:09", "2024-02-29 07:05:09",
                           "2024-2-29T07:05:09", "2024-02-29T24:00:00", "2024-02-29T07:05:09Z",
                           "2024-02-29T07:05:09,042", "2024-02-29T07:05:+9", "abcd-ef-ghTij:kl:mn"}) {
    EXPECT_EQ(ParseIsoDateTime(text), std::nullopt) << text;
  }
}

}  // namespace
