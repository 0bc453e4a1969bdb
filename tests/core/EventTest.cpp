/*
 * Counts a subscriber's calls to show that Set and Reset both notify, that a moved Subscription
 * stays subscribed, and that its destruction ends this.
 */
#include "platform/Event.h"

#include <gtest/gtest.h>

namespace
{

TEST(EventTest, SubscribersHearEveryChangeUntilTheirSubscriptionEnds)
{
    Event event;
    int calls = 0;
    {
        Event::Subscription subscription = event.Subscribe([&] { ++calls; });
        event.Set();
        event.Reset();
        Event::Subscription moved = std::move(subscription);
        event.Set();
    }
    event.Reset();
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(event.IsSet());
}

} // namespace
