/*
 * Implements ModulePlayer over a libxmp context kept as a void pointer and cast back by Context.
 * Load creates, loads and starts the player; Read drains one rendered tick at a time from
 * mPending, and a change of loop count in RenderTick stops reading until BeginNextPass. Restart,
 * SetOrder and SeekMilliseconds move the player and drop pending samples, so no audio from before
 * a move plays after it.
 */
#include "platform/music/ModulePlayer.h"

#include <xmp.h>

#include <algorithm>
#include <cstring>

namespace Music {
namespace {

xmp_context Context(void* context) { return static_cast<xmp_context>(context); }

} // namespace

// Once the player object exists it owns the context, so a failed start returns null and the
// destructor frees the context. Flags 0 ask libxmp for 16-bit stereo.
std::unique_ptr<ModulePlayer> ModulePlayer::Load(const std::vector<uint8_t>& bytes, const int rate)
{
    if (bytes.empty())
        return nullptr;
    const xmp_context context = xmp_create_context();
    if (context == nullptr)
        return nullptr;
    if (xmp_load_module_from_memory(context, bytes.data(), static_cast<long>(bytes.size())) != 0) {
        xmp_free_context(context);
        return nullptr;
    }
    std::unique_ptr<ModulePlayer> player(new ModulePlayer(context));
    if (xmp_start_player(context, rate, 0) != 0)
        return nullptr;
    xmp_module_info info{};
    xmp_get_module_info(context, &info);
    // Without module info the order count is 0, so SetOrder refuses every order.
    player->mOrderCount = info.mod != nullptr ? info.mod->len : 0;
    return player;
}

ModulePlayer::~ModulePlayer()
{
    const xmp_context context = Context(mContext);
    if (xmp_get_player(context, XMP_PLAYER_STATE) == XMP_STATE_PLAYING)
        xmp_end_player(context);
    xmp_release_module(context);
    xmp_free_context(context);
}

bool ModulePlayer::RenderTick()
{
    const xmp_context context = Context(mContext);
    if (xmp_play_frame(context) != 0)
        return false;
    xmp_frame_info info;
    xmp_get_frame_info(context, &info);
    mOrder = info.pos;
    mRow = info.row;
    const auto* samples = static_cast<const int16_t*>(info.buffer);
    // buffer_size is in bytes, halved to int16 samples, two per stereo frame.
    mPending.assign(samples, samples + std::max(info.buffer_size, 0) / static_cast<int>(sizeof(int16_t)));
    mPendingRead = 0;
    // The tick's samples stay pending and are read after BeginNextPass.
    if (info.loop_count != mLoopCount) {
        mLoopCount = info.loop_count;
        return false;
    }
    return true;
}

void ModulePlayer::DropPending()
{
    mPending.clear();
    mPendingRead = 0;
    mPassEnded = false;
}

int ModulePlayer::Read(int16_t* out, const int frames)
{
    int done = 0;
    while (done < frames && !mPassEnded) {
        // A new tick is rendered only once everything pending was read.
        if (mPendingRead == mPending.size()) {
            mPassEnded = !RenderTick();
            continue;
        }
        // Frames of two samples each, limited by what is pending and what is still wanted.
        const size_t frameCount = std::min((mPending.size() - mPendingRead) / 2, static_cast<size_t>(frames - done));
        std::memcpy(out + static_cast<ptrdiff_t>(done) * 2, mPending.data() + mPendingRead, frameCount * 2 * sizeof(int16_t));
        mPendingRead += frameCount * 2;
        done += static_cast<int>(frameCount);
    }
    return done;
}

void ModulePlayer::BeginNextPass() { mPassEnded = false; }

void ModulePlayer::Restart()
{
    xmp_restart_module(Context(mContext));
    DropPending();
    mOrder = 0;
    mRow = 0;
}

bool ModulePlayer::HoldsPattern(const int order) const
{
    xmp_module_info info{};
    xmp_get_module_info(Context(mContext), &info);
    // xxo maps an order to a pattern number; one at or past the pattern count is a marker.
    // SetOrder range-checks order before calling this.
    return info.mod != nullptr && info.mod->xxo[order] < info.mod->pat;
}

bool ModulePlayer::SetOrder(const int order, const int row)
{
    if (order < 0 || order >= mOrderCount)
        return false;
    const xmp_context context = Context(mContext);
    const bool holdsPattern = HoldsPattern(order);
    // The player reports a move to the first order as an error although it makes it, so
    // that move is a restart, which plays from the first pattern even when the first order
    // holds a marker. A marker has no rows to move to, so the row is then left at 0.
    if (order == 0)
        Restart();
    else if (!holdsPattern || xmp_set_position(context, order) < 0)
        return false;
    const int rowMovedTo = holdsPattern ? row : 0;
    if (rowMovedTo > 0)
        xmp_set_row(context, rowMovedTo);
    DropPending();
    mOrder = order;
    mRow = rowMovedTo;
    return true;
}

// Negative times are refused before libxmp is called; Order and Row update only on the next
// rendered tick.
bool ModulePlayer::SeekMilliseconds(const int milliseconds)
{
    if (milliseconds < 0 || xmp_seek_time(Context(mContext), milliseconds) < 0)
        return false;
    DropPending();
    return true;
}

} // namespace Music
