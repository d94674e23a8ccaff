/*
 * Takes a file's stamp from one stat call and compares two stamps field by field, both timestamps
 * down to the nanosecond.
 */
#include "platform/FileStamp.h"

#include <sys/stat.h>

bool TFileStamp::operator==(const TFileStamp& o) const
{
    auto same = [](const timespec& a, const timespec& b) {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    };
    return exists == o.exists && size == o.size && device == o.device && inode == o.inode &&
           same(mtime, o.mtime) && same(ctime, o.ctime);
}

TFileStamp FileStampOf(const std::filesystem::path& path)
{
    struct stat st {};
    TFileStamp s;
    // A failed stat and a path that is no regular file both give the default stamp, so two such
    // results compare equal.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return s;
    s.exists = true;
    s.size = std::uintmax_t(st.st_size);
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.mtime = st.st_mtim;
    s.ctime = st.st_ctim;
    return s;
}
