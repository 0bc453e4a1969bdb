#include "platform/CommandRoute.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// A target that records what reached it.
class Target : public CommandTarget
{
public:
    Target(int has, int decides, bool enables) : m_has(has), m_decides(decides), m_enables(enables) {}
    bool HasCommand(int id) const override { return id == m_has; }
    void OnCommand(int id) override { ran.push_back(id); }
    bool OnUpdateCommand(CommandState& state) override
    {
        if (state.id != m_decides)
            return false;
        state.enabled = m_enables;
        return true;
    }
    std::vector<int> ran;

private:
    int m_has, m_decides;
    bool m_enables;
};

} // namespace

TEST(CommandRoute, FirstDecidingTargetRulesAndFirstHandlerRuns)
{
    Target view(1, 2, false); // has 1, disables 2
    Target frame(2, 3, true); // has 2, enables 3
    Target app(1, 0, true);   // has 1 too, never reached for it
    CommandRoute route([&] { return std::vector<CommandTarget*>{&view, nullptr, &frame, &app}; });

    EXPECT_TRUE(route.Query(1).enabled);  // nobody decides, a handler exists
    EXPECT_FALSE(route.Query(2).enabled); // the view's rule wins over the frame's handler
    EXPECT_TRUE(route.Query(3).enabled);  // enabled by a rule, but nobody takes it
    EXPECT_FALSE(route.Query(4).enabled); // nobody has it: disabled

    EXPECT_TRUE(route.Execute(1));
    EXPECT_FALSE(route.Execute(2)); // disabled commands do not run
    EXPECT_FALSE(route.Execute(3));
    EXPECT_EQ(view.ran, std::vector<int>{1});
    EXPECT_TRUE(frame.ran.empty());
    EXPECT_TRUE(app.ran.empty());
}
