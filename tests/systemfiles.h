// SPDX-License-Identifier: MIT
// What the file tests ask of the system they run on: its words for a file that cannot be opened,
// the bytes the process has read, folder names that another code page cannot spell, and on
// Windows a named pipe and a link. Shared by the toolkit's and the program's tests.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
// Nothing of GDI, whose bitmap names the bitmap tests have for their own.
#ifndef NOGDI
#define NOGDI
#endif
#include <windows.h>
#endif

#ifdef Q_OS_WIN
/// The system's text for the error code, in the user's language, as it gives it.
inline QString SystemText(DWORD code)
{
    wchar_t *text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    const QString result = QString::fromWCharArray(text, int(length));
    ::LocalFree(text);
    return result;
}

/// The system's text as a message's reason: its line end and closing full stop off.
inline QString AsReason(QString text)
{
    text = text.trimmed();
    while (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}
#endif

/// Why a file that is not there cannot be opened, in the system's words.
inline QString MissingFileReason()
{
#ifdef Q_OS_WIN
    return AsReason(SystemText(ERROR_FILE_NOT_FOUND));
#else
    return QStringLiteral("No such file or directory");
#endif
}

/// Why a folder cannot be opened as a file, in the system's words.
inline QString FolderReason()
{
#ifdef Q_OS_WIN
    return AsReason(SystemText(ERROR_ACCESS_DENIED));
#else
    return QStringLiteral("Is a directory");
#endif
}

/// The message for a file that cannot be opened: its full path, as the system writes paths.
inline QString CannotOpenText(const QString &fullPath, const QString &reason)
{
    return QStringLiteral("Cannot open file \"%1\". %2")
        .arg(QDir::toNativeSeparators(fullPath), reason);
}

/// Bytes this process has read from files so far, or -1 where the system does not count them.
inline qint64 BytesRead()
{
#ifdef Q_OS_WIN
    IO_COUNTERS counters{};
    if (!::GetProcessIoCounters(::GetCurrentProcess(), &counters))
        return -1;
    return qint64(counters.ReadTransferCount);
#else
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
#endif
}

/// Whether BytesRead counts what is read: reading a file of 256 KiB adds at least that much.
/// (Wine answers the question but counts nothing.)
inline bool CountsBytesRead()
{
    constexpr qint64 Bytes = 256 * 1024;
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("count.bin")));
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(Bytes, 'x')) != Bytes)
        return false;
    file.close();
    const qint64 before = BytesRead();
    if (before < 0 || !file.open(QIODevice::ReadOnly) || file.readAll().size() != Bytes)
        return false;
    return BytesRead() - before >= Bytes;
}

/// Rows of folder names that no single 8-bit code page spells: Greek, Cyrillic and Japanese
/// side by side, so that a name passed through the ANSI code page (Windows) or decoded in the
/// wrong encoding comes out changed.
inline void AddForeignFolderRows()
{
    QTest::addColumn<QString>("folder");
    QTest::addRow("Greek and Cyrillic") << QStringLiteral("Παράδειγμα Пример");
    QTest::addRow("Japanese") << QStringLiteral("例題フォルダ");
    QTest::addRow("all three") << QStringLiteral("Ωμέγα-Щ-字");
}

#ifdef Q_OS_WIN
/// The server's end of a named pipe, listening for one client without ever waiting; gone with
/// the object.
class TPipeServer
{
  public:
    TPipeServer()
        : name(QStringLiteral("\\\\.\\pipe\\vilor3-test-%1-%2")
                   .arg(::GetCurrentProcessId())
                   .arg(quintptr(this), 0, 16)),
          pipe(::CreateNamedPipeW(reinterpret_cast<const wchar_t *>(name.utf16()),
                                  PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, 4096, 4096,
                                  0, nullptr))
    {}
    TPipeServer(const TPipeServer &) = delete;
    TPipeServer &operator=(const TPipeServer &) = delete;
    ~TPipeServer()
    {
        if (pipe != INVALID_HANDLE_VALUE)
            ::CloseHandle(pipe);
    }

    /// The pipe's name, \\.\pipe\...
    const QString &Name() const { return name; }
    bool Made() const { return pipe != INVALID_HANDLE_VALUE; }
    /// Whether a client has opened the pipe since it was made (it may have closed it again).
    bool ClientCame() const
    {
        if (::ConnectNamedPipe(pipe, nullptr))
            return true;
        const DWORD error = ::GetLastError();
        return error == ERROR_PIPE_CONNECTED || error == ERROR_NO_DATA;
    }

  private:
    QString name;
    HANDLE pipe;
};

/// Makes link a symbolic link to the file target; false where this process may not make one
/// (without the privilege or developer mode, or under Wine).
inline bool MakeFileLink(const QString &link, const QString &target)
{
    return ::CreateSymbolicLinkW(reinterpret_cast<const wchar_t *>(link.utf16()),
                                 reinterpret_cast<const wchar_t *>(target.utf16()),
                                 SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) != 0;
}
#endif
