/*
 * Tests an event whose handlers stay connected as long as the Subscription returned by Subscribe
 * is held. Raise calls the handlers in the order they subscribed, and handlers may add or drop
 * subscriptions while it runs. A Subscription may also outlive its event.
 */
#include "engine/event.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

TEST(EventTest, RaisesEverySubscriberWithItsArguments) {
  Engine::Event<int, int> event;
  std::vector<int> got;
  // The result has to be kept: a discarded Subscription would disconnect the handler at once.
  auto a = event.Subscribe([&](int x, int y) { got.push_back(x + y); });
  auto b = event.Subscribe([&](int x, int y) { got.push_back(x * y); });
  event.Raise(2, 3);
  EXPECT_EQ(got, (std::vector<int>{5, 6}));
}

TEST(EventTest, DroppingTheSubscriptionUnsubscribes) {
  Engine::Event<> event;
  int calls = 0;
  {
    auto sub = event.Subscribe([&] { ++calls; });
    event.Raise();
  }
  event.Raise();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(event.HandlerCount(), 0u);
}

TEST(EventTest, HandlersMayChangeSubscriptionsDuringTheCall) {
  Engine::Event<> event;
  std::vector<const char*> calls;
  // Optionals declared ahead of the handlers let the first handler drop or fill them from inside
  // the call.
  std::optional<Engine::Subscription> second;
  std::optional<Engine::Subscription> added;
  auto first = event.Subscribe([&] {
    calls.push_back("first");
    second.reset();  // unsubscribed during the call: not called afterwards
    // The new handler is not called by the raise that added it, only from the next one on. The
    // check keeps the second raise from adding it again.
    if (!added) added = event.Subscribe([&] { calls.push_back("added"); });
  });
  second = event.Subscribe([&] { calls.push_back("second"); });
  event.Raise();
  EXPECT_EQ(calls, (std::vector<const char*>{"first"}));
  event.Raise();
  EXPECT_EQ(calls, (std::vector<const char*>{"first", "first", "added"}));
}

TEST(EventTest, SubscriptionOutlivingTheEventIsSafe) {
  Engine::Subscription sub;
  {
    Engine::Event<> event;
    sub = event.Subscribe([] {});
    EXPECT_TRUE(sub.Connected());
  }
  sub.Reset();
  EXPECT_FALSE(sub.Connected());
}

}  // namespace
