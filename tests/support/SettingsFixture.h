#pragma once

#include "TestSupport.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

// A settings store over a file in a fresh temporary folder.
struct SettingsFixture : ::testing::Test {
    TempFolder folder;
    SettingsStore store{QString::fromStdString(folder.File("Brenvale.conf"))};
};
