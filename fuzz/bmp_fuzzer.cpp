// SPDX-License-Identifier: MIT
// libFuzzer entry: decodes the input as a bitmap from memory and loads it from a file, and aborts
// on any outcome the reader may not give, or on the two ways disagreeing.
#include "toolkit/images/bitmap.h"
#include "toolkit/images/error.h"

#include <QString>

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace {

/// The outcome of one way of reading: the image, or the reader's message.
struct TOutcome
{
    TImage image;
    QString message;
};

template <typename Read> TOutcome Try(Read read)
{
    TOutcome outcome;
    try {
        outcome.image = read();
    } catch (const EError &e) {
        if (e.Message() != QLatin1String("Bitmap image is not valid") &&
            e.Message() != QLatin1String("Stream read error"))
            std::abort();
        outcome.message = e.Message();
    }
    return outcome;
}

/// A file in memory that holds the current input, and its name for LoadBitmapFile.
struct TFuzzInput
{
    int fd = ::memfd_create("bmp_fuzzer", MFD_CLOEXEC);
    QString name = QStringLiteral("/proc/self/fd/%1").arg(fd);

    void Hold(const uint8_t *data, size_t size) const
    {
        if (fd < 0 || ::ftruncate(fd, 0) != 0)
            std::abort();
        for (size_t done = 0; done < size;) {
            const ssize_t n = ::pwrite(fd, data + done, size - done, off_t(done));
            if (n <= 0)
                std::abort();
            done += size_t(n);
        }
    }
};

void Check(const TImage &image, size_t size)
{
    if (image.Empty() != (size == 0))
        std::abort();
    if (image.Empty())
        return;
    const QImage &img = image.Image();
    const qint64 w = img.width(), h = img.height();
    if (img.format() != QImage::Format_RGB32 || w > 16384 || h > 16384 ||
        w * h * 4 > 128 * 1024 * 1024)
        std::abort();
    // No input decodes to more than 2048 pixels a byte, past the 65536 pixels any image may have.
    if (w * h > 65536 && w * h > 2048 * qint64(size))
        std::abort();
    // Every pixel is read, so an image shorter than its size shows up under the sanitizer.
    quint64 sum = 0;
    for (int y = 0; y < h; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < w; ++x)
            sum += line[x];
    }
    volatile quint64 sink = sum;
    (void)sink;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Not copied, so that a read past the input's end reaches the sanitizer's red zone.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const TOutcome decoded = Try([&] { return DecodeBitmap(bytes); });

    // The file is read through the reader's window, a few kilobytes at a time.
    static const TFuzzInput file;
    file.Hold(data, size);
    const TOutcome loaded = Try([] { return LoadBitmapFile(file.name); });

    if (loaded.message != decoded.message || loaded.image.Image() != decoded.image.Image())
        std::abort();
    if (decoded.message.isEmpty())
        Check(decoded.image, size);
    return 0;
}
