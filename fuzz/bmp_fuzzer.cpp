// libFuzzer entry: decodes the input as a bitmap and aborts on any outcome the reader may not give.
#include "toolkit/bitmap.h"
#include "toolkit/error.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Not copied, so that a read past the input's end reaches the sanitizer's red zone.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const TImage image = DecodeBitmap(bytes);
        if (image.Empty() != (size == 0))
            std::abort();
        if (image.Empty())
            return 0;
        const QImage &img = image.Image();
        const qint64 w = img.width(), h = img.height();
        if (img.format() != QImage::Format_RGB32 || w > 16384 || h > 16384 ||
            w * h * 4 > 128 * 1024 * 1024)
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
    } catch (const EError &e) {
        if (e.Message() != QLatin1String("Bitmap image is not valid") &&
            e.Message() != QLatin1String("Stream read error"))
            std::abort();
    }
    return 0;
}
