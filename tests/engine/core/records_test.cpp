/*
 * Checks what new sample, instrument and automation records hold before anything fills them. Most
 * fields start at fixed values, but each sample record also gets its own GUID when it is built,
 * and that text must be unique and free of colons, tabs and line breaks.
 */
#include "engine/core/guid.h"
#include "engine/core/instrumentsettings.h"
#include "engine/core/sampleautomationbundle.h"
#include "engine/core/samplesettings.h"

#include <gtest/gtest.h>

#include <set>

TEST(SampleSettings, NewRecordHasDocumentedDefaults)
{
    SampleSettings s;
    // The base key 60 lies inside the default key range of 60 to 72, and velocities 0 to 127 cover
    // the whole MIDI range.
    EXPECT_EQ(s.keyboardLow, 60);
    EXPECT_EQ(s.keyboardHigh, 72);
    EXPECT_EQ(s.keyboardBase, 60);
    EXPECT_EQ(s.velocityRangeBottom, 0);
    EXPECT_EQ(s.velocityRangeTop, 127);
    EXPECT_EQ(s.loopEnabled, 0);
    EXPECT_EQ(s.outputPan, 0);
    EXPECT_EQ(s.outputReverb, 0);
    EXPECT_EQ(s.exclusive, 0);
    EXPECT_EQ(s.sampleRate, 44100);
    for (double t : {s.envVolumeDelay, s.envVolumeAttack, s.envVolumeHold, s.envVolumeDecay, s.envVolumeRelease})
        EXPECT_EQ(t, -12000);
    EXPECT_EQ(s.envVolumeSustain, 0);
    EXPECT_EQ(s.envVibLFOFrequency, -16000);
    EXPECT_EQ(s.envVibLFODelay, -12000);
    EXPECT_EQ(s.velocity, 127);
    EXPECT_EQ(s.envVibLFOFrequencyTriSwitch, 1);
    EXPECT_EQ(s.envVolumeReleaseLast, 0.001);
    EXPECT_TRUE(s.keyboardMode);
    EXPECT_FALSE(s.dls1articulation);
    EXPECT_TRUE(s.sampleName.empty());
    EXPECT_FALSE(s.guid.empty());
}

TEST(SampleSettings, GuidsAreUniqueAndSafeToJoin)
{
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i) {
        SampleSettings s;
        EXPECT_EQ(s.guid.find_first_of(":\t\r\n"), std::string::npos) << s.guid;
        // insert() reports false in second when the text is already in the set, which is how a
        // repeated GUID shows.
        EXPECT_TRUE(seen.insert(s.guid).second) << "duplicate " << s.guid;
    }
    EXPECT_EQ(GenerateGUID(false).size(), 32u);
    // 32 digits plus the four dashes of the usual written form.
    EXPECT_EQ(GenerateGUID(true).size(), 36u);
}

TEST(InstrumentSettings, NewRecordIsEmptyAndUsable)
{
    InstrumentSettings inst;
    EXPECT_TRUE(inst.samples.empty());
    inst.samples.push_back(std::make_shared<SampleSettings>());
    EXPECT_EQ(inst.samples.size(), 1u);
    EXPECT_EQ(inst.bank, 0);
    EXPECT_EQ(inst.preset, 0);
    EXPECT_TRUE(inst.name.empty() && inst.uids.empty() && inst.filenames.empty());
}

TEST(SampleAutomationBundle, Defaults)
{
    SampleAutomationBundle b;
    // The key and velocity defaults are the same numbers as in SampleSettings but are checked
    // separately, so changing one record doesn't make the other's test fail.
    EXPECT_EQ(b.keyLow, 60);
    EXPECT_EQ(b.keyHigh, 72);
    EXPECT_EQ(b.keyBase, 60);
    EXPECT_FALSE(b.loopVal);
    EXPECT_TRUE(b.instrumentName.empty());
    EXPECT_EQ(b.velLow, 0);
    EXPECT_EQ(b.velHigh, 127);
}
