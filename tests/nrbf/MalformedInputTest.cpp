// The reader on broken and hostile input: every case gives an Error naming the fault and its byte
// offset, never a crash, a hang or an allocation the input cannot justify.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ByteBuilder.h"
#include "MonoSample.h"
#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

namespace {

// A header and a library 2 "L", then a class record "C" (id 1) whose members are all of one type.
ByteBuilder ClassStart(int members, std::uint8_t binaryType, std::int32_t extra = -1) {
    // The header takes 17 bytes and the library 7, so the class record starts at offset 24. The
    // result stops where the first member value belongs; callers append the values and the end
    // record.
    ByteBuilder b;
    b.Header(1).Library(2, "L").U8(5).I32(1).Lps("C").I32(members);
    // Names are "m0", "m1" and so on, each with a one-byte length prefix, which makes a name three
    // bytes long for up to ten members.
    for (int i = 0; i < members; ++i) b.Lps(std::string(1, 'm').append(std::to_string(i)));
    // The format groups the type information: first the binary type bytes of the members, then the
    // additional bytes, hence two loops instead of one.
    for (int i = 0; i < members; ++i) b.U8(binaryType);
    for (int i = 0; i < members; ++i) {
        // Binary type 0 (primitive) needs a primitive type byte per member, such as 8 for Int32.
        // Types 1 (string) and 2 (object) need none, which the default of -1 selects.
        if (extra >= 0) b.U8(static_cast<std::uint8_t>(extra));
    }
    // The library id closes the class record and must match the library declared above.
    b.I32(2);
    return b;
}

// One row of the fault table. The stream is built by a function, so a row costs nothing until its
// turn. An offset of 0 turns the exact offset check off, and the weaker bound against the input
// size still applies.
struct Case {
    const char* name;
    std::function<ByteBuilder()> bytes;
    std::string message;  // a part of the expected message
    std::size_t offset;
};

// Where the first record after the header and library 2 "L" starts.
constexpr std::size_t kAfterLibrary = 17 + 7;

TEST(MalformedInput, EachFaultIsReportedWithItsOffset) {
    // Offsets count from the 17-byte header. In an object record after it, the type byte is at 17,
    // the id at 18 and the next field at 22. A second library starts at 17 + 7 = 24, so its
    // duplicate id is reported at 25. For the overflowing dimensions, shape, rank and the first
    // length fill 22 to 30, and the fault is reported at the second length, 31, where 65536 *
    // 65536 reaches 2^32.
    const std::vector<Case> cases = {
        {"empty input", [] { return ByteBuilder(); }, "empty input", 0},
        {"no header", [] { return ByteBuilder().U8(5).I32(1); },
         "not an MS-NRBF stream: first record is ClassWithMembersAndTypes", 0},
        {"header cut short", [] { return ByteBuilder().U8(0).U8(1); },
         "truncated record: needs 4 bytes, 1 left", 1},
        {"other format version", [] { return ByteBuilder().U8(0).I32(1).I32(-1).I32(2).I32(0); },
         "unsupported format version 2.0", 9},
        {"unknown record type", [] { return ByteBuilder().Header().U8(42); },
         "unexpected unknown record type 42", 17},
        {"remoting call record", [] { return ByteBuilder().Header().U8(21); },
         "unexpected MethodCall record", 17},
        {"null between objects", [] { return ByteBuilder().Header().U8(10); },
         "unexpected ObjectNull record between objects", 17},
        {"no end record", [] { return ByteBuilder().Header().U8(6).I32(1).Lps("x"); },
         "truncated record", 24},
        {"string longer than the input",
         [] {
             // Four groups of seven set bits plus 0x07 << 28 give 0x7FFFFFFF, the largest positive
             // Int32. The prefix itself is valid and ends at 22 + 5 = 27, where the missing string
             // bytes are reported.
             return ByteBuilder().Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(
                 0x07);
         },
         "truncated string: needs 2147483647 bytes, 0 left", 27},
        {"string length of six groups",
         [] {
             // 0x1F << 28 sets bit 32, so the length no longer fits 32 bits. The fault is reported
             // at the first byte of the prefix, 22, not at the byte that overflows.
             return ByteBuilder().Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(
                 0x1F);
         },
         "bad length of string", 22},
        {"huge member count",
         [] { return ByteBuilder().Header().U8(4).I32(1).Lps("C").I32(0x7FFFFFFF); },
         "member count 2147483647 exceeds the bytes left", 24},
        {"negative member count",
         [] { return ByteBuilder().Header().U8(4).I32(1).Lps("C").I32(-1); },
         "negative member count -1", 24},
        {"primitive array longer than any limit",
         [] { return ByteBuilder().Header().U8(15).I32(1).I32(0x7FFFFFFF).U8(8); },
         "the graph holds more than 1048576 items", 17},
        {"primitive array longer than the input",
         [] { return ByteBuilder().Header().U8(15).I32(1).I32(1000).U8(8).I32(1).End(); },
         "array of 1000 Int32 values exceeds the bytes left", 17},
        {"null run past the array's end",
         [] { return ByteBuilder().Header().U8(16).I32(1).I32(1000).U8(14).I32(2000).End(); },
         "run of 2000 nulls does not fit the 1000 array elements left", 27},
        {"empty null run",
         [] { return ByteBuilder().Header().U8(16).I32(1).I32(3).U8(13).U8(0).End(); },
         "run of 0 nulls", 27},
        {"null run as a member value", [] { return ClassStart(1, 2).U8(13).U8(2).End(); },
         "unexpected ObjectNullMultiple256 record where a member value was expected", 0},
        {"reference to an undefined object", [] { return ClassStart(1, 2).U8(9).I32(77).End(); },
         "reference to object id 77, which the stream never defines", 0},
        {"undefined root", [] { return ByteBuilder().Header(9).U8(6).I32(1).Lps("x").End(); },
         "the root object id 9 is never defined", 24},
        {"object id defined twice",
         [] { return ByteBuilder().Header().U8(6).I32(1).Lps("x").U8(6).I32(1).Lps("y").End(); },
         "object id 1 defined twice", 24},
        {"metadata id never defined",
         [] { return ByteBuilder().Header().U8(1).I32(1).I32(5).End(); },
         "ClassWithId refers to metadata id 5, which no earlier class record defines", 22},
        {"metadata id of its own record",
         [] { return ByteBuilder().Header().U8(1).I32(1).I32(1).End(); },
         "ClassWithId refers to metadata id 1", 22},
        {"library used before it is defined",
         [] { return ByteBuilder().Header().U8(5).I32(1).Lps("C").I32(0).I32(3).End(); },
         "library id 3 is not defined before its use", 28},
        {"library defined twice",
         [] { return ByteBuilder().Header().Library(2, "a").Library(2, "b").End(); },
         "library id 2 defined twice", 25},
        {"bad binary type", [] { return ClassStart(1, 9).End(); }, "bad binary type 9", 0},
        {"decimal member", [] { return ClassStart(1, 0, 5).End(); },
         "unsupported primitive type Decimal (5)", 0},
        {"unused primitive type 4", [] { return ClassStart(1, 0, 4).End(); },
         "unsupported primitive type unknown (4)", 0},
        {"date-time past 9999", [] { return ClassStart(1, 0, 13).U64((1ull << 62) - 1).End(); },
         "date-time ticks out of range", 0},
        {"object where a string must be", [] { return ClassStart(1, 1).U8(9).I32(1).End(); },
         "reference to object id 1 where a string is expected, but it is not a string", 0},
        {"class record in a string array",
         [] {
             // The array record takes 1 + 4 + 4 bytes, so its first element starts at 17 + 9 = 26.
             return ByteBuilder().Header().U8(17).I32(1).I32(1).U8(4).I32(2).Lps("X").I32(0).End();
         },
         "unexpected SystemClassWithMembersAndTypes record where a string was expected", 26},
        {"primitive in a string member", [] { return ClassStart(1, 1).U8(8).U8(8).I32(0).End(); },
         "unexpected MemberPrimitiveTyped record where a string was expected", 0},
        {"end record inside an object", [] { return ClassStart(1, 2).End(); },
         "unexpected MessageEnd record where a member value was expected", 0},
        {"bad BinaryArray shape", [] { return ByteBuilder().Header().U8(7).I32(1).U8(9); },
         "bad BinaryArray type 9", 22},
        {"rank 0", [] { return ByteBuilder().Header().U8(7).I32(1).U8(2).I32(0); },
         "bad array rank 0", 23},
        {"single array of rank 2", [] { return ByteBuilder().Header().U8(7).I32(1).U8(0).I32(2); },
         "bad array rank 2", 23},
        {"dimensions whose product overflows",
         [] { return ByteBuilder().Header().U8(7).I32(1).U8(2).I32(2).I32(65536).I32(65536); },
         "array too large", 31},
        {"negative array length", [] { return ByteBuilder().Header().U8(16).I32(1).I32(-5); },
         "negative array length -5", 22},
    };
    for (const Case& c : cases) {
        // Bytes() returns a reference into the temporary builder, which dies at the end of this
        // statement, so the bytes must be copied.
        const std::vector<std::uint8_t> bytes = c.bytes().Bytes();
        const auto read = nrbf::Reader::Read(bytes);
        ASSERT_FALSE(read.Ok()) << c.name;
        // The table holds only a part of each message, so a substring search is enough and the
        // surrounding wording can change.
        EXPECT_NE(read.GetError().message.find(c.message), std::string::npos)
            << c.name << ": " << read.GetError().ToString();
        if (c.offset != 0) {
            EXPECT_EQ(read.GetError().offset, c.offset)
                << c.name << ": " << read.GetError().ToString();
        }
        // An offset equal to the size is allowed: it marks a fault found at the end of the input.
        EXPECT_LE(read.GetError().offset, bytes.size()) << c.name;
    }
}

// Offsets of faults inside the class built by ClassStart, checked where the table says 0.
TEST(MalformedInput, OffsetsPointIntoTheRecord) {
    // ClassStart(1, ...) lays out: library ends at 24; record byte, id, "C", count, "m0", type.
    const std::size_t typeAt = kAfterLibrary + 1 + 4 + 2 + 4 + 3;
    // typeAt is 24 + 1 + 4 + 2 + 4 + 3 = 38, since "C" takes two bytes and "m0" three with their
    // length prefixes. The fault is placed on the type byte itself.
    auto bad = ClassStart(1, 9).End().Bytes();
    EXPECT_EQ(nrbf::Reader::Read(bad).GetError().offset, typeAt);
    // With a single member, the primitive type byte directly follows the binary type byte, so it
    // sits at 39.
    auto decimal = ClassStart(1, 0, 5).End().Bytes();
    EXPECT_EQ(nrbf::Reader::Read(decimal).GetError().offset, typeAt + 1);
    // The one type byte and the four-byte library id put the member value at 43. An id may be
    // defined later in the stream, so a reference can be judged only after the following records
    // are known, yet the error must point back here.
    auto dangling = ClassStart(1, 2).U8(9).I32(77).End().Bytes();
    EXPECT_EQ(nrbf::Reader::Read(dangling).GetError().offset,
              typeAt + 1 + 4);  // the MemberReference
}

TEST(MalformedInput, NestingInPlaceIsBounded) {
    // Each level: a class whose one Object member holds the next level in place.
    ByteBuilder b;
    b.Header(1);
    const int levels = 200;
    // Record type 4 carries no library id, so the next level starts right after the type byte. Ids
    // run from 1 to 200 without repeats, which leaves the depth as the only reason to refuse the
    // stream.
    for (int i = 0; i < levels; ++i) b.U8(4).I32(i + 1).Lps("N").I32(1).Lps("next").U8(2);
    // A null record fills the innermost member, so the nesting ends properly.
    b.U8(10);
    b.End();
    const auto read = nrbf::Reader::Read(b.Bytes());
    ASSERT_FALSE(read.Ok());
    EXPECT_NE(read.GetError().message.find("nested in place deeper than 32"), std::string::npos)
        << read.GetError().ToString();

    // Within the limit the same shape reads.
    ByteBuilder ok;
    ok.Header(1);
    for (int i = 0; i < 30; ++i) ok.U8(4).I32(i + 1).Lps("N").I32(1).Lps("next").U8(2);
    ok.U8(10).End();
    EXPECT_TRUE(nrbf::Reader::Read(ok.Bytes()).Ok());
}

TEST(MalformedInput, LimitsAreConfigurable) {
    // An object array of 100 elements filled by one null run, 32 bytes in all. It costs 101 slots,
    // because the array counts as an item too.
    const auto bytes = ByteBuilder().Header().U8(16).I32(1).I32(100).U8(14).I32(100).End().Bytes();
    EXPECT_TRUE(nrbf::Reader::Read(bytes).Ok());
    nrbf::ReaderLimits tight;
    tight.maxSlots = 100;  // the 100 elements fit, not with the array object itself
    EXPECT_NE(nrbf::Reader::Read(bytes, tight).GetError().message.find("more than 100 items"),
              std::string::npos);
    // The defaults come back first, so that only the input size can stop the next read.
    tight = {};
    tight.maxInputBytes = 10;
    EXPECT_EQ(nrbf::Reader::Read(bytes, tight).GetError().message,
              "input of " + std::to_string(bytes.size()) + " bytes exceeds the limit of 10");
}

// A class that declares more members than the slot limit allows is refused before its member
// table is built, even when the input is long enough to name them all.
TEST(MalformedInput, HugeMemberTablesAreRefusedUpFront) {
    ByteBuilder b;
    // The count follows the header, type byte, id and two-byte name: 17 + 1 + 4 + 2 = 24, the
    // offset expected below.
    b.Header(1).U8(4).I32(1).Lps("C").I32(1100000);
    // An empty name is a single zero length byte, so the stream has at least one byte for each
    // declared member. The check of the count against the bytes left therefore passes, and the
    // slot limit of 1048576 has to refuse the 1100000 members.
    for (int i = 0; i < 1100000; ++i) b.U8(0);  // empty names
    const auto read = nrbf::Reader::Read(b.Bytes());
    ASSERT_FALSE(read.Ok());
    EXPECT_EQ(read.GetError().offset, 24u);
    EXPECT_NE(read.GetError().message.find("more than 1048576 items"), std::string::npos);
}

// Null runs are cheap to write but fill slots: many large arrays of nulls stop at the slot budget.
TEST(MalformedInput, NullRunsCannotInflateMemory) {
    ByteBuilder b;
    b.Header(1);
    // Each array spends 14 bytes to claim 524288 null elements. Two of them need 2 * (524288 + 1)
    // = 1048578 slots with the array objects counted, just over the limit, so the budget is
    // already exceeded at the second of the 64.
    for (int i = 0; i < 64; ++i) b.U8(16).I32(i + 1).I32(1 << 19).U8(14).I32(1 << 19);
    b.End();
    const auto read = nrbf::Reader::Read(b.Bytes());
    ASSERT_FALSE(read.Ok());
    EXPECT_NE(read.GetError().message.find("more than 1048576 items"), std::string::npos);
}

// Supplies the accepted streams that the truncation and mutation tests damage: the Mono sample,
// and a small class with three Int32 members. Both tests visit each byte position, so a long
// sample added here multiplies their work.
std::vector<std::vector<std::uint8_t>> ValidSamples() {
    std::vector<std::vector<std::uint8_t>> samples;
    samples.emplace_back(kMonoSample, kMonoSample + kMonoSampleLength);
    samples.push_back(ClassStart(3, 0, 8).I32(1).I32(2).I32(3).End().Bytes());
    return samples;
}

// Every prefix of a valid stream is an error inside the prefix.
TEST(MalformedInput, EveryTruncationIsAnError) {
    for (const auto& sample : ValidSamples()) {
        // The whole sample must read first; otherwise a failing prefix would prove nothing about
        // truncation.
        ASSERT_TRUE(nrbf::Reader::Read(sample).Ok());
        // The loop runs from the empty prefix to the one that lacks only the last byte.
        for (std::size_t n = 0; n < sample.size(); ++n) {
            const std::span<const std::uint8_t> prefix(sample.data(), n);
            const auto read = nrbf::Reader::Read(prefix);
            ASSERT_FALSE(read.Ok()) << "prefix of " << n << " bytes";
            EXPECT_LE(read.GetError().offset, n);
        }
    }
}

// Every byte of a valid stream replaced by telling values: the reader answers without crashing,
// and whatever it accepts the writer writes and the reader accepts again, unchanged.
TEST(MalformedInput, SingleByteMutationsNeverCrash) {
    // Besides small values and extremes, the set has bytes with a meaning in the format: 0x07
    // starts a BinaryArray, 0x0D and 0x0E start null runs, 0x7F is the longest one-byte string
    // length and 0x80 has the continuation bit set.
    const std::uint8_t replacements[] = {0x00, 0x01, 0x02, 0x07, 0x0D, 0x0E, 0x7F, 0x80, 0xFF};
    int accepted = 0;
    for (const auto& sample : ValidSamples()) {
        for (std::size_t i = 0; i < sample.size(); ++i) {
            for (const std::uint8_t r : replacements) {
                // A fresh copy each time keeps the change to one byte. A replacement equal to the
                // byte already there leaves the stream as it was, and it then counts as accepted.
                std::vector<std::uint8_t> mutated = sample;
                mutated[i] = r;
                const auto read = nrbf::Reader::Read(mutated);
                if (!read.Ok()) {
                    ASSERT_LE(read.GetError().offset, mutated.size());
                    continue;
                }
                ++accepted;
                // The writer chooses its own layout, so its output need not equal the mutated
                // input. The comparison is between the first and the second writing: equal bytes
                // show that the graph survived the trip.
                const auto written = nrbf::Writer::Write(read.Get());
                ASSERT_TRUE(written.Ok())
                    << "byte " << i << " = " << int{r} << ": " << written.GetError().ToString();
                const auto again = nrbf::Reader::Read(written.Get());
                ASSERT_TRUE(again.Ok()) << again.GetError().ToString();
                const auto rewritten = nrbf::Writer::Write(again.Get());
                ASSERT_TRUE(rewritten.Ok());
                ASSERT_EQ(rewritten.Get(), written.Get()) << "byte " << i << " = " << int{r};
            }
        }
    }
    // Without this, a reader that refused everything would skip the write checks and still pass.
    EXPECT_GT(accepted, 0);  // some mutations (values, names) stay valid streams
}

}  // namespace
