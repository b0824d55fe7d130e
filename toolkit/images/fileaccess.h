// SPDX-License-Identifier: MIT
// TInputFile: a file opened by name and read at offsets; each system's file calls stand in a
// file of their own behind it.
#pragma once

#include <QString>
#include <QtGlobal>

/// A regular file open for reading, closed when it goes. Every failure keeps the system's own
/// text for its reason.
class TInputFile
{
  public:
    /// What opening a name came to.
    enum class TOpened {
        Regular,    ///< open, and a regular file
        NotRegular, ///< it opened, but is no regular file nor a directory; already closed
        Failed,     ///< not open: ErrorText() says why
    };

    TInputFile() = default;
    TInputFile(const TInputFile &) = delete;
    TInputFile &operator=(const TInputFile &) = delete;
    ~TInputFile();

    /// Opens fileName by the name as given, so that a relative name is found in the working
    /// directory, and never waits (for a FIFO's writer, a modem line). A directory fails, with
    /// the system's text for it; what else opens and is no regular file is closed unread.
    TOpened Open(const QString &fileName);

    /// Bytes in the file when it was opened.
    qint64 Size() const { return size; }

    /// Reads `bytes` bytes into to from `offset` bytes after the file's start, and returns how
    /// many it read: fewer only where the file ends (it may have become shorter since it was
    /// opened), -1 when the system fails.
    qint64 ReadAt(qint64 offset, char *to, qint64 bytes);

    /// The system's text for the last failure, as it gives it.
    const QString &ErrorText() const { return error; }

  private:
    void Close();

    qintptr handle = -1; ///< the system's handle of the open file, -1 for none
    qint64 size = 0;     ///< bytes
    QString error;
};
