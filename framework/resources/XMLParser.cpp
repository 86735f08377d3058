/*
 * Reads XML-like markup one element at a time from a file opened through the archive file system.
 * OpenFile chooses a character reader from the file's byte-order mark (plain bytes, UTF-8, or
 * UTF-16 in either byte order) and resets the per-file state. NextElement then pulls characters
 * through ReadNextChar, which serves a small pushed-back stack before the reader, and hands each
 * one to HandleChar. HandleChar passes stored characters to Store, and a closing '>' to
 * EndStartTag or EndEndTag. mSection, the slash-separated path of open start tags, persists across
 * calls: start tags extend it, end tags must match and shorten it, and a self-closing tag pushes
 * back its own end tag for the next call. Limits on element length, pushed-back characters and
 * nesting depth turn runaway input into a failure.
 */
#include "framework/resources/XMLParser.h"

#include "framework/app/common/StringHelpers.h"
#include "framework/resources/PakFile.h"

#include <algorithm>
#include <cstdio>

namespace Zest {
namespace {

// Content files may come from anywhere, so what one of them can make the parser hold is
// bounded: a file that is nothing but one endless element or an endless chain of open tags
// fails with an error instead of exhausting memory.
constexpr size_t kMaxElementLength = size_t{1} << 20;
// PushBack checks this against what is already piled up, before each push.
constexpr size_t kMaxPushedBackSlack = 256;
// Counts open start tags, the new one included; EndStartTag compares this limit against the depth
// after the tag.
constexpr size_t kMaxNestingDepth = 1024;

// Stands in for each character beyond 16 bits, in both the UTF-8 and the UTF-16 reader.
constexpr char16_t kReplacementChar = u'?';

bool IsWhiteSpace(const char16_t character)
{
    // Only the low byte is judged, so any unit whose low byte is 9 to 13 or 32 counts as white
    // space.
    const unsigned low = character & 0xFF;
    return (low >= 9 && low <= 13) || low == 32;
}

char LowByte(const char16_t character) { return static_cast<char>(character & 0xFF); }

// Turns a unit assembled little-endian into its big-endian value; for example, 0xFFFE becomes
// 0xFEFF.
char16_t SwapBytes(const char16_t unit) { return static_cast<char16_t>((unit >> 8) | (unit << 8)); }

} // namespace

XMLElement::XMLElement(const XMLElement& other)
    : mType(other.mType), mSection(other.mSection), mValue(other.mValue), mInstruction(other.mInstruction),
      mAttributes(other.mAttributes)
{
    // The other element's order holds iterators into its own map, so each entry is looked up again
    // by key in this copy's map.
    mAttributeOrder.reserve(other.mAttributeOrder.size());
    for (const AttributeMap::iterator& entry : other.mAttributeOrder)
        mAttributeOrder.push_back(mAttributes.find(entry->first));
}

XMLElement& XMLElement::operator=(const XMLElement& other)
{
    if (this != &other) {
        // Copying first and then moving leaves this element unchanged if the copy throws, and
        // reuses the order rebuilt by the copy constructor.
        XMLElement copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// Per-call state of NextElement while it reads one element.
struct XMLParser::ElementState {
    std::wstring mAttributeName;
    std::wstring mAttributeValue;
    // Characters of the attributes already added, counted toward the element's length.
    size_t mAttributeLength = 0;
    // White space followed something already stored; Store turns it into one space in text, or
    // into the end of a name or attribute in a start tag.
    bool mSawSpace = false;
    bool mInQuotes = false;
    // A closing quote has come since the last '=', so an empty quoted value such as x="" still
    // counts as given when white space follows.
    bool mQuoteClosed = false;
    // The tag name ended at white space, so later characters build attributes.
    bool mInAttributes = false;
    // An unquoted '=' was seen, so characters go to the value instead of the name.
    bool mSawEquals = false;
    // The last character added to the pending attribute stood inside quotes: a quoted '/'
    // is text, an unquoted one at the end of the tag marks it self-closing.
    bool mLastCharQuoted = false;
};

XMLParser::~XMLParser() { CloseFile(); }

void XMLParser::CloseFile()
{
    if (mFile != nullptr)
        PakFClose(mFile);
    mFile = nullptr;
}

bool XMLParser::OpenFile(const std::string& fileName)
{
    CloseFile();
    // Characters pushed back while reading the previous file must not carry over into this one.
    mPushedBack.clear();
    mFile = PakFOpen(fileName.c_str(), "r");
    if (mFile == nullptr) {
        // No line is being read, so the error is reported at line zero.
        mLine = 0;
        Fail("Unable to open file " + fileName);
        return false;
    }
    // With a forced encoding, the reader set beforehand is kept and no mark is looked for.
    if (!mEncodingForced) {
        // The size is taken first so that the probes below read only bytes the file has; each byte
        // read is pushed back, last first, so reading restarts at byte zero.
        PakFSeek(mFile, 0, SEEK_END);
        const int32_t size = PakFTell(mFile);
        PakFSeek(mFile, 0, SEEK_SET);
        // The mark stays in the input; the chosen reader skips it.
        mReadChar = &XMLParser::GetAsciiChar;
        bool isUTF16 = false;
        if (size >= 2) {
            const int first = PakFGetC(mFile);
            const int second = PakFGetC(mFile);
            // Bytes FF FE read as the unit 0xFEFF and FE FF as 0xFFFE; GetUTF16Char uses that
            // difference to choose the byte order.
            isUTF16 = (first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF);
            if (isUTF16)
                mReadChar = &XMLParser::GetUTF16Char;
            PakUnGetC(second, mFile);
            PakUnGetC(first, mFile);
        }
        // Runs only after the UTF-16 probe has put its bytes back, so it sees the file from its
        // start; any other start keeps the byte reader.
        if (!isUTF16 && size >= 3) {
            const int first = PakFGetC(mFile);
            const int second = PakFGetC(mFile);
            const int third = PakFGetC(mFile);
            if (first == 0xEF && second == 0xBB && third == 0xBF)
                mReadChar = &XMLParser::GetUTF8Char;
            PakUnGetC(third, mFile);
            PakUnGetC(second, mFile);
            PakUnGetC(first, mFile);
        }
    }
    mOpenFileName = fileName;
    // Init comes after the reader is chosen and sets mAtFirstChar, which lets the UTF-8 and UTF-16
    // readers skip the mark.
    Init();
    return true;
}

void XMLParser::Fail(const std::string& text)
{
    mError = text;
    mFailed = true;
}

void XMLParser::Init()
{
    // Resets only what reading one file builds up; the chosen reader, the open file and the
    // pushed-back characters are left as they are.
    mSection.clear();
    mError.clear();
    mLine = 1;
    mFailed = false;
    mAtFirstChar = true;
    mSwapBytes = false;
}

bool XMLParser::AddAttribute(XMLElement* element, const std::string& name, const std::string& value)
{
    // A repeated name replaces the value and is listed again in the order; the return value tells
    // a new name from a repeat.
    const auto [entry, isNew] = element->mAttributes.insert_or_assign(name, value);
    // "/" is the self-closing mark of a tag, not an attribute the caller should iterate.
    if (name != "/")
        element->mAttributeOrder.push_back(entry);
    return isNew;
}

// Reading with no open file ends the input as a clean end of file would.
bool XMLParser::ReadByte(uint8_t* byte) { return mFile != nullptr && PakFRead(byte, 1, 1, mFile) == 1; }

bool XMLParser::GetAsciiChar(char16_t* character, bool* /*error*/)
{
    uint8_t byte = 0;
    if (!ReadByte(&byte))
        return false;
    *character = byte;
    return true;
}

bool XMLParser::GetUTF8Char(char16_t* character, bool* error)
{
    // The loop repeats only to skip a byte-order mark read as the first character.
    for (;;) {
        *error = true;
        // error starts out true, so each early return below reports a bad sequence; only a clean
        // end of file before a lead byte clears it.
        uint8_t lead = 0;
        if (!ReadByte(&lead)) {
            *error = false;
            return false;
        }
        uint32_t value = lead;
        if (lead >= 0x80) {
            // A byte from 0x80 to 0xBF can only continue a sequence, never begin one.
            if ((lead & 0xC0) != 0xC0)
                return false;
            int continuationCount = 0;
            uint32_t payload = 0;
            // The lead's high bits give the number of continuation bytes and its low bits the top
            // of the value; leads from 0xFC up are refused.
            if ((lead & 0xE0) == 0xC0) {
                continuationCount = 1;
                payload = lead & 0x1F;
            } else if ((lead & 0xF0) == 0xE0) {
                continuationCount = 2;
                payload = lead & 0x0F;
            } else if ((lead & 0xF8) == 0xF0) {
                continuationCount = 3;
                payload = lead & 0x07;
            } else if ((lead & 0xFC) == 0xF8) {
                continuationCount = 4;
                payload = lead & 0x03;
            } else {
                return false;
            }
            value = payload;
            uint8_t firstContinuation = 0;
            for (int i = 0; i < continuationCount; ++i) {
                uint8_t byte = 0;
                if (!ReadByte(&byte) || (byte & 0xC0) != 0x80)
                    return false;
                if (i == 0)
                    firstContinuation = byte;
                // Each continuation adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
                value = (value << 6) | (byte & 0x3F);
            }
            // A sequence is overlong when a shorter one could hold its value: a two-byte lead of
            // C0 or C1, or a zero payload whose first continuation lacks the bits that need this
            // length, as E0 followed by 80 to 9F.
            const bool overlong = (continuationCount == 1 && (lead == 0xC0 || lead == 0xC1)) ||
                                  (continuationCount == 2 && payload == 0 && (firstContinuation & 0x20) == 0) ||
                                  (continuationCount == 3 && payload == 0 && (firstContinuation & 0x30) == 0) ||
                                  (continuationCount == 4 && payload == 0 && (firstContinuation & 0x38) == 0);
            if (overlong)
                return false;
        }
        // Surrogate halves and the two non-characters at the top of the 16-bit range are refused.
        if ((value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF)
            return false;
        // The first valid character clears the flag, so only a mark at the very start is skipped;
        // one later in the file reads as a character.
        const bool isFirst = mAtFirstChar;
        mAtFirstChar = false;
        if (value == 0xFEFF && isFirst)
            continue;
        *error = false;
        // A character beyond 16 bits cannot be held, so it reads as a placeholder.
        *character = value > 0xFFFF ? kReplacementChar : static_cast<char16_t>(value);
        return true;
    }
}

bool XMLParser::ReadUnit(char16_t* unit, bool* error)
{
    uint8_t bytes[2] = {};
    const size_t count = mFile != nullptr ? PakFRead(bytes, 1, 2, mFile) : 0;
    if (count == 1)
        *error = true; // a lone trailing byte cannot be a unit
    // Zero bytes means a clean end of file, and error keeps the value the caller set.
    if (count != 2)
        return false;
    *unit = static_cast<char16_t>(bytes[0] | (bytes[1] << 8));
    return true;
}

bool XMLParser::GetUTF16Char(char16_t* character, bool* error)
{
    char16_t unit = 0;
    if (!ReadUnit(&unit, error))
        return false;
    // A first unit of 0xFEFF keeps the byte order; 0xFFFE sets mSwapBytes for every later unit.
    if (mAtFirstChar) {
        mAtFirstChar = false;
        if (unit == 0xFEFF || unit == 0xFFFE) {
            mSwapBytes = unit == 0xFFFE;
            if (!ReadUnit(&unit, error))
                return false;
        }
    }
    if (mSwapBytes)
        unit = SwapBytes(unit);
    // Any unit in the surrogate range takes the next unit as its partner, which must lie in 0xDC00
    // to 0xDFFF; an end of file between the two is an error.
    if (unit >= 0xD800 && unit <= 0xDFFF) {
        char16_t second = 0;
        if (!ReadUnit(&second, error)) {
            *error = true;
            return false;
        }
        if (mSwapBytes)
            second = SwapBytes(second);
        if (second < 0xDC00 || second > 0xDFFF) {
            *error = true;
            return false;
        }
        // The pair stands for a character beyond 16 bits, which cannot be held.
        unit = kReplacementChar;
    }
    *character = unit;
    return true;
}

bool XMLParser::ReadNextChar(char16_t* character, bool* error)
{
    // A pushed string comes back in its own order, and error keeps the value the caller set.
    if (!mPushedBack.empty()) {
        *character = mPushedBack.back();
        mPushedBack.pop_back();
        return true;
    }
    *error = false;
    return (this->*mReadChar)(character, error);
}

bool XMLParser::PushBack(const std::u16string& characters)
{
    // Only a self-closing tag's end tag or one '<' is ever pushed, and each is read back
    // before the next push; a pile beyond that would mean the stack grows without bound.
    if (mPushedBack.size() > kMaxPushedBackSlack) {
        Fail("Element Too Long");
        return false;
    }
    // The characters are stored reversed so that back() holds the string's first character: "</a>"
    // lies as '>', 'a', '/', '<'.
    mPushedBack.insert(mPushedBack.end(), characters.rbegin(), characters.rend());
    return true;
}

bool XMLParser::NextElement(XMLElement* element)
{
    for (;;) {
        // Every field is reset on each pass, because a skipped comment leaves its text in the
        // element.
        element->mType = XMLElement::TYPE_NONE;
        // The path is taken before the tag changes it, so a start tag carries its parent's path
        // and an end tag the path that still includes itself.
        element->mSection = mSection;
        element->mValue.clear();
        element->mInstruction.clear();
        element->mAttributeOrder.clear();
        element->mAttributes.clear();

        ElementState state;
        Step step = Step::Continue;
        while (step == Step::Continue) {
            char16_t character = 0;
            bool error = false;
            if (!ReadNextChar(&character, &error)) {
                // A clean end of file between elements returns false with no error recorded.
                if (error)
                    Fail("Illegal Character");
                if (element->mType != XMLElement::TYPE_NONE)
                    Fail("Unexpected End of File");
                return false;
            }
            if (character == '\n')
                ++mLine;
            step = HandleChar(element, state, character);
            // Finished attributes count through mAttributeLength, so a tag with endless attributes
            // is bounded too.
            const size_t held = element->mValue.size() + element->mInstruction.size() +
                                state.mAttributeName.size() + state.mAttributeValue.size() + state.mAttributeLength;
            if (step != Step::Failed && held > kMaxElementLength) {
                Fail("Element Too Long");
                return false;
            }
        }
        if (step == Step::Failed)
            return false;
        if (!state.mAttributeName.empty())
            FinishAttribute(element, state);
        // Entities are decoded only after the whole value is read, outside the length bound.
        element->mValue = DecodeXMLEntities(element->mValue);
        // A skipped comment loops to read the next element into the same object.
        if (element->mType != XMLElement::TYPE_COMMENT || mReturnComments)
            return true;
    }
}

XMLParser::Step XMLParser::HandleChar(XMLElement* element, ElementState& state, const char16_t character)
{
    int32_t& type = element->mType;
    // A comment runs to the first '>' preceded by "--", with quotes and '<' as plain text; it is
    // entered only when white space follows a name of exactly "!--".
    if (type == XMLElement::TYPE_COMMENT) {
        std::string& body = element->mInstruction;
        body += LowByte(character);
        if (character == '>' && body.size() >= 3 && body.compare(body.size() - 3, 2, "--") == 0) {
            body.resize(body.size() - 3);
            return Step::Finish;
        }
        return Step::Continue;
    }
    // The target goes to mValue until white space starts the body, which keeps that space: <?xml
    // version="1.0"?> gives "xml" and " version="1.0"".
    if (type == XMLElement::TYPE_INSTRUCTION) {
        const bool inBody = !element->mInstruction.empty() || IsWhiteSpace(character);
        std::string& text = inBody ? element->mInstruction : element->mValue;
        text += LowByte(character);
        if (character == '>' && text.size() >= 2 && text[text.size() - 2] == '?') {
            text.resize(text.size() - 2);
            return Step::Finish;
        }
        return Step::Continue;
    }
    // Quote characters are kept only in text; inside tags they just switch quoting on and off.
    if (character == '"') {
        state.mInQuotes = !state.mInQuotes;
        if (!state.mInQuotes)
            state.mQuoteClosed = true;
        if (type == XMLElement::TYPE_NONE || type == XMLElement::TYPE_TEXT)
            return Store(element, state, character);
        return Step::Continue;
    }
    // Inside quotes every character is stored, '<', '>' and white space included.
    if (state.mInQuotes)
        return Store(element, state, character);
    if (character == '<') {
        // The '<' ends the text and is pushed back, so the next call begins the tag with it.
        if (type == XMLElement::TYPE_TEXT)
            return PushBack(u"<") ? Step::Finish : Step::Failed;
        if (type == XMLElement::TYPE_NONE) {
            type = XMLElement::TYPE_START;
            return Step::Continue;
        }
        Fail("Unexpected '<'");
        return Step::Failed;
    }
    if (character == '>') {
        if (type == XMLElement::TYPE_START)
            return EndStartTag(element, state);
        if (type == XMLElement::TYPE_END)
            return EndEndTag(element);
        Fail("Unexpected '>'");
        return Step::Failed;
    }
    // Only directly after '<' does '/' make an end tag and '?' an instruction.
    if (type == XMLElement::TYPE_START && element->mValue.empty()) {
        if (character == '/') {
            type = XMLElement::TYPE_END;
            return Step::Continue;
        }
        if (character == '?') {
            type = XMLElement::TYPE_INSTRUCTION;
            return Step::Continue;
        }
    }
    if (IsWhiteSpace(character)) {
        // White space before anything is stored is dropped, and trailing space is never written,
        // since only a following character writes it.
        if (!element->mValue.empty())
            state.mSawSpace = true;
        if (type == XMLElement::TYPE_START && element->mValue == "!--")
            type = XMLElement::TYPE_COMMENT;
        return Step::Continue;
    }
    if (character <= 32) {
        Fail("Illegal Character");
        return Step::Failed;
    }
    return Store(element, state, character);
}

XMLParser::Step XMLParser::Store(XMLElement* element, ElementState& state, const char16_t character)
{
    int32_t& type = element->mType;
    if (type == XMLElement::TYPE_NONE)
        type = XMLElement::TYPE_TEXT;
    if (type == XMLElement::TYPE_TEXT || type == XMLElement::TYPE_END) {
        // A run of white space between stored characters becomes one space.
        if (state.mSawSpace) {
            element->mValue += ' ';
            state.mSawSpace = false;
        }
        // Names and text keep only the low byte of each character, while attribute names and
        // values keep the whole unit.
        element->mValue += LowByte(character);
        return Step::Continue;
    }

    // A start tag: its name, then, after white space, its attributes.
    if (!state.mInAttributes) {
        if (!state.mSawSpace) {
            element->mValue += LowByte(character);
            return Step::Continue;
        }
        state.mInAttributes = true;
        state.mSawSpace = false;
        state.mSawEquals = false;
    }
    // In a = b, the space before '=' is not a break, the '=' sets mSawEquals, and the space after
    // it waits for a value, so b becomes the value of a.
    if (state.mSawSpace) {
        // White space ends the pending attribute unless it only separates the name from its
        // '=' or the '=' from its value.
        const bool finishes = state.mSawEquals ? !state.mAttributeValue.empty() || state.mQuoteClosed
                                               : character != '=';
        if (finishes)
            FinishAttribute(element, state);
        state.mSawSpace = false;
    }
    // An '=' inside quotes belongs to the value.
    if (character == '=' && !state.mInQuotes) {
        state.mSawEquals = true;
        state.mQuoteClosed = false;
        return Step::Continue;
    }
    std::wstring& text = state.mSawEquals ? state.mAttributeValue : state.mAttributeName;
    text += static_cast<wchar_t>(character);
    state.mLastCharQuoted = state.mInQuotes;
    return Step::Continue;
}

void XMLParser::FinishAttribute(XMLElement* element, ElementState& state)
{
    // Entities are decoded on the wide text, before it is converted to the application's strings.
    const std::string name = WStringToAppString(DecodeXMLEntitiesW(state.mAttributeName));
    const std::string value = WStringToAppString(DecodeXMLEntitiesW(state.mAttributeValue));
    // These lengths count toward the element bound checked in NextElement.
    state.mAttributeLength += name.size() + value.size();
    AddAttribute(element, name, value);
    state.mAttributeName.clear();
    state.mAttributeValue.clear();
    // Clearing mSawEquals makes the next characters start a new name.
    state.mSawEquals = false;
}

XMLParser::Step XMLParser::EndStartTag(XMLElement* element, ElementState& state)
{
    std::string& name = element->mValue;
    // A '/' written outside quotes as the last character of the tag, whether it ends the
    // name, a pending attribute or stands alone, marks the tag self-closing.
    bool selfClosing = false;
    // <a/> ends the name with '/'; <a /> leaves "/" as the pending name; <a x="1"/> leaves the
    // value "1/" with an unquoted last character; <a x="1/"> is not self-closing.
    if (state.mInAttributes) {
        std::wstring& pending = state.mSawEquals ? state.mAttributeValue : state.mAttributeName;
        if (!pending.empty() && pending.back() == L'/' && !state.mLastCharQuoted) {
            pending.pop_back();
            selfClosing = true;
        }
        if (!state.mAttributeName.empty())
            FinishAttribute(element, state);
    } else if (!name.empty() && name.back() == '/') {
        name.pop_back();
        selfClosing = true;
    }

    // Both the number of open tags and the length of their path are bounded, so that a file
    // of endlessly opened tags cannot make the path (copied into every element) grow unbounded.
    const auto slashes = static_cast<size_t>(std::count(mSection.begin(), mSection.end(), '/'));
    // This is the depth after the tag: "a/b" holds one slash and two open tags, so the new tag
    // makes three.
    const size_t depth = mSection.empty() ? 1 : slashes + 2;
    if (depth > kMaxNestingDepth || mSection.size() + 1 + name.size() > kMaxElementLength) {
        Fail("Nesting Too Deep");
        return Step::Failed;
    }
    // The made-up end tag is read by the next call, which closes the path as a written one would.
    if (selfClosing) {
        std::u16string endTag = u"</";
        for (const char byte : name)
            endTag += static_cast<char16_t>(static_cast<unsigned char>(byte));
        endTag += u'>';
        if (!PushBack(endTag))
            return Step::Failed;
    }
    if (!mSection.empty())
        mSection += '/';
    mSection += name;
    return Step::Finish;
}

XMLParser::Step XMLParser::EndEndTag(XMLElement* element)
{
    const size_t slash = mSection.rfind('/');
    // An end tag with no open tag fails.
    if (slash == std::string::npos && mSection.empty()) {
        Fail("Unexpected End");
        return Step::Failed;
    }
    // Only the innermost open name may close: with "a/b" open, </b> leaves "a" and </a> fails.
    const std::string openName = slash == std::string::npos ? mSection : mSection.substr(slash + 1);
    if (openName != element->mValue) {
        Fail("End '" + element->mValue + "' Doesn't Match Start '" + openName + "'");
        return Step::Failed;
    }
    mSection.resize(slash == std::string::npos ? 0 : slash);
    return Step::Finish;
}

} // namespace Zest
