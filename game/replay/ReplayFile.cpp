/*
 * Lays out replay and ghost files, writes them to disk and reads them back. A file is a magic, a
 * version and a header closed by its checksum, then one block for each racer with a length and
 * checksum of its own, filled by ReplayCodec. A ghost file has another magic and adds the lap's
 * splits to the header. Encode cuts names, counts and splits down to the limits that DecodeHeader
 * enforces, so a limit changed on one side affects the other. Failures come back as false with a
 * short reason in `why`.
 */
#include "game/replay/ReplayFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>

#include "engine/core/Crc32.h"
#include "engine/store/PreferenceStore.h"
#include "game/replay/ReplayCodec.h"
#include "game/replay/ReplayManager.h"

namespace game {

namespace {

using Writer = ReplayCodec::Writer;
using Reader = ReplayCodec::Reader;

constexpr char kReplayMagic[4] = {'D', 'B', 'R', 'P'}, kGhostMagic[4] = {'D', 'B', 'G', 'H'};
constexpr uint16_t kVersion = 1;
// 0.02 s, the only step DecodeHeader accepts; with another value here, files written at this step
// would be refused.
constexpr uint32_t kStepMicros = 20000;
constexpr int kMaxRacers = 100, kMaxRaceType = 6, kMaxSplits = 4096;
constexpr size_t kMaxName = 64;
constexpr size_t kMaxDecoded = size_t{256} << 20;  // what a file may ask us to hold in memory
constexpr size_t kMaxFile = size_t{512} << 20;
// The largest header is 27 fixed bytes, 65 for the track, 100 racers of 131, 2 + 4096 x 4 for the
// splits and 4 for the checksum: 29,582 in all. Raising one of the limits above means working this
// out again.
constexpr size_t kHeaderRead = size_t{64} << 10;  // more than the largest header
// Bits of a racer's flags byte; a header with another bit set is refused.
constexpr uint8_t kPlayerFlag = 1, kChassisFlag = 2;

const std::string kNotOurs = "not a replay file", kTruncated = "damaged (truncated)",
                  kChecksum = "damaged (checksum)", kBadHeader = "damaged (bad header)",
                  kBadValues = "damaged (bad values)", kCannotRead = "cannot read";

const char* MagicOf(ReplayFile::Kind kind) {
    return kind == ReplayFile::Kind::Ghost ? kGhostMagic : kReplayMagic;
}

// Names end up in paths and on screen: printable ASCII only, and short.
std::string Printable(std::string_view s) {
    std::string out;
    for (char c : s.substr(0, std::min(s.size(), kMaxName))) out += (c >= 0x20 && c <= 0x7E) ? c : '?';
    return out;
}

bool IsPrintable(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

// The length byte could say up to 255, but more than kMaxName is refused. Characters are left for
// DecodeHeader to check after the checksum, so a damaged letter is reported as damage to the file.
bool ReadName(Reader& in, std::string& s, std::string& why) {
    if (!in.Str(s)) {
        why = kTruncated;
        return false;
    }
    if (s.size() > kMaxName) {
        why = kBadHeader;
        return false;
    }
    return true;
}

// Magic, version and header up to and including its checksum. Counts are checked as they are read,
// so nothing is sized from a number that was never checked.
bool DecodeHeader(Reader& in, std::span<const uint8_t> bytes, ReplayFile::Kind kind, ReplayHeader& h,
                  std::string& why) {
    const char* magic = MagicOf(kind);
    // Compared byte by byte so that a short file gets the right reason: a lone "DB" is truncated,
    // while "XY" is not a replay file at all.
    for (size_t i = 0; i < 4; ++i) {
        if (i >= bytes.size()) {
            why = kTruncated;
            return false;
        }
        if (bytes[i] != static_cast<uint8_t>(magic[i])) {
            why = kNotOurs;
            return false;
        }
    }
    std::span<const uint8_t> skipped;
    // The magic was compared in `bytes` directly, so the reader still has to step over it. It must
    // stand at the start of the same bytes.
    in.Take(4, skipped);
    auto truncated = [&why] {
        why = kTruncated;
        return false;
    };
    auto badHeader = [&why] {
        why = kBadHeader;
        return false;
    };
    uint16_t version = 0, racers = 0, laps = 0;
    uint32_t frames = 0, step = 0, seed = 0;
    uint8_t raceType = 0;
    float lapTime = 0;
    if (!in.U16(version)) return truncated();
    // Checked before the rest is read, because a newer version may lay out its header differently.
    if (version > kVersion) {
        why = "from a newer game (version " + std::to_string(version) + ")";
        return false;
    }
    if (version == 0) return badHeader();
    if (!in.U16(racers) || !in.U32(frames) || !in.U32(step) || !in.U32(seed) || !in.U8(raceType) ||
        !in.U16(laps) || !in.F32(lapTime))
        return truncated();
    if (racers < 1 || racers > kMaxRacers) return badHeader();
    h = {};
    h.version = version;
    if (!ReadName(in, h.track, why)) return false;
    h.racers.resize(racers);
    for (ReplayHeader::Entry& e : h.racers) {
        uint8_t flags = 0;
        if (!ReadName(in, e.templateName, why) || !ReadName(in, e.racerName, why)) return false;
        if (!in.U8(flags)) return truncated();
        if (flags & ~(kPlayerFlag | kChassisFlag)) return badHeader();
        e.player = flags & kPlayerFlag;
        e.chassis = flags & kChassisFlag;
    }
    if (kind == ReplayFile::Kind::Ghost) {
        uint16_t count = 0;
        if (!in.U16(count)) return truncated();
        if (count > kMaxSplits) return badHeader();
        h.splits.resize(count);
        for (int& s : h.splits) {
            uint32_t v = 0;
            if (!in.U32(v)) return truncated();
            // Capped so the conversion to int can't turn negative; a split that large then fails
            // the check against the frame count below.
            s = static_cast<int>(std::min<uint32_t>(v, 0x7FFFFFFF));
        }
    }
    // Taken before the checksum itself is read, so the sum covers everything from the magic up to
    // here.
    const size_t covered = in.pos();
    uint32_t crc = 0;
    if (!in.U32(crc)) return truncated();
    if (crc != eng::Crc32(bytes.first(covered))) {
        why = kChecksum;
        return false;
    }
    // These ranges wait until the checksum has matched, so ordinary damage is reported as a
    // checksum error and not as a bad header.
    if (frames < 1 || frames > static_cast<uint32_t>(ReplayManager::kMaxFrames) || step != kStepMicros ||
        raceType > kMaxRaceType || laps > 1000 || !std::isfinite(lapTime) || lapTime < 0 ||
        !IsPrintable(h.track))
        return badHeader();
    for (const ReplayHeader::Entry& e : h.racers)
        if (!IsPrintable(e.templateName) || !IsPrintable(e.racerName)) return badHeader();
    for (int s : h.splits)
        if (s > static_cast<int>(frames)) return badHeader();
    const size_t perFrame = sizeof(VehicleState) + sizeof(MotorbikeChassisState);
    // Bounds the memory for all racers together before Decode goes on to the blocks. Each racer is
    // counted with a chassis, even those that have none.
    if (static_cast<size_t>(racers) * frames * perFrame > kMaxDecoded) return badHeader();
    h.fixedStep = static_cast<float>(step) / 1e6f;
    h.frames = static_cast<int>(frames);
    h.seed = seed;
    h.raceType = raceType;
    h.laps = laps;
    h.lapTime = lapTime;
    return true;
}

// At most `most` bytes from the start of the file.
bool ReadBytes(const std::filesystem::path& file, size_t most, std::vector<uint8_t>& out, std::string& why) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        why = kCannotRead;
        return false;
    }
    const uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        why = kCannotRead;
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = kCannotRead;
        return false;
    }
    // A file shorter than `most` is read whole. An empty one passes here and is refused as
    // truncated by DecodeHeader.
    out.resize(static_cast<size_t>(std::min<uintmax_t>(size, most)));
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // Fewer bytes than asked for means a read error or a file that shrank since its size was
    // taken.
    if (in.gcount() != static_cast<std::streamsize>(out.size())) {
        why = kCannotRead;
        return false;
    }
    return true;
}

}  // namespace

// The file has one frame count for all racers, the longest recording among them. With 500 and 480
// states both blocks hold 500 frames, the second repeating its last state 20 times.
std::vector<uint8_t> ReplayFile::Encode(const ReplayData& data, Kind kind) {
    const ReplayHeader& h = data.header;
    const size_t racers = std::min<size_t>(h.racers.size(), kMaxRacers);
    size_t frames = 0;
    for (size_t r = 0; r < racers && r < data.states.size(); ++r)
        frames = std::max(frames, data.states[r].size());
    frames = std::min<size_t>(frames, ReplayManager::kMaxFrames);

    Writer out;
    for (int i = 0; i < 4; ++i) out.U8(static_cast<uint8_t>(MagicOf(kind)[i]));
    out.U16(kVersion);
    out.U16(static_cast<uint16_t>(racers));
    out.U32(static_cast<uint32_t>(frames));
    out.U32(static_cast<uint32_t>(std::lround(h.fixedStep * 1e6f)));
    out.U32(h.seed);
    out.U8(static_cast<uint8_t>(std::clamp(h.raceType, 0, kMaxRaceType)));
    out.U16(static_cast<uint16_t>(std::clamp(h.laps, 0, 1000)));
    out.F32(std::isfinite(h.lapTime) ? std::max(h.lapTime, 0.0f) : 0.0f);
    out.Str(Printable(h.track));
    for (size_t r = 0; r < racers; ++r) {
        const ReplayHeader::Entry& e = h.racers[r];
        out.Str(Printable(e.templateName));
        out.Str(Printable(e.racerName));
        out.U8(static_cast<uint8_t>((e.player ? kPlayerFlag : 0) | (e.chassis ? kChassisFlag : 0)));
    }
    if (kind == Kind::Ghost) {
        const size_t count = std::min<size_t>(h.splits.size(), kMaxSplits);
        out.U16(static_cast<uint16_t>(count));
        // DecodeHeader refuses a split past the last frame, so splits are held to 0..frames, which
        // matters when the frames were cut to kMaxFrames.
        for (size_t i = 0; i < count; ++i)
            out.U32(static_cast<uint32_t>(std::clamp(h.splits[i], 0, static_cast<int>(frames))));
    }
    // The sum is worked out before its own four bytes are added, matching the range DecodeHeader
    // checks.
    out.U32(eng::Crc32(out.bytes()));
    for (size_t r = 0; r < racers; ++r) {
        const size_t at = out.size();
        // Places for the block's length and checksum, known only once the frames are written and
        // patched in below.
        out.U32(0);
        out.U32(0);
        const std::span<const VehicleState> states = r < data.states.size()
                                                         ? std::span<const VehicleState>(data.states[r])
                                                         : std::span<const VehicleState>();
        const std::span<const MotorbikeChassisState> chassis =
            r < data.chassis.size() ? std::span<const MotorbikeChassisState>(data.chassis[r])
                                    : std::span<const MotorbikeChassisState>();
        ReplayCodec::EncodeStream(states, chassis, h.racers[r].chassis, static_cast<int>(frames), out);
        // Taken after EncodeStream, since bytes added later could move the buffer and leave the
        // span dangling. The 8 skips the two places, so patching them doesn't change what the
        // checksum covers.
        const std::span<const uint8_t> block = std::span<const uint8_t>(out.bytes()).subspan(at + 8);
        out.PatchU32(at, static_cast<uint32_t>(block.size()));
        out.PatchU32(at + 4, eng::Crc32(block));
    }
    // bytes() returns a reference, so without the move the whole file would be copied.
    return std::move(out.bytes());
}

// Builds into a local ReplayData and moves it out at the very end, so `out` keeps its old contents
// on failure.
bool ReplayFile::Decode(std::span<const uint8_t> bytes, Kind kind, ReplayData& out, std::string& why) {
    Reader in(bytes);
    ReplayData data;
    if (!DecodeHeader(in, bytes, kind, data.header, why)) return false;
    const size_t racers = data.header.racers.size();
    data.states.resize(racers);
    data.chassis.resize(racers);
    for (size_t r = 0; r < racers; ++r) {
        uint32_t length = 0, crc = 0;
        std::span<const uint8_t> block;
        if (!in.U32(length) || !in.U32(crc) || !in.Take(length, block)) {
            why = kTruncated;
            return false;
        }
        // Checked before decoding, so damaged bytes are reported as such and never reach
        // DecodeStream.
        if (crc != eng::Crc32(block)) {
            why = kChecksum;
            return false;
        }
        const ReplayCodec::Result result = ReplayCodec::DecodeStream(
            block, data.header.frames, data.header.racers[r].chassis, data.states[r], data.chassis[r]);
        if (result != ReplayCodec::Result::Ok) {
            why = kBadValues;
            return false;
        }
    }
    // Bytes after the last racer's block fail the file, even though each checksum matched.
    if (in.remaining() != 0) {
        why = kBadValues;
        return false;
    }
    out = std::move(data);
    return true;
}

// Reads at most 64 KiB and leaves the racers' blocks unchecked, so a file that passes here can
// still fail in Load.
bool ReplayFile::ReadHeader(const std::filesystem::path& file, Kind kind, ReplayHeader& out,
                            std::string& why) {
    std::vector<uint8_t> bytes;
    if (!ReadBytes(file, kHeaderRead, bytes, why)) return false;
    Reader in(bytes);
    ReplayHeader header;
    if (!DecodeHeader(in, bytes, kind, header, why)) return false;
    out = std::move(header);
    return true;
}

bool ReplayFile::Save(const std::filesystem::path& file, const ReplayData& data, Kind kind,
                      std::string& why) {
    // One racer with states is enough, as EncodeStream fills in the others. With none at all the
    // file would have no frames, which DecodeHeader refuses.
    bool any = false;
    for (const auto& states : data.states) any = any || !states.empty();
    if (data.header.racers.empty() || !any) {
        why = "nothing recorded";
        return false;
    }
    const std::vector<uint8_t> bytes = Encode(data, kind);
    std::error_code ec;
    // The result isn't looked at here: if the folder can't be made, opening the file below fails
    // and gives the reason.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // Written beside the real name first: a game killed mid-write never leaves half a file under it.
    std::filesystem::path temp = file;
    // Added after the whole name, so it lies in the same folder and the rename doesn't have to
    // cross to another file system.
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Pushes the buffered bytes out now, so that a full disk shows in the stream's state
        // before the check.
        out.flush();
        if (!out) {
            // Windows won't delete a file that is still open, so it is closed before the remove.
            // On success the end of the scope closes it ahead of the rename.
            out.close();
            std::filesystem::remove(temp, ec);
            why = "cannot write '" + file.string() + "'";
            return false;
        }
    }
    // Replaces an earlier file of that name. If it fails, the earlier file is still there and only
    // the temporary one is removed.
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        why = "cannot write '" + file.string() + "'";
        return false;
    }
    return true;
}

bool ReplayFile::Load(const std::filesystem::path& file, Kind kind, ReplayData& out, std::string& why) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(file, ec);
    // A size that can't be had is let through, as ReadBytes then gives the reason.
    if (!ec && size > kMaxFile) {
        // Far more than any race holds: refused unread, with what its first bytes say it is.
        ReplayHeader header;
        if (!ReadHeader(file, kind, header, why)) return false;
        why = kBadValues;
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!ReadBytes(file, kMaxFile, bytes, why)) return false;
    return Decode(bytes, kind, out, why);
}

// The folder holding the preference store, or an empty path when the store has none, which callers
// have to allow for.
std::filesystem::path ReplayFile::DataFolder() {
    const std::filesystem::path store = eng::PreferenceStore::path();
    return store.empty() ? std::filesystem::path() : store.parent_path();
}

// Every byte outside letters, digits, _ and - becomes _, dots and slashes included: "Oval 2/B"
// gives "Oval_2_B". Different names can end up the same, and an empty name stays empty.
std::string ReplayFile::SafeName(std::string_view name) {
    std::string out;
    for (char c : name) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '_' || c == '-';
        out += keep ? c : '_';
    }
    return out;
}

}  // namespace game
