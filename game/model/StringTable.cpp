/*
 * Reads the strings file element by element, storing every start element of the key section under
 * its mValue with the text of its "value" attribute. Lookups then answer from the map.
 * GetGameString reaches the process's single table through the holder.
 */
#include "game/model/StringTable.h"

#include "framework/app/common/Debug.h"
#include "framework/resources/XMLParser.h"

namespace {

// Keys are the elements directly inside the top-level element.
const char* const kKeySection = "Strings";
const char* const kValueAttribute = "value";

} // namespace

bool StringTable::Load(const std::string& fileName, std::string* message)
{
    Zest::XMLParser parser;
    // Failing to open the file is the only way Load returns false; a parse error later in the file
    // still returns true.
    if (!parser.OpenFile(fileName)) {
        *message = parser.GetErrorText();
        return false;
    }
    Zest::XMLElement element;
    while (parser.NextElement(&element)) {
        if (element.mType != Zest::XMLElement::TYPE_START || element.mSection != kKeySection)
            continue;
        const auto value = element.mAttributes.find(kValueAttribute);
        SetString(element.mValue, value != element.mAttributes.end() ? value->second : std::string());
    }
    // The texts read so far stay usable; the content check reports a damaged file in full.
    if (parser.HasFailed())
        Zest::OutputDebug("%s\r\n", parser.GetErrorText().c_str());
    return true;
}

std::string StringTable::GetString(const std::string& key) const
{
    const auto found = mStrings.find(key);
    // A missing key gives the prefix followed by the key, e.g. "title" gives "error::not found
    // title", so a gap shows on screen instead of failing.
    return found != mStrings.end() ? found->second : kNotFoundPrefix + key;
}

void StringTable::SetString(const std::string& key, const std::string& text) { mStrings[key] = text; }

std::string GetGameString(const std::string& key) { return StringTableHolder::Instance().GetString(key); }
