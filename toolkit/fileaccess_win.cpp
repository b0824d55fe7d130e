// SPDX-License-Identifier: MIT
// TInputFile on Windows: the one home of the program's file calls. A first version for the
// cross build; the full one replaces it.
#include "toolkit/fileaccess.h"

#include <windows.h>

namespace {

/// The system's text for the error code error.
QString SystemText(DWORD error)
{
    wchar_t *text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    QString result = QString::fromWCharArray(text, int(length)).trimmed();
    LocalFree(text);
    return result;
}

} // namespace

TInputFile::~TInputFile()
{
    Close();
}

void TInputFile::Close()
{
    if (handle != -1)
        CloseHandle(HANDLE(handle));
    handle = -1;
    size = 0;
}

TInputFile::TOpened TInputFile::Open(const QString &fileName)
{
    Close();
    const HANDLE h = CreateFileW(reinterpret_cast<const wchar_t *>(fileName.utf16()), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = SystemText(GetLastError());
        return TOpened::Failed;
    }
    handle = qintptr(h);
    if (GetFileType(h) != FILE_TYPE_DISK) {
        Close();
        return TOpened::NotRegular;
    }
    LARGE_INTEGER bytes;
    if (!GetFileSizeEx(h, &bytes)) {
        error = SystemText(GetLastError());
        Close();
        return TOpened::Failed;
    }
    size = qint64(bytes.QuadPart);
    return TOpened::Regular;
}

qint64 TInputFile::ReadAt(qint64 offset, char *to, qint64 bytes)
{
    qint64 got = 0;
    while (got < bytes) {
        OVERLAPPED at = {};
        at.Offset = DWORD(quint64(offset + got));
        at.OffsetHigh = DWORD(quint64(offset + got) >> 32);
        DWORD r = 0;
        const DWORD ask = DWORD(qMin<qint64>(bytes - got, 1 << 30));
        if (!ReadFile(HANDLE(handle), to + got, ask, &r, &at)) {
            const DWORD e = GetLastError();
            if (e == ERROR_HANDLE_EOF)
                break;
            error = SystemText(e);
            return -1;
        }
        if (r == 0)
            break; // the file has become shorter since it was opened
        got += r;
    }
    return got;
}
