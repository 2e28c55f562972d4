/*
 * Builds races in memory, encodes them to bytes and checks what comes back: a close copy of the
 * race, or the exact reason for refusing it. The accepting tests go through Encode and Decode, or
 * Save and Load, and compare frame by frame within small tolerances. The refusing tests start from
 * a good file and cut, flip or patch it. Patches that should reach the value checks recompute the
 * checksum over the changed bytes, since a stale one would be reported first. The patch helpers
 * know the byte layout themselves, so a change of format has to be repeated in them.
 */
#include "game/replay/ReplayFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>

#include "engine/core/Crc32.h"
#include "engine/store/PreferenceStore.h"
#include "game/replay/ReplayCodec.h"
#include "tests/support/TempDir.h"

namespace {

using game::ReplayData;
using game::ReplayFile;
using game::ReplayHeader;
using game::VehicleState;
using Kind = ReplayFile::Kind;

// A race of `racers` trucks going round a bumpy oval at their own pace, with the pedals and the
// wheel moving as a driver's would; the first one is the player.
ReplayData MakeRace(int racers, int frames, uint32_t seed = 11) {
    // A fixed seed makes the same race on each run. Every jitter call takes the next number from
    // this generator, so adding or moving one changes all the values after it.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> jitter(-1.0f, 1.0f);
    ReplayData data;
    // Kept apart from the length of the state lists, so a test can shorten one racer's list and
    // leave the race's frame count alone.
    data.header.frames = frames;
    data.header.seed = 4242;
    data.header.raceType = 0;
    data.header.laps = 3;
    data.header.track = "Track # 1";
    for (int r = 0; r < racers; ++r) {
        ReplayHeader::Entry e;
        e.templateName = r == 0 ? "PlayerVehicles/Buggy0" : "AIVehicles/Buggy" + std::to_string(r % 4);
        e.racerName = r == 0 ? "You" : "Racer " + std::to_string(r);
        e.player = r == 0;
        data.header.racers.push_back(e);
        std::vector<VehicleState> states;
        // Each racer is a little quicker than the one before: racer 0 gets 0.018, racer 7 gets
        // 0.0208.
        const float pace = 0.02f * (0.9f + 0.02f * static_cast<float>(r));
        float throttle = 0.8f, steer = 0.0f;
        for (int f = 0; f < frames; ++f) {
            // Racer 0 reaches 0.018 * 9000 / 8 = 20.25 radians in 9000 frames, a little over three
            // rounds.
            const float a = pace * static_cast<float>(f) / 8.0f;
            VehicleState s;
            s.Position = {120.0f * std::cos(a) + 3.0f * static_cast<float>(r),
                          0.6f + 0.05f * std::sin(0.7f * f), 60.0f * std::sin(a)};
            // The derivative of the position above: the angle grows by pace / 8 a frame, and at 50
            // frames a second that is pace * 6.25 a second.
            s.Velocity = {-120.0f * std::sin(a) * pace * 6.25f, 0.3f * jitter(rng),
                          60.0f * std::cos(a) * pace * 6.25f};
            s.AngularVelocity = {0.2f * jitter(rng), pace * 6.25f, 0.2f * jitter(rng)};
            s.Rotation = eng::Quaternion::AngleAxis(-a * 57.29578f, {0.0f, 1.0f, 0.0f});
            // The throttle holds for 25 frames and the steer for 10, then each moves by a random
            // amount; the clamp keeps them in the ranges the file's one-byte inputs can hold.
            if (f % 25 == 0) throttle = std::clamp(throttle + 0.3f * jitter(rng), 0.0f, 1.0f);
            if (f % 10 == 0) steer = std::clamp(steer + 0.2f * jitter(rng), -1.0f, 1.0f);
            s.Throttle = throttle;
            // Full brake for the first 30 frames of every 400, so the pedal jumps between its two
            // ends instead of gliding.
            s.Brake = f % 400 < 30 ? 1.0f : 0.0f;
            s.Handbrake = f % 900 < 10 ? 1.0f : 0.0f;
            s.Steer = steer;
            states.push_back(s);
        }
        data.states.push_back(std::move(states));
        // An empty chassis list for each racer keeps the chassis lists lined up with the racers by
        // index; a test that wants chassis turns fills it in.
        data.chassis.emplace_back();
    }
    return data;
}

// The turn from a to b, worked out in double: acos of a float dot product is blind below 0.05 degrees.
float AngleDegrees(const eng::Quaternion& a, const eng::Quaternion& b) {
    // b is conjugated here, so the product below is the turn that separates the two.
    const double ax = a.x, ay = a.y, az = a.z, aw = a.w, bx = -b.x, by = -b.y, bz = -b.z, bw = b.w;
    const double w = aw * bw - ax * bx - ay * by - az * bz;
    const double x = aw * bx + ax * bw + ay * bz - az * by;
    const double y = aw * by - ax * bz + ay * bw + az * bx;
    const double z = aw * bz + ax * by - ay * bx + az * bw;
    // The vector part grows with the sine of half the angle and w with its cosine, so atan2 gives
    // the half angle and any common scale cancels out. A 90 degree turn has 0.7071 in both: 45
    // degrees, doubled to 90. The absolute value of w makes q and -q, which are the same rotation,
    // count as no turn.
    return static_cast<float>(2.0 * std::atan2(std::sqrt(x * x + y * y + z * z), std::fabs(w)) *
                              57.29577951308232);
}

// Lap time, splits and chassis turns are not compared here; the ghost test checks them itself. A
// failed ASSERT leaves only this function, and the calling test carries on.
void ExpectSameRace(const ReplayData& want, const ReplayData& got) {
    ASSERT_EQ(got.header.racers.size(), want.header.racers.size());
    EXPECT_EQ(got.header.track, want.header.track);
    EXPECT_EQ(got.header.seed, want.header.seed);
    EXPECT_EQ(got.header.raceType, want.header.raceType);
    EXPECT_EQ(got.header.laps, want.header.laps);
    EXPECT_FLOAT_EQ(got.header.fixedStep, 0.02f);
    for (size_t r = 0; r < want.header.racers.size(); ++r) {
        EXPECT_EQ(got.header.racers[r].templateName, want.header.racers[r].templateName);
        EXPECT_EQ(got.header.racers[r].racerName, want.header.racers[r].racerName);
        EXPECT_EQ(got.header.racers[r].player, want.header.racers[r].player);
        EXPECT_EQ(got.header.racers[r].chassis, want.header.racers[r].chassis);
        ASSERT_EQ(got.states[r].size(), want.states[r].size());
        // The largest error over all frames is kept and judged once, so a bad track gives one
        // failure per racer and not thousands.
        float worstPos = 0, worstRot = 0, worstVel = 0, worstPedal = 0, worstSteer = 0;
        for (size_t f = 0; f < want.states[r].size(); ++f) {
            const VehicleState& a = want.states[r][f];
            const VehicleState& b = got.states[r][f];
            worstPos = std::max(worstPos, eng::Vector3::Distance(a.Position, b.Position));
            worstRot = std::max(worstRot, AngleDegrees(a.Rotation, b.Rotation));
            worstVel = std::max({worstVel, eng::Vector3::Distance(a.Velocity, b.Velocity),
                                 eng::Vector3::Distance(a.AngularVelocity, b.AngularVelocity)});
            worstPedal = std::max({worstPedal, std::fabs(a.Throttle - b.Throttle),
                                   std::fabs(a.Brake - b.Brake), std::fabs(a.Handbrake - b.Handbrake)});
            worstSteer = std::max(worstSteer, std::fabs(a.Steer - b.Steer));
        }
        EXPECT_LE(worstPos, 0.001f) << "racer " << r;
        EXPECT_LE(worstRot, 0.01f) << "racer " << r;
        EXPECT_LE(worstVel, 0.01f) << "racer " << r;
        // An input rounded to the nearest step is off by half a step at most: 0.5 / 255 = 0.00196
        // for a pedal and 0.5 / 127 = 0.0039 for the steer. The extra 1e-6 allows for float
        // rounding.
        EXPECT_LE(worstPedal, 0.5f / 255.0f + 1e-6f) << "racer " << r;
        EXPECT_LE(worstSteer, 0.5f / 127.0f + 1e-6f) << "racer " << r;
    }
}

// Where the header's checksum sits: after the fixed fields, the names and, in a ghost, the splits.
size_t HeaderCrcAt(const std::vector<uint8_t>& bytes, Kind kind) {
    // The fixed fields take 27 bytes, then come the track name, two names and one byte for each
    // racer. For MakeRace with one racer: 27 + 10 for "Track # 1" + 22 for "PlayerVehicles/Buggy0"
    // + 4 for "You" + 1 = 64. No bounds are checked, so the bytes must be a whole, unpatched file.
    size_t at = 27;
    // A name is one length byte followed by that many characters.
    auto skipName = [&] { at += 1 + bytes[at]; };
    const int racers = bytes[6] | (bytes[7] << 8);
    skipName();
    for (int r = 0; r < racers; ++r) {
        skipName();
        skipName();
        at += 1;
    }
    // A ghost has a two-byte count of splits and four bytes for each.
    if (kind == Kind::Ghost) at += 2 + 4 * static_cast<size_t>(bytes[at] | (bytes[at + 1] << 8));
    return at;
}

// Low byte first, so 101 in two bytes becomes 0x65 0x00. The bytes must already exist; nothing is
// appended.
void Put(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int width) {
    for (int i = 0; i < width; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// Changes a header field and signs the header again, as a careful forger would.
std::vector<uint8_t> Forged(std::vector<uint8_t> bytes, size_t at, uint32_t value, int width) {
    // Found before the patch: with the racer count already changed to 101, the walk over the names
    // would run past the real ones.
    const size_t crcAt = HeaderCrcAt(bytes, Kind::Replay);
    Put(bytes, at, value, width);
    // The checksum covers everything in front of it, so it has to be computed after the patch is
    // in.
    Put(bytes, crcAt, eng::Crc32(std::span<const uint8_t>(bytes).first(crcAt)), 4);
    return bytes;
}

// A one-racer file whose only frame stream is replaced (length and checksum made right).
std::vector<uint8_t> WithStream(const std::vector<uint8_t>& file, const std::vector<uint8_t>& stream) {
    // The racer's block follows the four checksum bytes: four for the stream's length, four for
    // its checksum, then the stream. The header is copied unchanged, so the new stream is read
    // against the frame count of the original file.
    const size_t blockAt = HeaderCrcAt(file, Kind::Replay) + 4;
    std::vector<uint8_t> bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(blockAt));
    bytes.resize(blockAt + 8);
    Put(bytes, blockAt, static_cast<uint32_t>(stream.size()), 4);
    Put(bytes, blockAt + 4, eng::Crc32(stream), 4);
    bytes.insert(bytes.end(), stream.begin(), stream.end());
    return bytes;
}

// Turns the outcome into a single string, so a test can compare acceptance and each reason for
// refusal in the same way.
std::string Refusal(std::span<const uint8_t> bytes, Kind kind = Kind::Replay) {
    ReplayData out;
    std::string why;
    if (ReplayFile::Decode(bytes, kind, out, why)) return "accepted";
    return why;
}

// 9000 frames at 0.02 s are three minutes of racing. Two megabytes over 72000 racer-frames leave
// about 29 bytes for each.
TEST(ReplayFileTest, EightRacerThreeLapRaceRoundTripsWithinTheQuantisationAndUnderTwoMegabytes) {
    const ReplayData race = MakeRace(8, 9000);
    const std::vector<uint8_t> bytes = ReplayFile::Encode(race, Kind::Replay);
    std::printf("8 racers x 9000 frames: %zu bytes (%.1f per racer-frame)\n", bytes.size(),
                static_cast<double>(bytes.size()) / (8.0 * 9000.0));
    EXPECT_LE(bytes.size(), size_t{2} << 20);
    ReplayData back;
    std::string why;
    ASSERT_TRUE(ReplayFile::Decode(bytes, Kind::Replay, back, why)) << why;
    EXPECT_EQ(back.header.frames, 9000);
    ExpectSameRace(race, back);
}

TEST(ReplayFileTest, GhostLapKeepsItsTimeSplitsAndTheBikesChassis) {
    ReplayData lap = MakeRace(1, 600);
    lap.header.racers[0].chassis = true;
    lap.header.lapTime = 41.25f;
    lap.header.splits = {0, 120, 333, 599};
    // One chassis turn per frame, to match the 600 frames of the lap, swinging 20 degrees to
    // either side.
    for (int f = 0; f < 600; ++f)
        lap.chassis[0].push_back(
            {eng::Quaternion::AngleAxis(20.0f * std::sin(0.05f * f), {0.0f, 0.0f, 1.0f})});
    const std::vector<uint8_t> bytes = ReplayFile::Encode(lap, Kind::Ghost);
    ReplayData back;
    std::string why;
    ASSERT_TRUE(ReplayFile::Decode(bytes, Kind::Ghost, back, why)) << why;
    ExpectSameRace(lap, back);
    EXPECT_FLOAT_EQ(back.header.lapTime, 41.25f);
    EXPECT_EQ(back.header.splits, lap.header.splits);
    ASSERT_EQ(back.chassis[0].size(), 600u);
    for (int f = 0; f < 600; f += 37)
        EXPECT_LE(AngleDegrees(back.chassis[0][f].chassisRot, lap.chassis[0][f].chassisRot), 0.01f) << f;
}

TEST(ReplayFileTest, ShortRecordsRepeatTheirLastStateAndNamesArePrintable) {
    ReplayData race = MakeRace(2, 50);
    // The last state left is number 19, and the decoded record must hold it through to frame 49.
    race.states[1].resize(20);  // a racer that left the race early
    // The newline and the 0x01 each become one '?', so the name keeps its nine characters.
    race.header.racers[1].racerName = std::string("Bad\nName\x01", 9);
    ReplayData back;
    std::string why;
    ASSERT_TRUE(ReplayFile::Decode(ReplayFile::Encode(race, Kind::Replay), Kind::Replay, back, why)) << why;
    ASSERT_EQ(back.states[1].size(), 50u);
    EXPECT_LE(eng::Vector3::Distance(back.states[1][49].Position, race.states[1][19].Position), 0.001f);
    EXPECT_EQ(back.header.racers[1].racerName, "Bad?Name?");
}

// Asks for the reason too: a file cut at any length must be called truncated, not blamed on its
// checksum. The race is small because every prefix is decoded.
TEST(ReplayFileTest, EveryTruncationIsRefusedAsTruncated) {
    const std::vector<uint8_t> bytes = ReplayFile::Encode(MakeRace(2, 30), Kind::Replay);
    for (size_t n = 0; n < bytes.size(); ++n) {
        const std::string why = Refusal(std::span<const uint8_t>(bytes).first(n));
        EXPECT_EQ(why, "damaged (truncated)") << "first " << n << " of " << bytes.size() << " bytes";
    }
    EXPECT_EQ(Refusal(bytes), "accepted");
}

// A CRC catches any single flipped bit, but a flip in the mark, the version or a length may be
// noticed earlier, hence the several reasons allowed. The newer-game reason is matched by its
// beginning because the version in it varies.
TEST(ReplayFileTest, SingleBitFlipsAreAllRefused) {
    const std::vector<uint8_t> good = ReplayFile::Encode(MakeRace(3, 40), Kind::Replay);
    std::mt19937 rng(2024);
    std::uniform_int_distribution<size_t> bit(0, good.size() * 8 - 1);
    for (int i = 0; i < 200; ++i) {
        std::vector<uint8_t> bytes = good;
        const size_t b = bit(rng);
        // Bit 35, for example, is bit 3 of byte 4.
        bytes[b / 8] ^= static_cast<uint8_t>(1u << (b % 8));
        const std::string why = Refusal(bytes);
        EXPECT_NE(why, "accepted") << "bit " << b;
        EXPECT_TRUE(why == "damaged (checksum)" || why == "damaged (bad header)" ||
                    why == "damaged (truncated)" || why == "not a replay file" ||
                    why.rfind("from a newer game", 0) == 0)
            << "bit " << b << ": " << why;
    }
}

TEST(ReplayFileTest, ForeignFilesAreRefusedWithTheirReason) {
    const std::vector<uint8_t> ghost = ReplayFile::Encode(MakeRace(1, 10), Kind::Ghost);
    const std::vector<uint8_t> replay = ReplayFile::Encode(MakeRace(1, 10), Kind::Replay);
    std::vector<uint8_t> newer = replay;
    // Byte 4 is the low byte of the version. The header is not signed again on purpose: the
    // version has to be judged before the checksum, or a newer file would be called damaged.
    newer[4] = 9;
    const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
    // A beginning of the mark may be a replay cut short, so it counts as truncated and not as
    // foreign.
    const std::vector<uint8_t> dbr = {'D', 'B', 'R'};
    struct Case {
        const char* name;
        const std::vector<uint8_t>* bytes;
        Kind kind;
        const char* why;
    };
    const std::vector<uint8_t> empty;
    const Case cases[] = {
        {"a picture", &png, Kind::Replay, "not a replay file"},
        {"an empty file", &empty, Kind::Replay, "damaged (truncated)"},
        {"three letters of the mark", &dbr, Kind::Replay, "damaged (truncated)"},
        {"a newer version", &newer, Kind::Replay, "from a newer game (version 9)"},
        {"a ghost read as a replay", &ghost, Kind::Replay, "not a replay file"},
        {"a replay read as a ghost", &replay, Kind::Ghost, "not a replay file"},
    };
    for (const Case& c : cases) EXPECT_EQ(Refusal(*c.bytes, c.kind), c.why) << c.name;
}

// Each patched header carries a correct checksum, so only the checks on the values themselves can
// refuse it. The offsets in the table are those of the fixed fields, which come before the names
// and do not move with them.
TEST(ReplayFileTest, SignedHeadersWithImpossibleValuesAreRefused) {
    const std::vector<uint8_t> good = ReplayFile::Encode(MakeRace(1, 10), Kind::Replay);
    struct Case {
        const char* name;
        size_t at;
        uint32_t value;
        int width;
        const char* why;
    };
    const Case cases[] = {
        {"version 0", 4, 0, 2, "damaged (bad header)"},
        {"no racers", 6, 0, 2, "damaged (bad header)"},
        {"101 racers", 6, 101, 2, "damaged (bad header)"},
        {"no frames", 8, 0, 4, "damaged (bad header)"},
        {"beyond the longest recording", 8, 90001, 4, "damaged (bad header)"},
        {"another physics step", 12, 10000, 4, "damaged (bad header)"},
        {"an unknown race type", 20, 7, 1, "damaged (bad header)"},
        // The longest recording of one racer, with ten bytes to hold it: refused before any room is made.
        {"frames the block cannot hold", 8, 90000, 4, "damaged (bad values)"},
    };
    for (const Case& c : cases) EXPECT_EQ(Refusal(Forged(good, c.at, c.value, c.width)), c.why) << c.name;

    // A hundred racers of the longest recording would ask for far more memory than a race needs.
    ReplayData many = MakeRace(100, 1);
    const std::vector<uint8_t> crowd = ReplayFile::Encode(many, Kind::Replay);
    // 100 racers and 90000 frames are each within their limits, but together make 9 million
    // racer-frames, 125 times the eight-racer race above. The header check therefore has to bound
    // the product as well.
    EXPECT_EQ(Refusal(Forged(crowd, 8, 90000, 4)), "damaged (bad header)");
}

TEST(ReplayFileTest, SignedStreamsWithImpossibleValuesAreRefused) {
    ReplayData one = MakeRace(1, 1);
    const std::vector<uint8_t> file = ReplayFile::Encode(one, Kind::Replay);
    // Builds the stream of one frame: thirteen signed variable-length numbers, then four input
    // bytes of which the last is the steer. The cases differ from the resting frame in one respect
    // each, and that frame is accepted to show the rest of the stream is good.
    auto frame0 = [](std::initializer_list<int64_t> ints, std::initializer_list<uint8_t> inputs) {
        game::ReplayCodec::Writer w;
        for (int64_t v : ints) w.SVar(v);
        for (uint8_t b : inputs) w.U8(b);
        return w.bytes();
    };
    std::vector<uint8_t> overlong = frame0({0, 0, 0, 0, 0, 0, 16384, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0});
    // A set high bit means another byte follows, so these six bytes form one number put in front
    // of an otherwise good frame.
    overlong.insert(overlong.begin(), {0x80, 0x80, 0x80, 0x80, 0x80, 0x01});
    struct Case {
        const char* name;
        std::vector<uint8_t> stream;
        const char* why;
    };
    const Case cases[] = {
        {"a resting frame", frame0({0, 0, 0, 0, 0, 0, 16384, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0}), "accepted"},
        {"no rotation", frame0({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0}),
         "damaged (bad values)"},
        {"beyond 100 km", frame0({100000001, 0, 0, 0, 0, 0, 16384, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0}),
         "damaged (bad values)"},
        {"a steer of -128", frame0({0, 0, 0, 0, 0, 0, 16384, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0x80}),
         "damaged (bad values)"},
        {"a number of six bytes", overlong, "damaged (bad values)"},
        {"a frame cut short", frame0({0, 0, 0, 0, 0, 0, 16384, 0, 0, 0, 0, 0, 0}, {0, 0}),
         "damaged (bad values)"},
        {"bytes after the frame", frame0({0, 0, 0, 0, 0, 0, 16384, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}),
         "damaged (bad values)"},
    };
    for (const Case& c : cases) EXPECT_EQ(Refusal(WithStream(file, c.stream)), c.why) << c.name;

    // The stray byte lies behind the last block, where no length or checksum covers it, so the
    // decoder must notice that the file goes on.
    std::vector<uint8_t> trailing = file;
    trailing.push_back(0);
    EXPECT_EQ(Refusal(trailing), "damaged (bad values)");
}

TEST(ReplayFileTest, SaveCreatesFoldersAndLoadReadsItBack) {
    test::TempDir dir;
    const ReplayData race = MakeRace(2, 100);
    const auto file = dir.path() / "replays" / "deep" / "race.dbr";
    std::string why;
    ASSERT_TRUE(ReplayFile::Save(file, race, Kind::Replay, why)) << why;
    // The temporary file must be gone once the save has succeeded.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
    ReplayHeader header;
    ASSERT_TRUE(ReplayFile::ReadHeader(file, Kind::Replay, header, why)) << why;
    EXPECT_EQ(header.track, "Track # 1");
    EXPECT_EQ(header.frames, 100);
    ReplayData back;
    ASSERT_TRUE(ReplayFile::Load(file, Kind::Replay, back, why)) << why;
    ExpectSameRace(race, back);
    EXPECT_FALSE(ReplayFile::Load(dir.path() / "missing.dbr", Kind::Replay, back, why));
    EXPECT_EQ(why, "cannot read");
    // A folder can exist and still not be readable as a file; it gives the same reason as a
    // missing one.
    EXPECT_FALSE(ReplayFile::Load(dir.path(), Kind::Replay, back, why));
    EXPECT_EQ(why, "cannot read");
}

// Both files are stretched to 600 MiB. The one with the replay mark is called damaged and the
// other foreign, so the mark is looked at even when the size alone rules the file out.
TEST(ReplayFileTest, HugeFilesAreRefusedUnread) {
    test::TempDir dir;
    const auto replay = dir.path() / "huge.dbr";
    std::string why;
    ASSERT_TRUE(ReplayFile::Save(replay, MakeRace(1, 10), Kind::Replay, why)) << why;
    const auto movie = dir.path() / "movie.dbr";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is resized. The space after \xA3 ends the escape; a letter 'a' right behind it
    // would be read as another hex digit.
    std::ofstream(movie, std::ios::binary) << "\x1A\x45\xDF\xA3 a film";
    for (const auto& file : {replay, movie})
        std::filesystem::resize_file(file, uintmax_t{600} << 20);  // sparse
    ReplayData out;
    EXPECT_FALSE(ReplayFile::Load(replay, Kind::Replay, out, why));
    EXPECT_EQ(why, "damaged (bad values)");
    EXPECT_FALSE(ReplayFile::Load(movie, Kind::Replay, out, why));
    EXPECT_EQ(why, "not a replay file");
}

TEST(ReplayFileTest, AFailedSaveLeavesNoFileBehind) {
    test::TempDir dir;
    // A folder with something in it stands where the file should go: the rename cannot replace it.
    const auto file = dir.path() / "race.dbr";
    std::filesystem::create_directories(file / "inside");
    std::string why;
    EXPECT_FALSE(ReplayFile::Save(file, MakeRace(1, 10), Kind::Replay, why));
    EXPECT_EQ(why, "cannot write '" + file.string() + "'");
    EXPECT_TRUE(std::filesystem::is_directory(file / "inside"));
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));

    // An old replay under the name stays whole when nothing was recorded.
    const auto kept = dir.path() / "kept.dbr";
    ASSERT_TRUE(ReplayFile::Save(kept, MakeRace(1, 10), Kind::Replay, why)) << why;
    const auto size = std::filesystem::file_size(kept);
    // A race of zero frames is refused with its own reason, and the file already under that name
    // must keep its size.
    ReplayData nothing = MakeRace(1, 0);
    EXPECT_FALSE(ReplayFile::Save(kept, nothing, Kind::Replay, why));
    EXPECT_EQ(why, "nothing recorded");
    EXPECT_EQ(std::filesystem::file_size(kept), size);
}

// Each other character becomes one underscore, so the length stays the same: the space, '#' and
// space of "Track # 1" give three. Dots and slashes go too, which leaves a single file name and no
// path. Different names can end up equal, as "a b" and "a_b" would.
TEST(ReplayFileTest, SafeNamesKeepLettersDigitsAndDashes) {
    const std::pair<const char*, const char*> cases[] = {
        {"Track # 1", "Track___1"},
        {"Free Mode", "Free_Mode"},
        {"../../etc", "______etc"},
        {"a-b_C9", "a-b_C9"},
        {"", ""},
    };
    for (auto [in, want] : cases) EXPECT_EQ(ReplayFile::SafeName(in), want) << in;
}

// The store is shared by the whole process, so it is closed before being opened in the other mode
// and again at the end. One kept in memory has no folder, and the path is then empty.
TEST(ReplayFileTest, DataFolderIsBesideThePreferences) {
    test::TempDir dir;
    eng::PreferenceStore::Open(dir.path());
    // Both sides are resolved because the temporary folder may be reached through a symbolic link,
    // and the same place would then compare as two paths.
    EXPECT_EQ(std::filesystem::weakly_canonical(ReplayFile::DataFolder()),
              std::filesystem::weakly_canonical(dir.path()));
    eng::PreferenceStore::Close();
    eng::PreferenceStore::OpenInMemory();
    EXPECT_TRUE(ReplayFile::DataFolder().empty());
    eng::PreferenceStore::Close();
}

}  // namespace
