#include "platform/core/InstanceLock.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace core;

TEST(InstanceLock, SecondHolderIsRefusedUntilTheFirstLetsGo)
{
    const std::string name = "test/" + std::to_string(getpid()) + "/usr.bin.orvel";
    InstanceLock first(name);
    InstanceLock second(name);
    InstanceLock other(name + "2");

    ASSERT_TRUE(first.TryLock());
    EXPECT_TRUE(first.TryLock()); // holding it already
    EXPECT_FALSE(second.TryLock());
    EXPECT_TRUE(other.TryLock()); // another name is another lock
    EXPECT_EQ(first.FilePath(), second.FilePath());
    EXPECT_EQ(first.FilePath().find('/', first.FilePath().rfind("orvel-test")), std::string::npos)
        << "the name must not make folders";

    first.Unlock();
    EXPECT_TRUE(second.TryLock());
    unlink(first.FilePath().c_str());
    unlink(other.FilePath().c_str());
}
