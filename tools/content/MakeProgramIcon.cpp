// Draws the program's icon, the game's emblem on a clear square, into the PNG file named on
// the command line. The window system shows it in a task bar or a window list.
// Usage: make_program_icon OUTPUT.png

#include "tools/content/Emblem.h"
#include "tools/content/FontLibrary.h"

#include <cstdio>

namespace {

constexpr int kSide = 64;

} // namespace

int main(const int argc, char** const argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_program_icon OUTPUT.png\n");
        return 2;
    }
    // The emblem's leaves are emoji; a missing font file is reported before drawing.
    Content::FontLibrary::Get();
    Content::Canvas canvas(kSide, kSide);
    Content::Emblem(canvas, kSide / 2.0, kSide / 2.0 - 3, kSide / 3.0);
    if (!canvas.Save(argv[1])) {
        std::fprintf(stderr, "make_program_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
