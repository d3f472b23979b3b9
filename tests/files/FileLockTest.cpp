// The lock writers of a shared file take around their change: held while
// the object lives, by no other open of the lock file meanwhile.

#include "files/FileLock.h"

#include "FaultInjection.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "project/TestFolders.h"

namespace
{

// Whether another open of the file can take its lock now (flock locks
// belong to an open, so that this holds within one process too).
bool CanLockElsewhere(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return locked;
}

TEST(FileLock, IsHeldWhileItLivesAndCreatesItsFile)
{
    tarnel_test::TempFolder folder;
    const std::string path = folder / "settings.ini.lock";
    {
        const CFileLock lock(path);
        ASSERT_TRUE(lock.IsHeld());
        EXPECT_FALSE(CanLockElsewhere(path));
    }
    EXPECT_TRUE(CanLockElsewhere(path));
}

TEST(FileLock, ALockFileThatCannotBeMadeHoldsNothing)
{
    tarnel_test::TempFolder folder;
    const CFileLock lock(folder / "missing/settings.ini.lock");
    EXPECT_FALSE(lock.IsHeld());
}

// A lock the system refuses is not held, and says so: a writer that went on
// would lose another's change. An interrupted wait is waited again.
TEST(FileLock, ALockTheSystemRefusesIsNotHeld)
{
    tarnel_test::TempFolder folder;
    const std::string path = folder / "settings.ini.lock";
    struct Case
    {
        const char* name;
        int error;
        std::size_t refusals;
        bool held;
    };
    const Case cases[] = {
        {"no locks on this file system", ENOLCK, 1, false},
        {"interrupted twice", EINTR, 2, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        {
            const files_test::CRefusedLocksScope refused(c.error, c.refusals);
            const CFileLock lock(path);
            EXPECT_EQ(refused.GetRefusals(), c.refusals);
            EXPECT_EQ(lock.IsHeld(), c.held);
            EXPECT_EQ(CanLockElsewhere(path), !c.held);
        }
        EXPECT_TRUE(CanLockElsewhere(path));
    }
}

}  // namespace
