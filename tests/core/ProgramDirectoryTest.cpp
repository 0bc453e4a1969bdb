/*
 * Walks through the places a program folder can come from, in order of preference: the environment
 * variable, then the given folder, then a folder created under the XDG data home. Each step relies
 * on the environment the previous one left behind, so their order matters.
 */
#include "platform/ProgramDirectory.h"
#include "TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

namespace
{

TEST(ProgramDirectoryTest, FollowsTheOrderOfChoices)
{
    TempFolder home, exe, data;
    qputenv("BRENVALE_HOME", QByteArray::fromStdString(home.Path()));
    EXPECT_EQ(ProgramDirectory(exe.Path()), home.Path());

    qunsetenv("BRENVALE_HOME");
    // The argument loses its last character, the closing slash, yet the result must carry it.
    EXPECT_EQ(ProgramDirectory(exe.Path().substr(0, exe.Path().size() - 1)), exe.Path());

    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data.Path()));
    EXPECT_EQ(ProgramDirectory("/nonexistent/brenvale"), data.Path() + "Brenvale/");
    EXPECT_TRUE(QDir(QString::fromStdString(data.Path() + "Brenvale")).exists());
    // Installed beside the system's programs: never there, even when the user (root) may write it.
    for (const char* system : {"/usr/bin", "/usr/local/bin/", "/bin", "/sbin"})
        EXPECT_EQ(ProgramDirectory(system), data.Path() + "Brenvale/") << system;
    qunsetenv("XDG_DATA_HOME");
}

} // namespace
