// The lock writers of a shared file take around their change: held while
// the object lives, by no other open of the lock file meanwhile.

#include "files/FileLock.h"

#include <gtest/gtest.h>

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

}  // namespace
