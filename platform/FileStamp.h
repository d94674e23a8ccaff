// What identifies one version of a file, to tell whether it must be read again.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <sys/types.h>

// A rewrite through a new file changes the inode, one in place the change time, and any
// change of length the size. Only a regular file has a stamp that exists: a folder, a
// FIFO or a device is never taken for a readable version.
struct TFileStamp {
    bool exists = false;
    std::uintmax_t size = 0;
    dev_t device = 0;
    ino_t inode = 0;
    timespec mtime{};
    timespec ctime{};
    bool operator==(const TFileStamp& o) const;
};

TFileStamp FileStampOf(const std::filesystem::path& path);
