// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The colour memory out of the states that the emulators wrote of the test ROM, and the refusal
// of damaged, foreign and unknown files, each for its reason.
#include "../fuzz/ByteMutations.h"
#include "../fuzz/StateChecks.h"
#include "StateTestRom.h"
#include "rom/RomFile.h"
#include "savestate/ColorDump.h"
#include "savestate/MednafenState.h"
#include "savestate/MercuryState.h"
#include "savestate/RetroArchState.h"
#include "savestate/StateFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace savestate;
using namespace statetest;

namespace {

// A ROM that does not parse gives the empty context, the same that other tests pass to read a
// state without its ROM.
StateContext contextOfRom(const std::string &name)
{
    rom::RomParse parsed = rom::parseRom(readData(name), name);
    return parsed.rom ? contextOf(*parsed.rom) : StateContext {};
}

// Also what the states of state-test-sram.sfc are compared with, so both ROMs have to leave the
// same colours.
ColorMemory expected()
{
    return expectedColorMemory(readData("state-test.sfc"));
}

// The core's own state inside an uncompressed retroarch container: what a frontend without a
// container of its own writes.
ByteVector bareCoreState(const std::string &container)
{
    // The container starts with 8 bytes of signature and version, then the block name at 8, the
    // block's size at 12 and its content from 16. This holds only while the MEM block comes first.
    const ByteVector bytes = readData(container);
    const std::size_t size = le32(bytes, 12);
    return ByteVector(bytes.begin() + 16, bytes.begin() + 16 + static_cast<std::ptrdiff_t>(size));
}

ByteVector gunzipped(const std::string &name)
{
    const ByteVector bytes = readData(name);
    z_stream stream {};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its own.
    inflateInit2(&stream, 16 + MAX_WBITS);
    // The stream is inflated in a single call, so the content has to fit in these 4 MiB; the
    // buffer is then shrunk to the bytes written.
    ByteVector out(4 * 1024 * 1024);
    stream.next_in = const_cast<Bytef *>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    inflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    inflateEnd(&stream);
    return out;
}

// Overwrites four bytes in place, low byte first, and does not grow the vector: the place and the
// three bytes after it must exist.
void putLe32At(ByteVector &bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Gives the index from the start of the bytes, whatever from is, or npos when the text is absent.
// The text is a string_view so that it may hold a zero byte, if the caller gives its length.
std::size_t find(const ByteVector &bytes, std::string_view text, std::size_t from = 0)
{
    // The character is made unsigned before comparing, since a signed char of 0x80 or more would
    // never equal its byte.
    const auto at = std::search(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(), text.begin(),
        text.end(), [](std::uint8_t b, char c) { return b == static_cast<std::uint8_t>(c); });
    return at == bytes.end() ? std::string::npos : static_cast<std::size_t>(at - bytes.begin());
}

// The ROM gives the context the state is read with, and the format is compared as a whole
// sentence, not as a part of one.
struct EmulatorCase {
    const char *state;
    const char *rom;
    const char *format;
};

void PrintTo(const EmulatorCase &c, std::ostream *os)
{
    *os << c.state;
}

class EmulatorStates : public testing::TestWithParam<EmulatorCase> { };

TEST_P(EmulatorStates, GiveTheColourMemoryTheRomLeft)
{
    const EmulatorCase &c = GetParam();
    const ColorMemoryRead read = readColorMemoryFile(statePath(c.state), contextOfRom(c.rom));
    // Stops here on a refusal, because the words may be dereferenced only after a successful read.
    ASSERT_TRUE(read) << read.message;
    EXPECT_EQ(read.format, c.format);
    EXPECT_EQ(*read.words, expected());
}

// A compressed state and its plain twin give the same format name: the compression is not told.
// The states with cartridge RAM are paired with the ROM that declares it, as the core's state
// cannot be laid out without that size.
INSTANTIATE_TEST_SUITE_P(Files, EmulatorStates,
    testing::Values(EmulatorCase { "mednafen-faust.mc0", "state-test.sfc", "mednafen 1.29 state, module snes_faust" },
        EmulatorCase { "mednafen-faust-plain.mc0", "state-test.sfc", "mednafen 1.29 state, module snes_faust" },
        EmulatorCase { "mednafen-snes.mc0", "state-test.sfc", "mednafen 1.29 state, module snes" },
        EmulatorCase { "mednafen-snes-sram.mc0", "state-test-sram.sfc", "mednafen 1.29 state, module snes" },
        EmulatorCase { "retroarch-mercury.state", "state-test.sfc",
            "retroarch state of a bsnes-mercury v094 state, profile Balanced" },
        EmulatorCase { "retroarch-mercury-plain.state", "state-test.sfc",
            "retroarch state of a bsnes-mercury v094 state, profile Balanced" },
        EmulatorCase { "retroarch-mercury-sram.state", "state-test-sram.sfc",
            "retroarch state of a bsnes-mercury v094 state, profile Balanced" },
        EmulatorCase { "retroarch-mercury-sram-plain.state", "state-test-sram.sfc",
            "retroarch state of a bsnes-mercury v094 state, profile Balanced" }));

TEST(ColorMemoryReading, BareCoreStatesAndDumpsReadAsTheContainersDo)
{
    const ColorMemoryRead bare
        = readColorMemory(bareCoreState("retroarch-mercury-plain.state"), contextOfRom("state-test.sfc"));
    ASSERT_TRUE(bare) << bare.message;
    // Without the container the name lacks its "retroarch state of a" part; that is how the two
    // paths are told apart here.
    EXPECT_EQ(bare.format, "bsnes-mercury v094 state, profile Balanced");
    EXPECT_EQ(*bare.words, expected());
    const ColorMemoryRead withRam
        = readColorMemory(bareCoreState("retroarch-mercury-sram-plain.state"), contextOfRom("state-test-sram.sfc"));
    ASSERT_TRUE(withRam) << withRam.message;
    EXPECT_EQ(*withRam.words, expected());

    // A dump is the 256 words alone, low byte first, 512 bytes in all. It is read with an empty
    // context, as nothing in it depends on the ROM.
    ByteVector dump;
    for (const std::uint16_t w : expected()) {
        dump.push_back(static_cast<std::uint8_t>(w));
        dump.push_back(static_cast<std::uint8_t>(w >> 8));
    }
    const ColorMemoryRead read = readColorMemory(dump, {});
    ASSERT_TRUE(read) << read.message;
    EXPECT_EQ(read.format, "colour-memory dump");
    EXPECT_EQ(*read.words, expected());
}

TEST(ColorMemoryReading, TheCoreStatesPlaceOfColourMemoryComesFromTheRomsHeaderOrIsRefused)
{
    const ByteVector withRam = bareCoreState("retroarch-mercury-sram-plain.state");
    // The ROM's header declares 8 KiB.
    EXPECT_EQ(contextOfRom("state-test-sram.sfc").cartridgeRamBytes, 8192u);
    // A size of 0 is a known size and differs from the empty context below: with 0 the state is
    // refused as another ROM's, with no ROM the message asks for one.
    EXPECT_EQ(contextOfRom("state-test.sfc").cartridgeRamBytes, 0u);
    const ColorMemoryRead noRom = readColorMemory(withRam, {});
    EXPECT_FALSE(noRom);
    EXPECT_NE(noRom.message.find("read it together with its ROM"), std::string::npos) << noRom.message;
    // The state of a cartridge with RAM read with a ROM without: the length tells them apart.
    const ColorMemoryRead wrongRom = readColorMemory(withRam, contextOfRom("state-test.sfc"));
    EXPECT_FALSE(wrongRom);
    EXPECT_NE(wrongRom.message.find("a state of another ROM"), std::string::npos) << wrongRom.message;
    // The same through the compressed container.
    EXPECT_FALSE(readColorMemoryFile(statePath("retroarch-mercury-sram.state"), contextOfRom("state-test.sfc")));
}

TEST(ColorMemoryReading, ABigEndianWritersColourMemoryIsSwappedWordByWord)
{
    ByteVector stream = readData("mednafen-faust-plain.mc0");
    // The top bit of the header's field at byte 20 marks a big-endian writer. It is added with an
    // or, so that the lower 31 bits keep their value.
    putLe32At(stream, 20, le32(stream, 20) | 0x80000000u);
    // A variable is stored as a length byte, its name, a 4-byte size and then its data, so the
    // colours begin 1 + 5 + 4 = 10 bytes after the match. The literal is split because C is a
    // hexadecimal digit and would otherwise be read as part of the \x05 escape.
    const std::size_t cgram = find(stream,
                                  "\x05"
                                  "CGRAM")
        + 1 + 5 + 4;
    // Only the colour words are swapped. The sizes in the stream stay low byte first, and the read
    // below must still find its way through them.
    for (std::size_t i = 0; i < ColorMemoryBytes; i += 2)
        std::swap(stream[cgram + i], stream[cgram + i + 1]);
    const ColorMemoryRead read = readColorMemory(stream, {});
    ASSERT_TRUE(read) << read.message;
    EXPECT_EQ(*read.words, expected());
}

struct EdgeCase {
    const char *name;
    // A function rather than the bytes themselves, so that a file is read and damaged when its
    // test runs and not when the table of cases is built.
    std::function<ByteVector()> make;
    const char *reason; // a part of the refusal's sentence
};

void PrintTo(const EdgeCase &c, std::ostream *os)
{
    *os << c.name;
}

// The uncompressed state, whose bytes can be patched at their places in the stream without
// unpacking and packing again.
ByteVector faustPlain()
{
    return readData("mednafen-faust-plain.mc0");
}

ByteVector containerOf(const ByteVector &core)
{
    ByteVector out = { 'R', 'A', 'S', 'T', 'A', 'T', 'E', 1, 'M', 'E', 'M', ' ' };
    putLe32(out, static_cast<std::uint32_t>(core.size()));
    out.insert(out.end(), core.begin(), core.end());
    // The content is padded to a multiple of 8 while the size field keeps the unpadded length. 13
    // bytes get 3 more; for 8 bytes the inner term is 8, which the outer remainder turns into 0.
    out.resize(out.size() + (8 - core.size() % 8) % 8);
    // The closing block: its name and a size of 0.
    out.insert(out.end(), { 'E', 'N', 'D', ' ', 0, 0, 0, 0 });
    return out;
}

class EdgeFiles : public testing::TestWithParam<EdgeCase> { };

TEST_P(EdgeFiles, AreRefusedForTheirReason)
{
    const EdgeCase &c = GetParam();
    const ByteVector bytes = c.make();
    // The context is that of a ROM without cartridge RAM, which the plain core state needs, so a
    // damaged core state is refused for its damage and not for a missing ROM.
    const ColorMemoryRead read = readColorMemory(bytes, contextOfRom("state-test.sfc"));
    ASSERT_FALSE(read) << c.name;
    EXPECT_NE(read.message.find(c.reason), std::string::npos) << read.message;
}

// Each case damages one thing and leaves the rest as it was, because a file that fails an earlier
// check would be refused with another sentence than the one expected.
INSTANTIATE_TEST_SUITE_P(Hand, EdgeFiles,
    testing::Values(EdgeCase { "mednafen cut in its header",
                        [] {
                            ByteVector b = faustPlain();
                            // 20 bytes keep the signature and the version at byte 16 but end just
                            // before the size field at byte 20.
                            b.resize(20);
                            return b;
                        },
                        "cut short inside its header" },
        EdgeCase { "mednafen cut in half",
            [] {
                ByteVector b = faustPlain();
                // The header stays whole here, so the size it gives can be held against the bytes
                // that are left.
                b.resize(b.size() / 2);
                return b;
            },
            "it is cut short: its header gives" },
        EdgeCase { "mednafen compressed and cut",
            [] {
                ByteVector b = readData("mednafen-faust.mc0");
                b.resize(b.size() - 100);
                return b;
            },
            "cut short" },
        EdgeCase { "mednafen compressed and damaged",
            [] {
                ByteVector b = readData("mednafen-faust.mc0");
                // The length is unchanged, which makes this damage and not a cut.
                for (std::size_t i = 100; i < 200; ++i)
                    b[i] = 0xFF;
                return b;
            },
            "damaged" },
        EdgeCase { "mednafen section PPU missing",
            [] {
                ByteVector b = faustPlain();
                // The length 4 takes the zero byte into the search, so that only a name ending
                // after PPU matches. The name becomes PPX.
                b[find(b, std::string_view("PPU\0", 4)) + 2] = 'X';
                return b;
            },
            "neither section PPU (module snes_faust) nor DATA" },
        EdgeCase { "mednafen variable CGRAM missing",
            [] {
                ByteVector b = faustPlain();
                // Steps over the length byte and changes only the first letter: the name stays 5
                // bytes long, so the variables after it still lie where they did.
                b[find(b,
                      "\x05"
                      "CGRAM")
                    + 1]
                    = 'X';
                return b;
            },
            "no variable CGRAM" },
        EdgeCase { "mednafen section longer than the state",
            [] {
                ByteVector b = faustPlain();
                // The section's length follows its name field of 32 bytes. The value is far beyond
                // the 16 MiB a state may have.
                putLe32At(b, find(b, std::string_view("PPU\0", 4)) + 32, 0x7FFFFFF0u);
                return b;
            },
            "section PPU runs past the state's end" },
        EdgeCase { "mednafen of another version",
            [] {
                ByteVector b = faustPlain();
                putLe32At(b, 16, 0x00102800);
                return b;
            },
            "mednafen version $00102800; only the layout of 1.29.0" },
        EdgeCase { "mednafen before 1.0",
            [] {
                // The older signature alone, 16 letters and two zero bytes, is enough to be
                // recognized and refused by its own reason.
                return ByteVector { 'M', 'E', 'D', 'N', 'A', 'F', 'E', 'N', 'S', 'V', 'E', 'S', 'T', 'A', 'T', 'E', 0,
                    0 };
            },
            "before 1.0" },
        EdgeCase { "mednafen module snes of another serializer version",
            [] {
                // This file is gzipped, so the version after the BST1 mark can be patched only in
                // the unpacked bytes, which are then packed again.
                ByteVector b = gunzipped("mednafen-snes.mc0");
                putLe32At(b, find(b, "BST1") + 4, 5);
                return deflated(b, true);
            },
            "serializer version 5; only version 4" },
        EdgeCase { "a gzip bomb",
            [] {
                // 4096 bytes over the limit, nearly all zero, so the compressed file itself is
                // small. The signature at its start leaves the size as the only thing wrong with
                // it.
                ByteVector b(MaxStateBytes + 4096, 0);
                std::copy_n("MDFNSVST", 8, b.begin());
                return deflated(b, true);
            },
            "inflates to more than 16 MiB" },
        EdgeCase { "a gzip file of something else", [] { return deflated(ByteVector(1000, 'x'), true); },
            "not a mednafen state" },
        EdgeCase { "core state of another serializer version",
            [] {
                ByteVector b = bareCoreState("retroarch-mercury-plain.state");
                // The serializer version is the second 32-bit field of the core's state, right
                // after its signature.
                putLe32At(b, 4, 26);
                return b;
            },
            "serializer version is 26; only version 27" },
        EdgeCase { "core state of another profile",
            [] {
                ByteVector b = bareCoreState("retroarch-mercury-plain.state");
                // The profile's name stands at byte 584. Accuracy and Balanced both have 8
                // letters, so the new name covers the old one exactly.
                std::copy_n("Accuracy", 8, b.begin() + 584);
                return b;
            },
            "profile \"Accuracy\"; only the layout of the Balanced profile" },
        EdgeCase { "core state one byte longer",
            [] {
                ByteVector b = bareCoreState("retroarch-mercury-plain.state");
                // The core's state is known by its exact length, so even one byte too many is
                // refused rather than ignored.
                b.push_back(0);
                return b;
            },
            "whose layout is not known" },
        EdgeCase { "core state cut",
            [] {
                ByteVector b = bareCoreState("retroarch-mercury-plain.state");
                // Ends before the profile's name at byte 584, so the layout cannot be told.
                b.resize(300);
                return b;
            },
            "cut short inside its header" },
        EdgeCase { "retroarch compressed and cut",
            [] {
                ByteVector b = readData("retroarch-mercury.state");
                b.resize(b.size() / 2);
                return b;
            },
            "cut short" },
        EdgeCase { "retroarch compressed bomb",
            [] {
                ByteVector b = readData("retroarch-mercury.state");
                // Byte 12 of the compressed container holds the total size it claims to inflate
                // to, here 1 GiB. The data itself is untouched, so it is the claim that gets the
                // file refused.
                putLe32At(b, 12, 0x40000000u);
                return b;
            },
            "inflates to more than 16 MiB" },
        EdgeCase { "retroarch container of another version",
            [] {
                ByteVector b = readData("retroarch-mercury-plain.state");
                // The version is the byte after the 7 letters RASTATE.
                b[7] = 2;
                return b;
            },
            "container is of version 2; only version 1" },
        EdgeCase { "retroarch container without the core's state",
            [] {
                ByteVector b = readData("retroarch-mercury-plain.state");
                // Byte 8 starts the name of the first block, so MEM becomes XEM and no block with
                // the core's state is left.
                b[8] = 'X';
                return b;
            },
            "no core state (block MEM)" },
        EdgeCase { "retroarch container of another core",
            [] {
                // The container is well formed and only its content is foreign, so the refusal has
                // to come from looking at the core's state.
                return containerOf(ByteVector { 'G', 'A', 'M', 'E', 1, 2, 3, 4 });
            },
            "only bsnes-mercury's" },
        EdgeCase { "a file of no known format", [] { return ByteVector(1000, 'q'); },
            "neither a colour-memory dump (512 bytes) nor a state" }));

TEST(ColorMemoryReading, AChunkLargerThanTheChunkSizeIsRefused)
{
    // Chunks written 4 KiB apart, the header claiming 1 KiB chunks.
    ByteVector b = rzipOf(containerOf(bareCoreState("retroarch-mercury-plain.state")), 4096);
    // Shows that the file reads before the patch, so that the refusal below can come only from the
    // changed chunk size.
    ASSERT_TRUE(readColorMemory(b, contextOfRom("state-test.sfc"))) << "as written";
    // The chunk size is the field at byte 8. The chunks still inflate to as much as 4096 bytes
    // each, more than the 1024 now declared.
    putLe32At(b, 8, 1024);
    const ColorMemoryRead read = readColorMemory(b, contextOfRom("state-test.sfc"));
    EXPECT_FALSE(read);
    EXPECT_NE(read.message.find("inflates to more than 1 KiB"), std::string::npos) << read.message;
}

TEST(ColorMemoryReading, AFileThatIsNotThereOrIsAFolderIsRefused)
{
    EXPECT_EQ(
        readColorMemoryFile(statePath("no-such.state"), {}).message, "The file does not exist or cannot be reached.");
    EXPECT_EQ(readColorMemoryFile(QUILLO_TEST_DATA, {}).message, "It is not a regular file.");
}

TEST(ColorMemoryReading, FilesAreToldApartByTheirContentNotTheirName)
{
    // The formats are compared by address: each is one object, and a null pointer means that no
    // format took the file, be it a ROM or a file that is not there. The seeds' names have no
    // ending that could give them away.
    EXPECT_EQ(stateFormatOfFile(statePath("seeds/mednafen-plain")), &mednafenFormat);
    EXPECT_EQ(stateFormatOfFile(statePath("seeds/retroarch-rzip")), &retroArchFormat);
    EXPECT_EQ(stateFormatOfFile(statePath("retroarch-mercury-plain.state")), &retroArchFormat);
    EXPECT_EQ(stateFormatOfFile(statePath("seeds/dump.bin")), &colorDumpFormat);
    EXPECT_EQ(stateFormatOfFile(statePath("state-test.sfc")), nullptr);
    EXPECT_EQ(stateFormatOfFile(statePath("no-such.state")), nullptr);
    // A dump is read as a palette file elsewhere: only a state's signature makes a saved state.
    EXPECT_FALSE(readSavedStateFile(statePath("seeds/dump.bin"), {}));
    // A result that holds a value says only that the file is a saved state; the value is tested as
    // well, since the reading of it may have been refused.
    EXPECT_TRUE(readSavedStateFile(statePath("mednafen-snes.mc0"), {}).value());
}

TEST(StateFuzz, ReadingHoldsForDamagedStatesAndSeeds)
{
    // One generator with a fixed seed serves all the loops below. A failure comes back on the next
    // run, but a seed or a count added above moves every mutation after it.
    std::mt19937 random(33);
    const char *seeds[] = { "seeds/mednafen-plain", "seeds/mednafen.gz", "seeds/retroarch-plain",
        "seeds/retroarch-rzip", "seeds/dump.bin" };
    for (const char *seed : seeds) {
        const ByteVector bytes = readData(seed);
        ASSERT_FALSE(bytes.empty()) << seed;
        // The undamaged seed has to hold first, so that a failure in the loop below is due to its
        // mutation.
        ASSERT_TRUE(stateReadingHolds(ExactCopy(bytes).bytes())) << seed;
        for (int i = 0; i < 300; ++i) {
            const ByteVector input = mutate(bytes, random);
            ASSERT_TRUE(stateReadingHolds(ExactCopy(input).bytes())) << seed << " mutation " << i;
        }
    }
    // The core state's header over zeros, as its fuzz target reads it: past the length check.
    const ByteVector core = bareCoreState("retroarch-mercury-plain.state");
    // 600 bytes take in the profile's name, which stands at 584 and ends at 592.
    const ByteVector header(core.begin(), core.begin() + 600);
    ByteVector padded = header;
    padded.resize(MercuryBytesWithoutRam);
    // The context says that the cartridge has no RAM, not that its RAM is unknown, which matches
    // the length padded to. If this failed, the mutated headers below would be refused for their
    // length and test little of the header's reading.
    ASSERT_TRUE(readColorMemory(padded, StateContext { 0 })) << "the padded header reads";
    for (int i = 0; i < 200; ++i) {
        const ByteVector input = mutate(header, random);
        ASSERT_TRUE(formatReadingHolds(mercuryFormat, input, MercuryBytesWithoutRam)) << "header mutation " << i;
    }
    // Whole states of both emulators, compressed and plain. There are 20 mutations of each,
    // against 300 for each seed above.
    for (const char *state : { "mednafen-faust-plain.mc0", "mednafen-snes.mc0", "retroarch-mercury.state",
             "retroarch-mercury-sram-plain.state" }) {
        const ByteVector bytes = readData(state);
        for (int i = 0; i < 20; ++i) {
            const ByteVector input = mutate(bytes, random);
            ASSERT_TRUE(stateReadingHolds(ExactCopy(input).bytes())) << state << " mutation " << i;
        }
    }
}

} // namespace
