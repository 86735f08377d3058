// The crash report's upload request: the order of its parts, the attachment, and a length
// header that counts every byte of the body; the whole request reaches a server intact.

#include "framework/app/CrashReportRequest.h"

#include "framework/app/HTTPTransfer.h"
#include "tests/framework/app/LoopbackServer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kBoundary = "---------------------------7d3e1f30eec";

// The upload shared by the tests. Its extra fields are given out of name order ("b" before "a") so
// the first test can see the builder put them in order.
Zest::CrashReportUpload MakeUpload()
{
    Zest::CrashReportUpload upload;
    upload.mServer = "reports.example:8080";
    upload.mFields = {{"b", "2"}, {"a", "1"}};
    upload.mProductName = "Product";
    upload.mProductVersion = "1.2";
    upload.mUserText = "it crashed";
    upload.mErrorTitle = "Title";
    upload.mErrorText = "Report text";
    return upload;
}

// Everything after the first blank line, which is where the headers end. The EXPECT records a
// failure when the request has no such line.
std::string BodyOf(const std::string& request)
{
    const size_t headersEnd = request.find("\r\n\r\n");
    EXPECT_NE(headersEnd, std::string::npos);
    return request.substr(headersEnd + 4);
}

// One form-data part as the builder is expected to write it: boundary line, disposition with the
// field's name, blank line, value, CR LF.
std::string Field(const std::string& name, const std::string& value)
{
    return "--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
}

TEST(CrashReportRequestTest, FieldsComeInNameOrderBeforeTheReport)
{
    const std::string request = Zest::BuildCrashReportRequest(MakeUpload());
    // Only the headers before Content-Length are fixed text. The length depends on the body, so
    // the next test checks it against the body's real size.
    EXPECT_EQ(request.substr(0, request.find("Content-Length: ")),
              "POST /error_report.php HTTP/1.1\r\n"
              "Content-Type: multipart/form-data; boundary=" +
                  kBoundary +
                  "\r\n"
                  "User-Agent: Mozilla/4.0 (compatible; tinbox)\r\n"
                  "Host: reports.example:8080\r\n");
    // The extra fields come first, sorted by name, then the fixed fields in their set order. The
    // closing boundary, with its trailing "--", ends the body.
    EXPECT_EQ(BodyOf(request), Field("a", "1") + Field("b", "2") + Field("prod", "Product") + Field("version", "1.2") +
                                   Field("usertext", "it crashed") + Field("errortitle", "Title") +
                                   Field("errortext", "Report text") + "--" + kBoundary + "--\r\n");
}

TEST(CrashReportRequestTest, LengthCountsTheAttachmentBytes)
{
    Zest::CrashReportUpload upload = MakeUpload();
    upload.mHasAttachment = true;
    // The length 12 is given so that the NUL and the CR LF stay in the string. Built from the
    // literal alone, it would end at the NUL after "demo".
    upload.mAttachment = std::string("demo\0\r\nbytes", 12);
    const std::string request = Zest::BuildCrashReportRequest(upload);
    const std::string body = BodyOf(request);

    // The length header must count every body byte, the NUL included, and be followed by
    // Connection: close and the blank line.
    EXPECT_NE(request.find("\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n"),
              std::string::npos);
    const std::string attachment = "--" + kBoundary +
                                   "\r\nContent-Disposition: form-data; name=\"demofile\"; filename=\"tinbox.dmo\"\r\n"
                                   "Content-Type: application/octet-stream\r\n\r\n" +
                                   upload.mAttachment + "\r\n--" + kBoundary + "--\r\n";
    // Guards the substr below, which would otherwise start before the body's first byte.
    ASSERT_GE(body.size(), attachment.size());
    EXPECT_EQ(body.substr(body.size() - attachment.size()), attachment);
}

// A request far larger than one send goes out whole, however the socket splits it.
TEST(CrashReportRequestTest, LargeUploadReachesTheServerWhole)
{
    Zest::CrashReportUpload upload = MakeUpload();
    upload.mHasAttachment = true;
    // Grows the attachment to 4 MiB of the pattern i * 7. Because 7 and 256 share no factor, every
    // byte value appears.
    for (int i = 0; upload.mAttachment.size() < 4 * 1024 * 1024; ++i)
        upload.mAttachment += static_cast<char>(i * 7);
    const std::string request = Zest::BuildCrashReportRequest(upload);

    // The server reads request.size() bytes before it sends its two-byte "ok" reply. A short send
    // would therefore leave it waiting, and the test would fail.
    Tests::LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", request.size());
    Zest::HTTPTransfer transfer;
    transfer.StartRequest(server.URL(), request);
    transfer.WaitUntilDone();
    EXPECT_EQ(transfer.GetResultCode(), Zest::HTTPTransfer::kFinished);
    EXPECT_EQ(server.Request(), request);
}

} // namespace
