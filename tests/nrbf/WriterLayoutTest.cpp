// Exact bytes of small graphs, laid out by hand field by field as the MS-NRBF format describes.
#include <gtest/gtest.h>

#include "ByteBuilder.h"
#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

namespace {

using nrbf::MemberType;
using nrbf::PrimitiveType;
using nrbf::Value;

// Record type bytes, named for readability.
enum : std::uint8_t {
    kClassWithId = 1,
    kClassWithMembersAndTypes = 5,
    kBinaryObjectString = 6,
    kMemberPrimitiveTyped = 8,
    kMemberReference = 9,
    kObjectNull = 10,
    kObjectNullMultiple256 = 13,
    kObjectNullMultiple = 14,
    kArraySinglePrimitive = 15,
    kArraySingleObject = 16,
    kArraySingleString = 17,
};
// Binary type bytes.
enum : std::uint8_t { kPrimitive = 0, kString = 1, kClass = 4, kStringArray = 6 };
// Primitive type bytes.
enum : std::uint8_t { kBoolean = 1, kDouble = 6, kInt32 = 8, kDateTime = 13 };

void ExpectWritesAndReadsBack(const nrbf::Graph& graph, const std::vector<std::uint8_t>& expected) {
    const auto written = nrbf::Writer::Write(graph);
    ASSERT_TRUE(written.Ok()) << written.GetError().ToString();
    EXPECT_EQ(written.Get(), expected);
    const auto read = nrbf::Reader::Read(expected);
    ASSERT_TRUE(read.Ok()) << read.GetError().ToString();
    const auto rewritten = nrbf::Writer::Write(read.Get());
    ASSERT_TRUE(rewritten.Ok());
    EXPECT_EQ(rewritten.Get(), expected);
}

TEST(WriterLayout, ClassWithPrimitiveMembers) {
    nrbf::Graph g;
    const auto cls = g.AddClass({"Options",
                                 "Lib",
                                 {{"Flag", MemberType::Primitive(PrimitiveType::Boolean)},
                                  {"Rate", MemberType::Primitive(PrimitiveType::Int32)},
                                  {"When", MemberType::Primitive(PrimitiveType::DateTime)}}});
    const nrbf::DateTime when(630822816000000000, nrbf::DateTimeKind::Local);  // 2000-01-01
    g.SetRoot(g.AddObject(cls, {Value::Boolean(true), Value::Int32(60), Value::DateTime(when)}));

    ByteBuilder b;
    b.Header(1)
        .Library(2, "Lib")
        .U8(kClassWithMembersAndTypes)
        .I32(1)  // object id
        .Lps("Options")
        .I32(3)  // member count
        .Lps("Flag")
        .Lps("Rate")
        .Lps("When")
        .U8(kPrimitive)
        .U8(kPrimitive)
        .U8(kPrimitive)
        .U8(kBoolean)
        .U8(kInt32)
        .U8(kDateTime)
        .I32(2)                                     // library id
        .U8(1)                                      // Flag
        .I32(60)                                    // Rate
        .U64(630822816000000000ull | (2ull << 62))  // When: ticks with kind Local in the top bits
        .End();
    ExpectWritesAndReadsBack(g, b.Bytes());
}

// Strings in place and by reference, a referenced object with reused metadata, a string array
// with a run of nulls, and a value type written in place with a negative id.
TEST(WriterLayout, ReferencesMetadataReuseAndValueTypes) {
    nrbf::Graph g;
    const auto node = g.AddClass({"Node",
                                  "L",
                                  {{"Name", MemberType::String()},
                                   {"Alias", MemberType::String()},
                                   {"Child", MemberType::Class("Node", "L")},
                                   {"Tags", MemberType::StringArray()},
                                   {"Kind", MemberType::Class("Kind", "L")}}});
    const auto kind =
        g.AddClass({"Kind", "L", {{"value__", MemberType::Primitive(PrimitiveType::Int32)}}});
    const auto name = g.AddString("a");
    const auto x = g.AddString("x");
    const auto tags = g.AddArray({nrbf::BinaryArrayType::Single,
                                  {4},
                                  {0},
                                  MemberType::String(),
                                  {Value::Object(x), Value(), Value(), Value()}});
    const auto childKind = g.AddObject(kind, {Value::Int32(8)}, true);
    const auto child =
        g.AddObject(node, {Value(), Value(), Value(), Value(), Value::Object(childKind)});
    const auto rootKind = g.AddObject(kind, {Value::Int32(7)}, true);
    g.SetRoot(g.AddObject(node, {Value::Object(name), Value::Object(name), Value::Object(child),
                                 Value::Object(tags), Value::Object(rootKind)}));

    ByteBuilder b;
    b.Header(1).Library(2, "L");
    b.U8(kClassWithMembersAndTypes).I32(1).Lps("Node").I32(5);
    b.Lps("Name").Lps("Alias").Lps("Child").Lps("Tags").Lps("Kind");
    b.U8(kString).U8(kString).U8(kClass).U8(kStringArray).U8(kClass);
    b.Lps("Node").I32(2).Lps("Kind").I32(2);    // class type infos: name and library id
    b.I32(2);                                   // the class's library id
    b.U8(kBinaryObjectString).I32(3).Lps("a");  // Name, in place
    b.U8(kMemberReference).I32(3);              // Alias: the same string
    b.U8(kMemberReference).I32(4);              // Child, written later
    b.U8(kMemberReference).I32(5);              // Tags, written later
    b.U8(kClassWithMembersAndTypes).I32(-6).Lps("Kind").I32(1).Lps("value__");
    b.U8(kPrimitive).U8(kInt32).I32(2).I32(7);  // Kind in place
    b.U8(kClassWithId).I32(4).I32(1);           // Child, reusing Node's metadata
    b.U8(kObjectNull).U8(kObjectNull).U8(kObjectNull).U8(kObjectNull);
    b.U8(kClassWithId).I32(-7).I32(-6).I32(8);  // its Kind
    b.U8(kArraySingleString).I32(5).I32(4);     // Tags
    b.U8(kBinaryObjectString).I32(8).Lps("x");
    b.U8(kObjectNullMultiple256).U8(3);
    b.End();
    ExpectWritesAndReadsBack(g, b.Bytes());
}

// An object array root holding a boxed primitive, a primitive array and a long run of nulls.
TEST(WriterLayout, ObjectArrayWithBoxedPrimitiveAndLongNullRun) {
    nrbf::Graph g;
    const auto doubles = g.AddArray({nrbf::BinaryArrayType::Single,
                                     {2},
                                     {0},
                                     MemberType::Primitive(PrimitiveType::Double),
                                     {Value::Double(1.5), Value::Double(-2.0)}});
    std::vector<Value> elements(259);
    elements[0] = Value::Int32(5);
    elements[1] = Value::Object(doubles);
    g.SetRoot(
        g.AddArray({nrbf::BinaryArrayType::Single, {259}, {0}, MemberType::Object(), elements}));

    ByteBuilder b;
    b.Header(1);
    b.U8(kArraySingleObject).I32(1).I32(259);
    b.U8(kMemberPrimitiveTyped).U8(kInt32).I32(5);
    b.U8(kMemberReference).I32(2);
    b.U8(kObjectNullMultiple).I32(257);
    b.U8(kArraySinglePrimitive).I32(2).I32(2).U8(kDouble).F64(1.5).F64(-2.0);
    b.End();
    ExpectWritesAndReadsBack(g, b.Bytes());
}

TEST(WriterLayout, LongStringLengthUsesSevenBitGroups) {
    nrbf::Graph g;
    const std::string text(300, 'q');
    g.SetRoot(g.AddString(text));
    ByteBuilder b;
    b.Header(1).U8(kBinaryObjectString).I32(1);
    b.U8(0xAC).U8(0x02);  // 300 = 0b10'0101100: low group with the continuation bit, then 2
    for (char c : text) b.U8(static_cast<std::uint8_t>(c));
    b.End();
    ExpectWritesAndReadsBack(g, b.Bytes());
}

}  // namespace
