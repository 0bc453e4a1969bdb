#include "platform/CommandRoute.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// A target that records what reached it.
class Target : public CommandTarget
{
public:
    Target(Command has, Command decides, bool enables) : m_has(has), m_decides(decides), m_enables(enables) {}
    bool HasCommand(Command id) const override { return id == m_has; }
    void OnCommand(Command id) override { ran.push_back(id); }
    bool OnUpdateCommand(CommandState& state) override
    {
        if (state.id != m_decides)
            return false;
        state.enabled = m_enables;
        return true;
    }
    std::vector<Command> ran;

private:
    Command m_has, m_decides;
    bool m_enables;
};

} // namespace

TEST(CommandRoute, FirstDecidingTargetRulesAndFirstHandlerRuns)
{
    Target view(Command::Start, Command::Stop, false); // has Start, disables Stop
    Target frame(Command::Stop, Command::Pause, true); // has Stop, enables Pause
    Target app(Command::Start, Command::None, true);   // has Start too, never reached for it
    CommandRoute route([&] { return std::vector<CommandTarget*>{&view, nullptr, &frame, &app}; });

    EXPECT_TRUE(route.Query(Command::Start).enabled);  // nobody decides, a handler exists
    EXPECT_FALSE(route.Query(Command::Stop).enabled);  // the view's rule wins over the frame's handler
    EXPECT_TRUE(route.Query(Command::Pause).enabled);  // enabled by a rule, but nobody takes it
    EXPECT_FALSE(route.Query(Command::Clear).enabled); // nobody has it: disabled

    EXPECT_TRUE(route.Execute(Command::Start));
    EXPECT_FALSE(route.Execute(Command::Stop)); // disabled commands do not run
    EXPECT_FALSE(route.Execute(Command::Pause));
    EXPECT_EQ(view.ran, std::vector<Command>{Command::Start});
    EXPECT_TRUE(frame.ran.empty());
    EXPECT_TRUE(app.ran.empty());
}
