/*
 * Checks how the application keeps its volumes apart from what it sends to the music and sound
 * managers. Muting is a count: while it is above zero the managers get 0, and the stored values
 * are sent once it is back at zero. The fixture calls Init before setting volumes, so the
 * recording managers are there to receive them.
 */
#include "TestApp.h"

using namespace Vask;
using namespace VaskTest;

namespace
{

struct Volumes : AppTest
{
    void SetUp() override
    {
        AppTest::SetUp();
        app = std::make_unique<TestApp>();
        app->Init();
        app->SetMusicVolume(0.6);
        app->SetSfxVolume(0.7);
    }
    // The application writes its settings when it goes: before the fixture's folders do.
    void TearDown() override
    {
        app.reset();
        AppTest::TearDown();
    }
    std::unique_ptr<TestApp> app;
};

} // namespace

TEST_F(Volumes, MutingNests)
{
    app->Mute(false);
    app->Mute(false);
    EXPECT_TRUE(app->IsMuted());
    app->Unmute(false);
    EXPECT_TRUE(app->IsMuted()) << "two Mute calls need two Unmute calls";
    EXPECT_EQ(app->music->volume, 0.0f);
    EXPECT_EQ(app->sound->volume, 0.0);
    app->Unmute(false);
    EXPECT_FALSE(app->IsMuted());
    EXPECT_EQ(app->music->volume, 0.6f);
    EXPECT_EQ(app->sound->volume, 0.7);

    // A value no setter would send, so reading 0.6 afterwards proves that the surplus Unmute sent
    // the volume again; the count must stop at 0, not go to -1.
    app->music->volume = -1.0f;
    app->Unmute(false);
    EXPECT_EQ(app->mMuteCount, 0);
    EXPECT_EQ(app->music->volume, 0.6f) << "the stored volumes are sent again";
}

TEST_F(Volumes, SettingWhileMutedStoresAndSendsZero)
{
    app->Mute(false);
    app->SetMusicVolume(0.4);
    app->SetSfxVolume(0.3);
    // The getters give the stored volume even while the managers hold 0.
    EXPECT_EQ(app->GetMusicVolume(), 0.4);
    EXPECT_EQ(app->GetSfxVolume(), 0.3);
    EXPECT_EQ(app->music->volume, 0.0f);
    EXPECT_EQ(app->sound->volume, 0.0);
    app->Unmute(false);
    EXPECT_EQ(app->music->volume, 0.4f);
    EXPECT_EQ(app->sound->volume, 0.3);
}

TEST_F(Volumes, MasterVolumeIsTheSfxVolume)
{
    app->SetMasterVolume(0.3);
    EXPECT_EQ(app->GetSfxVolume(), 0.3);
    EXPECT_EQ(app->GetMasterVolume(), 0.3);
    EXPECT_EQ(app->sound->master, 0.3);
}

TEST_F(Volumes, PlaySampleOnlyWithALoadedSound)
{
    // Sample 7 plays twice, the second time with its pan set before it starts; sample 8 leaves
    // nothing in the log.
    app->PlaySample(7);
    app->PlaySample(7, -40);
    app->PlaySample(8);
    EXPECT_EQ(app->sound->log, (std::vector<std::string>{"play autorelease", "pan -40", "play autorelease"}));
}

TEST(VolumesBeforeInit, SettersOnlyStore)
{
    // Without Init these calls must work with no managers to send to.
    VaskAppBase app;
    app.SetMusicVolume(0.2);
    app.SetSfxVolume(0.1);
    app.Mute(false);
    app.PlaySample(1);
    EXPECT_EQ(app.GetMusicVolume(), 0.2);
    EXPECT_EQ(app.GetSfxVolume(), 0.1);
    EXPECT_TRUE(app.IsMuted());
}
