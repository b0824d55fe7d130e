// SPDX-License-Identifier: MIT
// TJpegImage: a JPEG picture held as its bytes, decoded with libjpeg when first drawn.
#include "toolkit/widgets/jpegimage.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace {

// libjpeg reports fatal errors through error_exit, which must not return.
struct TJpegError
{
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

void OnJpegError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<TJpegError *>(info->err)->jump, 1);
}

// Opens a decompressor over data with the header read; false if the header is not JPEG.
bool ReadHeader(jpeg_decompress_struct &info, TJpegError &error, const QByteArray &data)
{
    info.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = OnJpegError;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    return jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK;
}

} // namespace

TJpegImage::TJpegImage(QByteArray data) : bytes(std::move(data))
{
    jpeg_decompress_struct info;
    TJpegError error;
    if (setjmp(error.jump) == 0 && ReadHeader(info, error, bytes)) {
        width = static_cast<int>(info.image_width);
        height = static_cast<int>(info.image_height);
    }
    jpeg_destroy_decompress(&info);
}

const QImage &TJpegImage::Image()
{
    if (decoded)
        return image;
    decoded = true;
    jpeg_decompress_struct info;
    TJpegError error;
    // The volatile result survives a longjmp out of a failed decompression.
    QImage *volatile result = new QImage;
    if (setjmp(error.jump) == 0 && ReadHeader(info, error, bytes)) {
        info.out_color_space = JCS_RGB;
        jpeg_start_decompress(&info);
        *result = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                         QImage::Format_RGB888);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = result->scanLine(static_cast<int>(info.output_scanline));
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
    }
    jpeg_destroy_decompress(&info);
    image = std::move(*result);
    delete result;
    return image;
}
