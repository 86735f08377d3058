/*
 * Tests the feature carrier: a ball on a thread that swings towards its owner's tile, drops a lock
 * on it, and then reports itself done. RecordingOwner plays the owner: it serves the tile's centre
 * and lock state and counts lock drops and done calls, while RecordingImage captures every picture
 * the carrier blits during DrawOverlay. Each test builds a carrier from CarrierFor's description
 * through MakeCarrier, which fills in the images and owner. It then drives the carrier with Update
 * and the world's Step in main-loop order and checks the owner's records, the carrier's counters
 * and alpha, and the drawn matrices. The last test checks that destroying a carrier returns the
 * engine's body, fixture and joint counts to their baseline.
 */
#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Matrix3.h"
#include "game/physics/PhysicsSetup.h"
#include "game/entities/FeatureCarrier.h"
#include "game/entities/FeatureCarrierOwner.h"
#include "platform/physics/World.h"
#include "tests/game/physics/EngineCounts.h"
#include "tests/game/physics/PhysicsTestWorld.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace XtremaPHX2D;
using Tests::CountEngineObjects;
using Tests::EngineCounts;

// The board's tiles are the session's; the carrier only hands its tile back to its owner,
// so any address stands for one.
char gTileToken;
// Within this file the tile pointer is only passed along and compared by address in
// RecordingOwner.
BoardTile* const kTile = reinterpret_cast<BoardTile*>(&gTileToken);

// An owner with one tile at a fixed centre, which records what the carrier asks of it.
class RecordingOwner : public FeatureCarrierOwner {
public:
    explicit RecordingOwner(const Vec2& centre) : mCentre(centre) {}

    // Fails the test if the carrier asks about any tile but the one its description named, and
    // always answers with the fixed centre.
    Vec2 GetTileCenter(const BoardTile* const tile) const override
    {
        EXPECT_EQ(tile, kTile);
        return mCentre;
    }
    // Answers for every tile alike, so setting mLocked before a carrier is made models a tile that
    // is already taken.
    bool IsTileLocked(const BoardTile*) const override { return mLocked; }
    // Any second lock on a locked tile fails the test at once, and mDrops lets a test insist on
    // exactly one drop per swing.
    void DropLockOn(BoardTile* const tile, Zest::Image* const lockImage) override
    {
        EXPECT_EQ(tile, kTile);
        EXPECT_FALSE(mLocked) << "a locked tile got a second lock";
        mLocked = true;
        mLockImage = lockImage;
        ++mDrops;
    }
    // Keeps the last carrier and a call count, so a test can insist on exactly one done call and
    // that it came from this carrier.
    void OnCarrierDone(FeatureCarrier* const carrier) override
    {
        mDoneCarrier = carrier;
        ++mDoneCalls;
    }

    Vec2 mCentre;
    bool mLocked = false;
    Zest::Image* mLockImage = nullptr;
    int mDrops = 0;
    FeatureCarrier* mDoneCarrier = nullptr;
    int mDoneCalls = 0;
};

// Records the transformed pictures drawn on it, with their matrices and colours.
class RecordingImage : public Zest::Image {
public:
    struct Picture {
        const Zest::Image* mSource;
        float mX, mY;
        Zest::Matrix3 mMatrix;
        Zest::Color mColor;
    };

    // Sized so that the positions these tests draw at, shifted by kOrigin, fall inside it.
    RecordingImage()
    {
        mWidth = 2000;
        mHeight = 2000;
    }
    // The thread's line leaves no record, so only blitted pictures are counted.
    void DrawLineAA(double, double, double, double, const Zest::Color&, int) override {}
    // Only the source, destination point, matrix and colour are kept; the other arguments are
    // ignored.
    void BltMatrix(Image* const src, const float x, const float y, const Zest::Matrix3& matrix, const Zest::Rect&,
                   const Zest::Color& color, int, const Zest::Rect&, bool) override
    {
        mPictures.push_back({src, x, y, matrix, color});
    }

    std::vector<Picture> mPictures;
};

// The drawing context keeps the world's negative coordinates on its destination.
constexpr int kOrigin = 500;

// The event's carrier for a tile centred on `centre`: a hard wooden ball on a 500-pixel
// thread from straight above the tile, starting with the thread horizontal on the side the
// carrier comes from.
FeatureCarrierDesc CarrierFor(const Vec2& centre, const int32_t side)
{
    FeatureCarrierDesc desc;
    desc.mBodyType = BODY_3DOF;
    desc.mPrimitiveType = PRIMITIVE_CIRCLE;
    desc.mSize = Vec2(12.0f, 0.0f);
    desc.mMass = 330.0f;
    desc.mMaterialName = "wood_hard";
    desc.mCategoryName = "feature_carrier";
    // The anchor sits 500 px straight above the tile centre, e.g. (700, -100) for a tile at (700,
    // 400).
    desc.mAnchor = Vec2(centre.x, centre.y - 500.0f);
    const bool fromLeft = side == SIDE_LEFT;
    // The ball starts level with the anchor, 500 px to the side it comes from. For a left carrier
    // and tile (700, 400) this is (200, -100) at 90 degrees, and the right-hand twin is (1200,
    // -100) at -90 degrees, the same poses the drawing test uses.
    desc.mPlacement = Vec3(centre.x + (fromLeft ? -500.0f : 500.0f), centre.y - 500.0f,
                           xtrDegToRad(fromLeft ? 90.0f : -90.0f));
    desc.mSide = side;
    desc.mTargetTile = kTile;
    // With this scale, the drawing test expects a draw scale of 5 with the thread horizontal and 1
    // hanging straight down.
    desc.mScale = 4.0f;
    return desc;
}

class FeatureCarrierTest : public Tests::PhysicsWorldTest {
protected:
    void SetUp() override
    {
        Tests::PhysicsWorldTest::SetUp();
        SetUpPhysicsWorld();
        mCarrierImage.mWidth = mCarrierImage.mHeight = 20;
        mLockImage.mWidth = mLockImage.mHeight = 20;
    }

    // The shadow reuses the carrier image so the drawing test can check both pictures' source. A
    // wrong entity type records a failure and returns null, and the owner is set only on success.
    // The owner must outlive the carrier's updates.
    FeatureCarrier* MakeCarrier(FeatureCarrierDesc& desc, RecordingOwner& owner)
    {
        desc.mCarrierImage = &mCarrierImage;
        desc.mShadowImage = &mCarrierImage;
        desc.mLockImage = &mLockImage;
        auto* const carrier = dynamic_cast<FeatureCarrier*>(Make(desc));
        EXPECT_NE(carrier, nullptr);
        if (carrier != nullptr)
            carrier->SetOwner(&owner);
        return carrier;
    }

    // Each call draws onto a fresh screen, so the result holds only this one overlay. The
    // translation makes every recorded x and y the world value plus 500.
    static RecordingImage Draw(FeatureCarrier& carrier)
    {
        RecordingImage screen;
        Zest::Graphics g(&screen);
        g.Translate(kOrigin, kOrigin);
        carrier.DrawOverlay(&g);
        return screen;
    }

    Zest::Image mCarrierImage;
    Zest::Image mLockImage;
};

struct SwingCase {
    const char* mName;
    // Updates per drawn frame; the world gets half of it while a carrier delivers.
    float mFraction;
    float mTileX;
    int32_t mSide;
};

TEST_F(FeatureCarrierTest, ACarrierDropsItsLockOnItsTileInTimeAndEndsTwentyOneUpdatesLater)
{
    const SwingCase swings[] = {
        {"from the left, 100 frames a second", 1.0f, 700.0f, SIDE_LEFT},
        {"from the left, 60 frames a second", 1.667f, 700.0f, SIDE_LEFT},
        {"from the right, 100 frames a second", 1.0f, 300.0f, SIDE_RIGHT},
        {"from the right, 60 frames a second", 1.667f, 300.0f, SIDE_RIGHT},
    };
    for (const SwingCase& swing : swings) {
        SCOPED_TRACE(swing.mName);
        const Vec2 centre(swing.mTileX, 400.0f);
        RecordingOwner owner(centre);
        FeatureCarrierDesc desc = CarrierFor(centre, swing.mSide);
        FeatureCarrier* const carrier = MakeCarrier(desc, owner);
        ASSERT_NE(carrier, nullptr);

        // The main loop's frame: the fixed updates it owes, then the world's step, then the
        // drawing.
        int32_t firstNear = -1;
        int32_t doneAt = -1;
        float owed = 0.0f;
        for (int frame = 0; frame < 1000 && doneAt < 0; ++frame) {
            // The frame's fraction accumulates into owed updates. At 1.667 the first frame runs
            // one update and keeps 0.667 owed, and the next has 2.334, so it runs two and keeps
            // 0.334.
            for (owed += swing.mFraction; owed >= 1.0f && doneAt < 0; owed -= 1.0f) {
                carrier->Update();
                // Nearness uses the horizontal distance alone, and firstNear keeps the counter of
                // the first near update.
                const bool near = std::fabs(carrier->absPlacement().x - centre.x) < FeatureCarrier::kDropDistance;
                if (near && firstNear < 0)
                    firstNear = carrier->GetCounter();
                if (carrier->IsDone())
                    doneAt = carrier->GetCounter();
            }
            Step(swing.mFraction / 2.0f, 1);
            // Read before drawing, because DrawOverlay itself moves the alpha by one fade step.
            const int32_t before = carrier->GetAlpha();
            const float x = carrier->absPlacement().x;
            // A left carrier starts at x 200 and a right one at x 800, so crossed means it has
            // passed x 515 in its direction of travel.
            const bool crossed = swing.mSide == SIDE_LEFT ? x > 515.0f : x < 515.0f;
            Draw(*carrier);
            // Past the line each draw fades out by 5, down to 0, and before it fades in by 15, up
            // to 255. For example, alpha 250 before the line becomes 255.
            const int32_t expected = crossed ? std::max(before - 5, 0) : std::min(before + 15, 255);
            ASSERT_EQ(carrier->GetAlpha(), expected) << "frame " << frame << " at x " << x;
        }

        ASSERT_EQ(owner.mDrops, 1);
        EXPECT_EQ(owner.mLockImage, &mLockImage);
        EXPECT_EQ(carrier->GetDropTime(), firstNear) << "the lock drops as soon as the carrier is near";
        EXPECT_LE(carrier->GetDropTime(), FeatureCarrier::kSwingUpdates);
        // The carrier ends exactly 21 updates after its lock drops.
        EXPECT_EQ(doneAt, carrier->GetDropTime() + 21);
        EXPECT_EQ(owner.mDoneCalls, 1);
        EXPECT_EQ(owner.mDoneCarrier, carrier);

        // Done is done: the carrier waits for its owner to take it away.
        for (int update = 0; update < 50; ++update)
            carrier->Update();
        // Once done, further updates leave the counter where it stopped, and the owner is not told
        // again.
        EXPECT_EQ(carrier->GetCounter(), doneAt);
        EXPECT_EQ(owner.mDoneCalls, 1);
    }
}

TEST_F(FeatureCarrierTest, ACarrierWhoseTileIsTakenGivesUpOnUpdate361)
{
    const Vec2 centre(700.0f, 400.0f);
    RecordingOwner owner(centre);
    owner.mLocked = true;
    FeatureCarrierDesc desc = CarrierFor(centre, SIDE_LEFT);
    FeatureCarrier* const carrier = MakeCarrier(desc, owner);
    ASSERT_NE(carrier, nullptr);

    // The loop stops on the first update that reports done. Its 400 cap lies past 361, so a later
    // give-up would still be caught.
    for (int update = 1; update <= 400 && !carrier->IsDone(); ++update) {
        carrier->Update();
        Step(0.5f, 1);
    }
    EXPECT_EQ(owner.mDrops, 0);
    EXPECT_EQ(carrier->GetDropTime(), -1);
    EXPECT_TRUE(carrier->IsDone());
    EXPECT_EQ(carrier->GetCounter(), 361);
    EXPECT_EQ(owner.mDoneCalls, 1);
}

TEST_F(FeatureCarrierTest, PicturesGrowTowardsTheEndsOfTheSwingAndTheShadowLiesOnTheTileRow)
{
    struct Pose {
        const char* mName;
        Vec3 mPlacement;
        int32_t mSide;
        float mDrawScale;
    };
    const Vec2 centre(700.0f, 400.0f);
    const Pose poses[] = {
        {"thread horizontal, left", {200.0f, -100.0f, xtrDegToRad(90.0f)}, SIDE_LEFT, 5.0f},
        {"thread horizontal, right", {1200.0f, -100.0f, xtrDegToRad(-90.0f)}, SIDE_RIGHT, 5.0f},
        {"hanging straight down", {700.0f, 400.0f, 0.0f}, SIDE_RIGHT, 1.0f},
    };
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.mName);
        RecordingOwner owner(centre);
        // A taken tile keeps the single update from dropping a lock.
        owner.mLocked = true;
        FeatureCarrierDesc desc = CarrierFor(centre, pose.mSide);
        desc.mPlacement = pose.mPlacement;
        FeatureCarrier* const carrier = MakeCarrier(desc, owner);
        ASSERT_NE(carrier, nullptr);
        carrier->Update();
        EXPECT_NEAR(carrier->GetDrawScale(), pose.mDrawScale, 1e-3f);

        const RecordingImage screen = Draw(*carrier);
        ASSERT_EQ(screen.mPictures.size(), 2u);
        const RecordingImage::Picture& shadow = screen.mPictures[0];
        const RecordingImage::Picture& body = screen.mPictures[1];
        // The length of the matrix's first column removes the rotation. Scale 5 at 90 degrees
        // gives the column (0, 5), whose length is 5.
        for (const RecordingImage::Picture* const picture : {&shadow, &body}) {
            EXPECT_EQ(picture->mSource, &mCarrierImage);
            const float scale = std::hypot(picture->mMatrix.m[0][0], picture->mMatrix.m[1][0]);
            EXPECT_NEAR(scale, pose.mDrawScale, 1e-3f);
        }
        // The first draw fades in by one step: the shadow at half the carrier's opacity.
        EXPECT_EQ(body.mColor, Zest::Color(255, 255, 255, 15));
        // Integer half of the body's 15.
        EXPECT_EQ(shadow.mColor, Zest::Color(0, 0, 0, 7));
        EXPECT_NEAR(shadow.mX - kOrigin, pose.mPlacement.x, 0.5f);
        // The shadow follows the body's x but stays on the tile centre's row, whatever the body's
        // height.
        EXPECT_NEAR(shadow.mY - kOrigin, centre.y, 0.5f);
        EXPECT_NEAR(body.mX - kOrigin, pose.mPlacement.x, 0.5f);
        EXPECT_NEAR(body.mY - kOrigin, pose.mPlacement.y, 0.5f);
    }
}

TEST_F(FeatureCarrierTest, ADestroyedCarrierLeavesNoEngineObjectsBehind)
{
    // Taken away mid-swing, and after it has finished.
    for (const int updates : {10, 400}) {
        SCOPED_TRACE(updates);
        const EngineCounts baseline = CountEngineObjects();
        const Vec2 centre(300.0f, 400.0f);
        RecordingOwner owner(centre);
        FeatureCarrierDesc desc = CarrierFor(centre, SIDE_RIGHT);
        FeatureCarrier* const carrier = MakeCarrier(desc, owner);
        ASSERT_NE(carrier, nullptr);
        // One carrier adds exactly one body, one fixture and one joint.
        EXPECT_EQ(CountEngineObjects(),
                  (EngineCounts{baseline.mBodies + 1, baseline.mFixtures + 1, baseline.mJoints + 1}));
        for (int update = 0; update < updates; ++update) {
            carrier->Update();
            Step(0.5f, 1);
        }
        g_ptrSDK->destroyEntity(carrier);
        // Taken out of the fixture's entity list so the fixture does not destroy it a second time.
        mEntities.erase(std::find(mEntities.begin(), mEntities.end(), static_cast<xEntity*>(carrier)));
        EXPECT_EQ(CountEngineObjects(), baseline);
    }
}

} // namespace
