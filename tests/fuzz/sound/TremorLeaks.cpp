// Leaks of Tremor, the integer Vorbis decoder, that the targets linking this do not report.
// When the headers of a later link of a chained stream are damaged, Tremor's open loses
// the list of serial numbers it made for that link (a few bytes) whatever its caller does.
// The shared library has no symbols left to name the function by, so leaks from within it
// are passed over wholesale; the copy built into the music engine names it.

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:_fetch_headers\n"
           "leak:libvorbisidec.so\n";
}
