// ArtSet: the sink that writes the generator's images under the stage folder by entry name.
#include "tools/artgen/ArtSet.h"

#include "graphics/BmpCodec.h"
#include "graphics/JpegCodec.h"

#include "tools/common/StagePath.h"

namespace art {

// Turns finished drawings into files and keeps a tally of the results. The canvas overloads
// convert to a bitmap and pass it on to the bitmap overloads, which write the file and report to
// record. Conversion and writing happen outside the lock, so threads wait for each other just
// during the bookkeeping.
std::string ArtSink::pathOf(const std::string& entry) {
    return toolgen::stagePathOf(root, entry);
}

void ArtSink::record(const std::string& entry, bool ok) {
    std::lock_guard<std::mutex> guard(lock);
    // Counts attempts, failed ones included.
    ++count;
    if (!ok)
        failed.push_back(entry);
}

void ArtSink::bmp(const std::string& entry, const Canvas& canvas, Store store) {
    Bitmap bitmap;
    canvas.toBitmap(bitmap, store);
    bmp(entry, bitmap);
}

void ArtSink::bmp(const std::string& entry, const Bitmap& bitmap) {
    record(entry, writeBmp(pathOf(entry).c_str(), &bitmap));
}

void ArtSink::jpeg(const std::string& entry, const Canvas& canvas, int quality) {
    Bitmap bitmap;
    canvas.toBitmap(bitmap, Store::Opaque);
    jpeg(entry, bitmap, quality);
}

void ArtSink::jpeg(const std::string& entry, const Bitmap& bitmap, int quality) {
    // writeJpeg reports success as 0, hence the comparison.
    record(entry, writeJpeg(pathOf(entry).c_str(), bitmap.pixels, bitmap.width, bitmap.height, quality) == 0);
}

std::vector<std::string> ArtSink::failures() const {
    std::lock_guard<std::mutex> guard(lock);
    return failed;
}

size_t ArtSink::written() const {
    std::lock_guard<std::mutex> guard(lock);
    return count;
}

} // namespace art
