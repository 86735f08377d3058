/*
 * Builds the complete HTTP request text that uploads a crash report. Each field becomes one
 * multipart part: a boundary line, a Content-Disposition header, a blank line, then the value. The
 * application's fields go first, then the fixed fields, then the optional demo file part, and a
 * closing boundary ends the body. The headers are put together last, because Content-Length needs
 * the finished body's size.
 */
#include "framework/app/CrashReportRequest.h"

namespace Zest {
namespace {

constexpr const char* kBoundary = "---------------------------7d3e1f30eec";

void AppendPartHeader(std::string& body, const std::string& disposition)
{
    body += std::string("--") + kBoundary + "\r\n";
    body += "Content-Disposition: form-data; " + disposition + "\r\n";
}

void AppendField(std::string& body, const std::string& name, const std::string& value)
{
    AppendPartHeader(body, "name=\"" + name + "\"");
    // The blank line ends the part's headers, and the CR LF after the value comes before the next
    // boundary line.
    body += "\r\n" + value + "\r\n";
}

} // namespace

std::string BuildCrashReportRequest(const CrashReportUpload& upload)
{
    std::string body;
    for (const auto& [name, value] : upload.mFields)
        AppendField(body, name, value);
    AppendField(body, "prod", upload.mProductName);
    AppendField(body, "version", upload.mProductVersion);
    AppendField(body, "usertext", upload.mUserText);
    AppendField(body, "errortitle", upload.mErrorTitle);
    AppendField(body, "errortext", upload.mErrorText);
    // The file part is sent whenever the flag is set, even with empty bytes.
    if (upload.mHasAttachment) {
        AppendPartHeader(body, "name=\"demofile\"; filename=\"tinbox.dmo\"");
        body += "Content-Type: application/octet-stream\r\n\r\n";
        body += upload.mAttachment + "\r\n";
    }
    // The closing delimiter is the boundary with "--" after it.
    body += std::string("--") + kBoundary + "--\r\n";

    // Content-Length counts only the body's bytes, not the request line or headers.
    return std::string("POST /error_report.php HTTP/1.1\r\n") +
           "Content-Type: multipart/form-data; boundary=" + kBoundary + "\r\n" +
           "User-Agent: Mozilla/4.0 (compatible; tinbox)\r\n" + "Host: " + upload.mServer + "\r\n" +
           "Content-Length: " + std::to_string(body.size()) + "\r\n" + "Connection: close\r\n" + "\r\n" + body;
}

} // namespace Zest
