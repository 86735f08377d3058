#pragma once
// Tells MP3 files by their first bytes, so that a file of another kind is refused rather
// than played as noise by the MP3 decoder, which takes any bytes.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Music {

// Bytes of the start searched for the first MPEG audio frame, after any ID3v2 tags.
constexpr size_t kMp3LeadInBytes = 4096;

// Whether the bytes start as an MP3 file: past any ID3v2 tags, a valid MPEG audio frame
// header within kMp3LeadInBytes, whose frame is followed by another frame of the same
// stream (as the decoder needs too). Random bytes hold a header that looks valid every few
// thousand bytes, but almost never two in a row.
bool StartsLikeMp3(const std::vector<uint8_t>& bytes);

} // namespace Music
