/*
 * Keeps the ten-row high-score list and reads and writes scoreslists.dat through the shared
 * save-file helpers. Load reads at most kLongestFile bytes and passes them to Decode, which parses
 * the ten records with a SaveFileReader and falls back to the default rows on damage. A refused
 * file sets mKeepRefusedFile, and Save then writes nothing until Insert sets mEnteredSinceLoad.
 * Before writing, Save moves the refused file aside. FindRank and Insert keep the list ordered
 * best first and keep its length unchanged.
 */
#include "game/model/HighScores.h"

#include "framework/app/common/Buffer.h"
#include "game/model/SaveFileReader.h"
#include "game/model/SaveFiles.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kLengthBytes = 2;
constexpr int32_t kNumberBytes = 4;
// Ten records with the longest names; later bytes are ignored and never read.
constexpr size_t kLongestFile = HighScoreStore::kRowCount *
                                (kLengthBytes + Zest::Buffer::kMaxStringLength + 2 * kNumberBytes);

const char* const kUnreadableMessage = "Could not read contents of scoreslists.dat";
const char* const kFileKept = "The file is left as it is, unless a new high score is entered: it is then "
                              "moved to scoreslists.dat.damaged.";

// The ten records, or false when one of them does not fit in the bytes or is damaged.
bool ReadRows(const std::span<const uint8_t> bytes, HighScoreList* rows)
{
    Zest::Buffer buffer;
    buffer.SetData(bytes.data(), static_cast<int32_t>(bytes.size()));
    SaveFileReader reader(buffer);
    // The loop stops at the first damage. The row read in that pass is still appended, but the
    // false result throws the whole list away.
    for (int32_t row = 0; row < HighScoreStore::kRowCount && !reader.IsDamaged(); ++row) {
        std::string name = reader.ReadString();
        const int32_t level = reader.ReadLong();
        const int32_t score = reader.ReadLong();
        rows->emplace_back(std::move(name), level, score);
    }
    return !reader.IsDamaged();
}

HighScoreList DefaultRows()
{
    HighScoreList rows;
    for (int32_t i = 0; i < HighScoreStore::kRowCount; ++i)
        rows.emplace_back("Player 1", 13 - i, 550 - 50 * i);
    return rows;
}

} // namespace

HighScoreEntry::HighScoreEntry(std::string name, const int32_t level, const int32_t score)
    : name(std::move(name)), level(level), score(score)
{
}

HighScoreStore::HighScoreStore() : mScores(DefaultRows()) {}

HighScoreStore::LoadResult HighScoreStore::Load(const std::string& dataFolder, std::string* message)
{
    // Both flags are reset for every load, so a refusal or an entry made before this load does not
    // carry over.
    mEnteredSinceLoad = false;
    mKeepRefusedFile = false;
    // Later bytes are ignored, so only the longest file the records can make is read.
    std::vector<uint8_t> bytes;
    bool complete = false;
    switch (ReadSaveFile(dataFolder + kFileName, kLongestFile, &bytes, &complete)) {
    case SaveFileRead::Missing:
        mScores = DefaultRows();
        return LoadResult::Missing;
    case SaveFileRead::Unreadable:
        // Ten empty rows with score 0 mean that any positive score ranks first: a score of 1 gives
        // rank 0.
        mScores.assign(kRowCount, HighScoreEntry("", 0, 0));
        mKeepRefusedFile = true;
        *message = std::string(kUnreadableMessage) + "\n\nThe high-score list starts empty. " + kFileKept;
        return LoadResult::Refused;
    case SaveFileRead::Read:
        break;
    }
    const LoadResult result = Decode(bytes, message);
    // A successful decode clears the keep flag, and a refused one sets it.
    mKeepRefusedFile = result == LoadResult::Refused;
    return result;
}

HighScoreStore::LoadResult HighScoreStore::Decode(const std::span<const uint8_t> bytes, std::string* message)
{
    // Bytes after the longest ten records are never read.
    HighScoreList rows;
    // first() is given the smaller of the two sizes, so a short file passes its full length and
    // the reader reports the missing bytes as damage.
    if (!ReadRows(bytes.first(std::min(bytes.size(), kLongestFile)), &rows)) {
        mScores = DefaultRows();
        *message = std::string(kUnreadableMessage) + ": the file is damaged.\n\nThe default high scores are used. " +
                   kFileKept;
        return LoadResult::Refused;
    }
    mScores = std::move(rows);
    return LoadResult::Loaded;
}

bool HighScoreStore::Save(const std::string& dataFolder)
{
    const std::string path = dataFolder + kFileName;
    // A refused file is kept unless something new needs writing.
    if (mKeepRefusedFile && !mEnteredSinceLoad)
        return true;
    // If the refused file cannot be moved aside, the save stops here, before any bytes are
    // written.
    if (!MoveRefusedFileAside(dataFolder, kFileName, &mKeepRefusedFile))
        return false;

    Zest::Buffer buffer;
    // Each record is written as name, level, score, the order in which ReadRows reads it back.
    for (const HighScoreEntry& row : mScores) {
        buffer.WriteString(row.name);
        buffer.WriteLong(row.level);
        buffer.WriteLong(row.score);
    }
    return WriteSaveFile(path, buffer);
}

int32_t HighScoreStore::FindRank(const int32_t score) const
{
    // The scan runs from the best row down. With scores 550, 500, 450 and so on, a score of 500
    // passes 550 and the equal 500, then stops at 450 and gives index 2.
    for (size_t i = 0; i < mScores.size(); ++i) {
        if (mScores[i].score < score)
            return static_cast<int32_t>(i);
    }
    // A score no higher than every row's score, including one equal to the last row's, does not
    // rank.
    return -1;
}

int32_t HighScoreStore::Insert(const std::string& name, const int32_t level, const int32_t score)
{
    const int32_t rank = FindRank(score);
    if (rank < 0)
        return -1;
    mScores.insert(mScores.begin() + rank,
                   HighScoreEntry(name.substr(0, Zest::Buffer::kMaxStringLength), level, score));
    // Dropping the last row keeps the list at the same number of rows.
    mScores.pop_back();
    // This flag lets the next Save write even when the file on disk was refused.
    mEnteredSinceLoad = true;
    return rank;
}
