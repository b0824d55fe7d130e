// SPDX-License-Identifier: MIT
// TInputFile on POSIX systems: the one home of the program's file calls.
#include "toolkit/images/fileaccess.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/// The system's text for the errno value error.
QString ErrnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

TInputFile::~TInputFile()
{
    Close();
}

void TInputFile::Close()
{
    if (handle >= 0)
        ::close(int(handle));
    handle = -1;
    size = 0;
}

TInputFile::TOpened TInputFile::Open(const QString &fileName)
{
    Close();
    // Without O_NONBLOCK a FIFO would wait here for a writer, and a serial line for its carrier.
    const int fd = ::open(QFile::encodeName(fileName).constData(),
                          O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        error = ErrnoText(errno);
        return TOpened::Failed;
    }
    handle = fd;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        error = ErrnoText(errno);
        Close();
        return TOpened::Failed;
    }
    if (S_ISDIR(st.st_mode)) {
        error = ErrnoText(EISDIR);
        Close();
        return TOpened::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        Close();
        return TOpened::NotRegular;
    }
    // A regular file's reads never wait; the flag is cleared all the same, as it was only for the
    // open.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    size = qint64(st.st_size);
    return TOpened::Regular;
}

qint64 TInputFile::ReadAt(qint64 offset, char *to, qint64 bytes)
{
    qint64 got = 0;
    while (got < bytes) {
        const ssize_t r = ::pread(int(handle), to + got, size_t(bytes - got), off_t(offset + got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0) {
            error = ErrnoText(errno);
            return -1;
        }
        if (r == 0)
            break; // the file has become shorter since it was opened
        got += r;
    }
    return got;
}
