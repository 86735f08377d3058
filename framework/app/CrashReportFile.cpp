/*
 * Reads crash.txt into one string whose line ends are all CR LF, finds its title from the first
 * logical-address line, and writes it back in the same form through an atomic replace. Normalizing
 * both on read and on write means text that other code inserts with any line ends still leaves the
 * file uniform.
 */
#include "framework/app/CrashReportFile.h"

#include "framework/app/CrashReportLayout.h"
#include "framework/app/common/FileHelpers.h"
#include "platform/win32/Path.h"

#include <cstdint>
#include <cstdio>
#include <memory>

namespace Zest {
namespace {

// The text of the line that starts at `start`, without its line end.
std::string LineAt(const std::string& text, const size_t start)
{
    // The line stops at a CR or an LF, so either line end works.
    const size_t end = text.find_first_of("\r\n", start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Where the first line beginning with the prefix starts, or npos.
size_t FindLineStartingWith(const std::string& text, const std::string& prefix)
{
    // Only line starts are compared, jumping from one LF to the next.
    for (size_t start = 0; start < text.size();) {
        if (text.compare(start, prefix.size(), prefix) == 0)
            return start;
        const size_t end = text.find('\n', start);
        if (end == std::string::npos)
            return std::string::npos;
        start = end + 1;
    }
    return std::string::npos;
}

} // namespace

std::string NormalizeReportLineEnds(const std::string& text)
{
    std::string normalized;
    // The extra 2 covers a final CR LF added to a last line that lacks one.
    normalized.reserve(text.size() + 2);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            // Example: "a\r\r\nb" becomes "a\r\nb\r\n", and "a\r" becomes "a\r\n". Empty text
            // stays empty.
            while (i + 1 < text.size() && text[i + 1] == '\r')
                ++i;
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            normalized += "\r\n";
        } else if (c == '\n') {
            normalized += "\r\n";
        } else {
            normalized += c;
        }
    }
    if (!normalized.empty() && normalized.back() != '\n')
        normalized += "\r\n";
    return normalized;
}

bool ReadCrashReport(const std::string& path, std::string* report)
{
    const std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(Win32::ToNativePath(path).c_str(), "rb"),
                                                             &std::fclose);
    std::string text;
    bool read = file != nullptr;
    while (read) {
        char buffer[16 * 1024];
        const size_t count = std::fread(buffer, 1, sizeof(buffer), file.get());
        text.append(buffer, count);
        if (count < sizeof(buffer)) {
            // A short read ends the loop; ferror tells an end of file from a failed read.
            read = std::ferror(file.get()) == 0;
            break;
        }
    }
    *report = read ? NormalizeReportLineEnds(text)
                   : "The crash report \"" + path + "\" is missing or cannot be read.\r\n";
    return read;
}

std::string CrashReportTitle(const std::string& report)
{
    const size_t start = FindLineStartingWith(report, kCrashLogicalAddressLabel);
    if (start == std::string::npos)
        return kNoAddressTitle;
    const std::string address = LineAt(report, start + std::char_traits<char>::length(kCrashLogicalAddressLabel));
    // The address must be the whole rest of the line, with no trailing text.
    return IsLogicalAddress(address) ? "Exception at " + address : kNoAddressTitle;
}

bool WriteCrashReport(const std::string& path, const std::string& report)
{
    const std::string text = NormalizeReportLineEnds(report);
    return WriteFileAtomically(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

} // namespace Zest
