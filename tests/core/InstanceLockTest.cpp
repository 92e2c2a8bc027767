#include "platform/core/InstanceLock.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace core;

// Every copy that goes on joins the lock, also one that was told another
// copy runs: while any of them runs, the next one hears of it.
TEST(InstanceLock, EveryCopyThatRunsIsSeenByTheNext)
{
    const std::string name = "test/" + std::to_string(getpid()) + "/usr.bin.orvel";
    InstanceLock first(name);
    InstanceLock second(name);
    InstanceLock third(name);
    InstanceLock other(name + "2");

    ASSERT_TRUE(first.Join());
    EXPECT_TRUE(first.Join()); // joined already, and still alone
    EXPECT_FALSE(second.Join());
    EXPECT_TRUE(second.IsJoined()) << "a copy told of another still counts";
    EXPECT_TRUE(other.Join()); // another name is another lock
    EXPECT_EQ(first.FilePath(), second.FilePath());
    EXPECT_EQ(first.FilePath().find('/', first.FilePath().rfind("orvel-test")), std::string::npos)
        << "the name must not make folders";

    // The first copy ends; the second still runs.
    first.Unlock();
    EXPECT_FALSE(third.Join());
    third.Unlock();
    second.Unlock();
    EXPECT_TRUE(third.Join()) << "nobody left";
    third.Unlock();
    other.Unlock();
    unlink(first.FilePath().c_str());
    unlink((first.FilePath() + ".gate").c_str());
    unlink(other.FilePath().c_str());
    unlink((other.FilePath() + ".gate").c_str());
}
