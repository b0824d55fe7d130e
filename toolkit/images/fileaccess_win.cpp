// SPDX-License-Identifier: MIT
// TInputFile on Windows: the one home of the program's Win32 file calls.
#include "toolkit/images/fileaccess.h"

#include <QStringList>

#include <algorithm>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace {

/// The system's text for the error code, as FormatMessageW gives it in the user's language.
QString SystemText(DWORD code)
{
    wchar_t *text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    QString result = length > 0 ? QString::fromWCharArray(text, int(length))
                                : QStringLiteral("System error %1").arg(code);
    ::LocalFree(text);
    return result;
}

/// Whether a name is a device by its spelling alone: a reserved DOS device name in its last
/// part (CON, NUL, COM1, with any extension), or the device namespace (\\.\ or \\?\) other than
/// a drive's or a share's path. These are refused before they are opened, as a named pipe, a
/// serial line or a printer port may keep the caller or its peer waiting.
bool NamesDevice(const QString &fileName)
{
    QString name = fileName;
    name.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (name.startsWith(QLatin1String("\\\\.\\")) || name.startsWith(QLatin1String("\\\\?\\"))) {
        const QString rest = name.mid(4);
        const bool drivePath = rest.size() > 3 && rest.at(0).isLetter() &&
                               rest.at(1) == QLatin1Char(':') && rest.at(2) == QLatin1Char('\\');
        if (!drivePath && !rest.startsWith(QLatin1String("UNC\\"), Qt::CaseInsensitive))
            return true;
    }
    // The device's name is what stands before the first full stop or colon, trailing blanks off.
    QString base = name.mid(name.lastIndexOf(QLatin1Char('\\')) + 1);
    if (base.size() >= 2 && base.at(1) == QLatin1Char(':'))
        base = base.mid(2); // "C:NUL"
    const auto end =
        std::find_if(base.cbegin(), base.cend(), [](QChar c) { return c == u'.' || c == u':'; });
    base = base.left(end - base.cbegin()).trimmed().toUpper();
    static const QStringList reserved = [] {
        QStringList names{QStringLiteral("CON"),    QStringLiteral("PRN"),
                          QStringLiteral("AUX"),    QStringLiteral("NUL"),
                          QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
        for (const QString &port : {QStringLiteral("COM"), QStringLiteral("LPT")})
            for (const QChar digit : QStringLiteral("0123456789\u00b9\u00b2\u00b3"))
                names << port + digit;
        return names;
    }();
    return reserved.contains(base);
}

} // namespace

TInputFile::~TInputFile()
{
    Close();
}

void TInputFile::Close()
{
    if (handle != -1)
        ::CloseHandle(reinterpret_cast<HANDLE>(handle));
    handle = -1;
    size = 0;
}

TInputFile::TOpened TInputFile::Open(const QString &fileName)
{
    Close();
    if (NamesDevice(fileName))
        return TOpened::NotRegular;
    // No "insert a disk" box for an empty drive: that would wait for the user.
    DWORD previousMode = 0;
    const bool modeSet =
        ::SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
    // Others may read the file while it is open, but not change it. The name goes to the system
    // as it stands, so that a relative one is found in the working directory.
    const HANDLE file =
        ::CreateFileW(reinterpret_cast<const wchar_t *>(fileName.utf16()), GENERIC_READ,
                      FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const DWORD openError = ::GetLastError();
    if (modeSet)
        ::SetThreadErrorMode(previousMode, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // A directory comes here too: the system refuses to open it as a file ("Access is
        // denied").
        error = SystemText(openError);
        return TOpened::Failed;
    }
    handle = reinterpret_cast<qintptr>(file);
    // A device under another name (a link to one): a console, a pipe, a serial line.
    if (::GetFileType(file) != FILE_TYPE_DISK) {
        Close();
        return TOpened::NotRegular;
    }
    LARGE_INTEGER bytes{};
    if (!::GetFileSizeEx(file, &bytes)) {
        error = SystemText(::GetLastError());
        Close();
        return TOpened::Failed;
    }
    size = bytes.QuadPart;
    return TOpened::Regular;
}

qint64 TInputFile::ReadAt(qint64 offset, char *to, qint64 bytes)
{
    qint64 got = 0;
    while (got < bytes) {
        OVERLAPPED at{};
        const quint64 position = quint64(offset + got);
        at.Offset = DWORD(position & 0xffffffffu);
        at.OffsetHigh = DWORD(position >> 32);
        // One call reads at most 4 GiB less a byte.
        const DWORD ask = DWORD(qMin<qint64>(bytes - got, 0xfffffff0));
        DWORD read = 0;
        if (!::ReadFile(reinterpret_cast<HANDLE>(handle), to + got, ask, &read, &at)) {
            const DWORD code = ::GetLastError();
            if (code == ERROR_HANDLE_EOF)
                break; // at or past the end, which may have moved since the file was opened
            error = SystemText(code);
            return -1;
        }
        if (read == 0)
            break;
        got += read;
    }
    return got;
}
