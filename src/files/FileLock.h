#pragma once

// An exclusive advisory lock (flock) on a lock file, held while the object
// lives: writers of a shared file (the settings file, which several copies
// of the program read and write) take it before they read the file and
// give it up once the new file is in place, so that no writer's change is
// lost to another's that read the file before it.

#include <string>

#include "files/FileDescriptor.h"

class CFileLock
{
public:
    // Opens the lock file at lockPath (created when missing, for every user
    // the file-creation mask allows) and waits until the lock is had.
    // IsHeld tells whether it was: not when the lock file cannot be opened
    // or the lock cannot be taken.
    explicit CFileLock(const std::string& lockPath);
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    bool IsHeld() const { return m_fd.IsOpen(); }

private:
    CFileDescriptor m_fd;
};
