// One image reader on any bytes, served as the file it opens. Each target of
// CMakeLists.txt here builds this with its reader (IMAGE_READER, a function of ImageLib)
// and the file name that reader is given (IMAGE_FILE); IMAGE_NEEDS_J2K_CODEC loads the
// JPEG 2000 codec module from the tree's module folder first.

#include "framework/resources/ImageLib.h"
#include "platform/win32/DebugOutput.h"
#include "platform/win32/Library.h"
#include "tests/fuzz/support/ServedFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
#ifdef IMAGE_NEEDS_J2K_CODEC
    // Without the codec every input would be refused unread, which fuzzes nothing.
    const Win32::HMODULE codec = Win32::LoadLibraryA("j2k-codec.dll");
    if (codec == nullptr) {
        std::fprintf(stderr, "j2k-codec.so is missing from the module folder\n");
        std::abort();
    }
    Win32::FreeLibrary(codec);
    ImageLib::LoadJPEG2000Codec();
#endif
    // The readers say why they refuse a file; for every input that is only noise.
    Win32::SetDebugOutputSink(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::ServeFile(IMAGE_FILE, data, size);
    const std::unique_ptr<ImageLib::Image> image(ImageLib::IMAGE_READER(IMAGE_FILE));
    return 0;
}
