#pragma once
// The request that uploads a crash report: a multipart form POST of the application's own
// fields, the product, the user's description, the report and the recorded demo, ready
// for HTTPTransfer::StartRequest.

#include <map>
#include <string>

namespace Zest {

struct CrashReportUpload {
    // The report server: a host name, optionally followed by ":" and a port.
    std::string mServer;
    // The application's extra fields, sent first in name order.
    std::map<std::string, std::string> mFields;
    std::string mProductName;
    std::string mProductVersion;
    std::string mUserText;
    std::string mErrorTitle;
    std::string mErrorText;
    // The demo file's bytes, sent as a file part when there is an attachment (empty when
    // the file could not be read).
    bool mHasAttachment = false;
    std::string mAttachment;
};

// The whole request text: request line, headers with the body's length in bytes, body.
std::string BuildCrashReportRequest(const CrashReportUpload& upload);

} // namespace Zest
