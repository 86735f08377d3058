#pragma once
// "crash.txt" as the report run reads and rewrites it. The crashed process writes the report
// with CR LF line ends; the report run holds it with exactly one CR LF ending every line,
// whatever line ends the file had, and writes it back that way.

#include <string>

namespace Zest {

// The title of a report without a logical address.
constexpr const char* kNoAddressTitle = "Exception at 0000:00000000";

// The text with one CR LF ending every line: LF, CR LF, a lone CR and runs of CRs before an
// LF (a text stream's CR CR LF) are each one line end, and a last line without one gets it.
std::string NormalizeReportLineEnds(const std::string& text);

// The whole file with its line ends made one CR LF. False when it is missing or cannot be
// read; the report is then one line that says so.
bool ReadCrashReport(const std::string& path, std::string* report);

// "Exception at SSSS:OOOOOOOO" with the address of the report's first "Logical Address: "
// line; kNoAddressTitle when it has none, or when what follows is not such an address.
std::string CrashReportTitle(const std::string& report);

// Replaces the file at once with the report, its line ends made one CR LF. False, with the
// old file left whole, when that fails.
bool WriteCrashReport(const std::string& path, const std::string& report);

} // namespace Zest
