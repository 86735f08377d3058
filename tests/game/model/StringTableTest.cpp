/*
 * Checks how StringTable reads an XML strings file and answers GetString. Each test writes its
 * text into a temporary folder through the fixture's Load, then looks keys up one by one. The
 * cases cover which elements become keys, how repeated and empty definitions resolve, and what
 * survives a parse error. They also check that a file that cannot be opened makes Load return
 * false with a message naming the file, while entries set earlier stay.
 */
#include "game/model/StringTable.h"

#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A table read from a strings file written into a temporary folder.
class StringTableTest : public ::testing::Test {
protected:
    // Writes the text to strings.xml in the fixture's folder and loads that path, returning Load's
    // result. Each call writes to the same file name, so a second call within one test replaces
    // the text on disk.
    bool Load(const std::string& text)
    {
        const std::string path = (mFolder.Path() / "strings.xml").string();
        Tests::WriteBytes(path, text);
        return mTable.Load(path, &mMessage);
    }

    Tests::TemporaryFolder mFolder;
    StringTable mTable;
    // Receives Load's message. Only the missing-file test reads it.
    std::string mMessage;
};

TEST_F(StringTableTest, KeysAreTheDirectChildrenOfStringsAndALaterDefinitionWins)
{
    ASSERT_TRUE(Load("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<Strings>\n"
                     "  <BTN_DONE value=\"Done\"/>\n"
                     "  <btn_done value=\"lower case\"/>\n"
                     "  <LBL_TWICE value=\"first\"/>\n"
                     "  <LBL_TWICE value=\"second\"/>\n"
                     "  <LBL_EMPTY/>\n"
                     "  <LBL_ENTITY value=\"Fish &amp; chips\"/>\n"
                     "  <GROUP><LBL_NESTED value=\"too deep\"/></GROUP>\n"
                     "</Strings>\n"
                     "<Other><LBL_OTHER value=\"not a key\"/></Other>\n"));

    struct Lookup {
        const char* mKey;
        const char* mText;
    };
    // Keys are case-sensitive: BTN_DONE and btn_done hold different texts. An element without a
    // value attribute maps to an empty string, and so does the GROUP container. Its nested child
    // and the elements outside Strings are not keys. A key that is not found yields the prefix
    // followed by the key itself, so the empty key yields the prefix alone.
    const Lookup lookups[] = {
        {"BTN_DONE", "Done"},
        {"btn_done", "lower case"},
        {"LBL_TWICE", "second"},
        {"LBL_EMPTY", ""},
        {"LBL_ENTITY", "Fish & chips"},
        {"GROUP", ""},
        {"LBL_NESTED", "error::not found LBL_NESTED"},
        {"LBL_OTHER", "error::not found LBL_OTHER"},
        {"Strings", "error::not found Strings"},
        {"", "error::not found "},
    };
    for (const Lookup& lookup : lookups)
        EXPECT_EQ(mTable.GetString(lookup.mKey), lookup.mText) << "key \"" << lookup.mKey << "\"";
}

TEST_F(StringTableTest, AParseErrorKeepsTheKeysReadBeforeIt)
{
    // EXPECT_TRUE, not FALSE: Load still reports success when the unterminated attribute breaks
    // parsing partway through the file.
    EXPECT_TRUE(Load("<Strings>\n"
                     "  <LBL_BEFORE value=\"kept\"/>\n"
                     "  <LBL_BROKEN value=\"unterminated/>\n"
                     "  <LBL_AFTER value=\"lost\"/>\n"
                     "</Strings>\n"));
    EXPECT_EQ(mTable.GetString("LBL_BEFORE"), "kept");
    // The element after the broken one is never reached, so its key is absent.
    EXPECT_EQ(mTable.GetString("LBL_AFTER"), "error::not found LBL_AFTER");
}

TEST_F(StringTableTest, AFileThatCannotBeOpenedIsRefusedWithItsNameAndLeavesTheTableAsItWas)
{
    // Set before the failed load so that the test can see the table was left as it was.
    mTable.SetString("LBL_KEPT", "kept");
    EXPECT_FALSE(mTable.Load((mFolder.Path() / "missing.xml").string(), &mMessage));
    EXPECT_NE(mMessage.find("missing.xml"), std::string::npos) << mMessage;
    EXPECT_EQ(mTable.GetString("LBL_KEPT"), "kept");
}

} // namespace
