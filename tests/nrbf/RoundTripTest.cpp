// Graphs written and read back: every primitive, strings, nulls, arrays of every shape, the
// forms other writers use (untyped members, libraries declared mid-record), and cycles.
#include <gtest/gtest.h>

#include <limits>

#include "ByteBuilder.h"
#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

namespace {

using nrbf::MemberType;
using nrbf::PrimitiveType;
using nrbf::Value;

// Writes g, reads the bytes back, writes the result again and returns the graph that was read. The
// checks are EXPECT because the ASSERT macros return without a value and cannot be used in a
// function that returns one.
nrbf::Graph WriteAndRead(const nrbf::Graph& g) {
    const auto bytes = nrbf::Writer::Write(g);
    EXPECT_TRUE(bytes.Ok()) << bytes.GetError().ToString();
    auto read = nrbf::Reader::Read(bytes.Get());
    EXPECT_TRUE(read.Ok()) << read.GetError().ToString();
    // The writer's layout is canonical: writing what was read gives the same bytes.
    const auto again = nrbf::Writer::Write(read.Get());
    EXPECT_TRUE(again.Ok());
    EXPECT_EQ(again.Get(), bytes.Get());
    // Moves the graph out of the result, so it has to come after the last use of read.
    return std::move(read).Get();
}

// Finds the root as a class object. The reference points into g, so the caller has to keep the
// graph alive while using it.
const nrbf::ClassObject& RootObject(const nrbf::Graph& g) {
    const nrbf::ClassObject* root = g.ObjectOf(Value::Object(g.Root()));
    EXPECT_NE(root, nullptr);
    return *root;
}

TEST(RoundTrip, EveryPrimitiveType) {
    struct Case {
        const char* name;
        PrimitiveType type;
        Value value;
    };
    const nrbf::DateTime date(637000000000000000, nrbf::DateTimeKind::Utc);
    // Value::Primitive takes the raw bits, so negative numbers are given as their bit patterns:
    // 0x80 is -128 as SByte and 0x8001 is -32767 as Int16. Many values are extremes of their type,
    // to show lost bits or a wrong sign extension. The time span is one hour in ticks of 100 ns.
    const Case cases[] = {
        {"bool", PrimitiveType::Boolean, Value::Boolean(true)},
        {"byte", PrimitiveType::Byte, Value::Primitive(PrimitiveType::Byte, 0xFE)},
        {"sbyte", PrimitiveType::SByte, Value::Primitive(PrimitiveType::SByte, 0x80)},
        {"short", PrimitiveType::Int16, Value::Primitive(PrimitiveType::Int16, 0x8001)},
        {"ushort", PrimitiveType::UInt16, Value::Primitive(PrimitiveType::UInt16, 0xFFFF)},
        {"int", PrimitiveType::Int32, Value::Int32(std::numeric_limits<std::int32_t>::min())},
        {"uint", PrimitiveType::UInt32, Value::Primitive(PrimitiveType::UInt32, 0xFFFFFFFF)},
        {"long", PrimitiveType::Int64, Value::Int64(std::numeric_limits<std::int64_t>::min())},
        {"ulong", PrimitiveType::UInt64, Value::Primitive(PrimitiveType::UInt64, ~0ull)},
        {"float", PrimitiveType::Single, Value::Single(-0.1f)},
        {"double", PrimitiveType::Double, Value::Double(1e300)},
        {"span", PrimitiveType::TimeSpan, Value::Primitive(PrimitiveType::TimeSpan, 36000000000)},
        {"date", PrimitiveType::DateTime, Value::DateTime(date)},
    };
    nrbf::ClassInfo info{"AllPrimitives", "Lib", {}};
    std::vector<Value> values;
    for (const Case& c : cases) {
        // Members and values are matched by position, so the two lists must grow together. The 13
        // cases fill members 0 to 12 here and the boxed copies fill 13 to 25.
        info.members.push_back({c.name, MemberType::Primitive(c.type)});
        values.push_back(c.value);
    }
    // The same values boxed in Object members (MemberPrimitiveTyped records).
    for (const Case& c : cases) {
        info.members.push_back({std::string("boxed ") + c.name, MemberType::Object()});
        values.push_back(c.value);
    }
    nrbf::Graph g;
    g.SetRoot(g.AddObject(g.AddClass(info), values));
    const nrbf::Graph back = WriteAndRead(g);
    // The lists can be compared directly because they hold only primitives; object values would
    // carry node ids that depend on the graph.
    EXPECT_EQ(RootObject(back).values, values);
    EXPECT_EQ(back.ClassOf(RootObject(back)), info);

    const nrbf::ClassObject& root = RootObject(back);
    // From here on the typed getters are tested: they widen with the sign of the stored type and
    // return nothing when the number does not fit.
    EXPECT_EQ(back.Member(root, "sbyte")->AsInt32(), -128);
    EXPECT_EQ(back.Member(root, "short")->AsInt32(), -32767);
    EXPECT_EQ(back.Member(root, "uint")->AsInt32(), std::nullopt);  // does not fit
    EXPECT_EQ(back.Member(root, "uint")->AsInt64(), 0xFFFFFFFF);
    // The value is 2^64 - 1, above the largest Int64, so it must not come back as -1.
    EXPECT_EQ(back.Member(root, "ulong")->AsInt64(), std::nullopt);
    EXPECT_EQ(back.Member(root, "float")->AsSingle(), -0.1f);
    EXPECT_EQ(back.Member(root, "boxed date")->AsDateTime(), date);
}

TEST(RoundTrip, DatesKeepTheirKind) {
    nrbf::ClassInfo info{"Dates", "Lib", {}};
    std::vector<Value> values;
    // The four numbers cover what the two kind bits on the wire can hold.
    for (int kind = 0; kind < 4; ++kind) {
        info.members.push_back({std::string(1, 'd').append(std::to_string(kind)),
                                MemberType::Primitive(PrimitiveType::DateTime)});
        // Ticks at the top of the range sit right below the kind bits, so a wrong mask would
        // damage one or the other. Subtracting kind gives each member its own tick count, which
        // would reveal swapped members.
        values.push_back(Value::DateTime(
            {nrbf::DateTime::kMaxTicks - kind, static_cast<nrbf::DateTimeKind>(kind)}));
    }
    nrbf::Graph g;
    g.SetRoot(g.AddObject(g.AddClass(info), values));
    const nrbf::Graph back = WriteAndRead(g);
    for (int kind = 0; kind < 4; ++kind) {
        const auto d =
            back.Member(RootObject(back), std::string(1, 'd').append(std::to_string(kind)))
                ->AsDateTime();
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->Kind(), static_cast<nrbf::DateTimeKind>(kind));
        EXPECT_EQ(d->Ticks(), nrbf::DateTime::kMaxTicks - kind);
    }
}

TEST(RoundTrip, StringsEmptyNullSharedAndUnicode) {
    // The third text has 6 characters in 9 UTF-8 bytes, and the length prefix counts bytes. The
    // length 70000 lies between 2^14 and 2^21, so its prefix needs three 7-bit groups.
    const std::string texts[] = {"", "plain", "Caf\xC3\xA9 \xE2\x9C\x93", std::string(70000, 'z')};
    nrbf::Graph g;
    std::vector<Value> values;
    // The strings go in first and in order, so value i belongs to texts[i] in the check below.
    // Index 4 is then the null and index 5 the repeat of index 1.
    for (const std::string& t : texts) values.push_back(Value::Object(g.AddString(t)));
    values.push_back(Value());    // null
    values.push_back(values[1]);  // the same string object again
    nrbf::ClassInfo info{"Texts", "Lib", {}};
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The string constructor makes the one-letter start of the names "s0" to "s5", and append
        // adds the number.
        info.members.push_back(
            {std::string(1, 's').append(std::to_string(i)), MemberType::String()});
    }
    g.SetRoot(g.AddObject(g.AddClass(info), values));

    const nrbf::Graph back = WriteAndRead(g);
    const nrbf::ClassObject& root = RootObject(back);
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        const std::string* s = back.StringOf(root.values[i]);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(*s, texts[i]);
    }
    EXPECT_TRUE(root.values[4].IsNull());
    // Equal values in one graph mean the same node, so this fails if the writer emitted the string
    // twice.
    EXPECT_EQ(root.values[5], root.values[1]);  // still one shared string object
}

TEST(RoundTrip, ArraysOfEveryShape) {
    nrbf::Graph g;
    const auto point =
        g.AddClass({"Point", "Geo", {{"x", MemberType::Primitive(PrimitiveType::Int32)}}});
    // One Point and one string are created up front and used several times below, so the arrays
    // also test shared references.
    const auto p = g.AddObject(point, {Value::Int32(3)});
    const auto text = g.AddString("t");
    std::vector<nrbf::NodeId> arrays;
    // int[] with nothing in it, and one with values.
    arrays.push_back(g.AddArray({nrbf::BinaryArrayType::Single,
                                 {0},
                                 {0},
                                 MemberType::Primitive(PrimitiveType::Int32),
                                 {}}));
    // The fields are shape, lengths, lower bounds, element type and elements. There is one length
    // and one lower bound per dimension, and the elements form one flat list whose size is the
    // product of the lengths.
    arrays.push_back(g.AddArray({nrbf::BinaryArrayType::Single,
                                 {3},
                                 {0},
                                 MemberType::Primitive(PrimitiveType::Int32),
                                 {Value::Int32(1), Value::Int32(-1), Value::Int32(7)}}));
    // string[] with nulls between strings.
    arrays.push_back(
        g.AddArray({nrbf::BinaryArrayType::Single,
                    {5},
                    {0},
                    MemberType::String(),
                    {Value(), Value::Object(text), Value(), Value(), Value::Object(text)}}));
    // Point[] (BinaryArray of a class) with trailing nulls, as a List's spare capacity.
    arrays.push_back(g.AddArray({nrbf::BinaryArrayType::Single,
                                 {4},
                                 {0},
                                 MemberType::Class("Point", "Geo"),
                                 {Value::Object(p), Value::Object(p), Value(), Value()}}));
    // A 2x3 rectangular array with lower bounds, and a jagged array.
    std::vector<Value> grid;
    // 2 * 3 = 6 elements, from 0 to 2.5.
    for (int i = 0; i < 6; ++i) grid.push_back(Value::Double(i * 0.5));
    // With these lower bounds the first index runs from 1 to 2 and the second from -4 to -2.
    arrays.push_back(g.AddArray({nrbf::BinaryArrayType::RectangularOffset,
                                 {2, 3},
                                 {1, -4},
                                 MemberType::Primitive(PrimitiveType::Double),
                                 grid}));
    // The elements of a jagged array are references to other arrays. This one uses the int[] of
    // three values, which the root array also refers to, and a null.
    arrays.push_back(g.AddArray({nrbf::BinaryArrayType::Jagged,
                                 {2},
                                 {0},
                                 MemberType::PrimitiveArray(PrimitiveType::Int32),
                                 {Value::Object(arrays[1]), Value()}}));
    std::vector<Value> all;
    for (auto a : arrays) all.push_back(Value::Object(a));
    // The root is an object[] over the six arrays, so a single write covers them and the index in
    // arrays equals the index in the root.
    g.SetRoot(g.AddArray({nrbf::BinaryArrayType::Single,
                          {static_cast<std::int32_t>(all.size())},
                          {0},
                          MemberType::Object(),
                          all}));

    const nrbf::Graph back = WriteAndRead(g);
    const nrbf::ArrayObject* root = back.ArrayOf(Value::Object(back.Root()));
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->elements.size(), arrays.size());
    for (std::size_t i = 0; i < arrays.size(); ++i) {
        // The ids in arrays are valid only in g. The array read back is reached through the root's
        // elements instead.
        const nrbf::ArrayObject* original = g.ArrayOf(Value::Object(arrays[i]));
        const nrbf::ArrayObject* read = back.ArrayOf(root->elements[i]);
        ASSERT_NE(read, nullptr) << i;
        EXPECT_EQ(read->shape, original->shape) << i;
        EXPECT_EQ(read->lengths, original->lengths) << i;
        EXPECT_EQ(read->lowerBounds, original->lowerBounds) << i;
        EXPECT_EQ(read->elementType, original->elementType) << i;
        ASSERT_EQ(read->elements.size(), original->elements.size()) << i;
        for (std::size_t k = 0; k < read->elements.size(); ++k) {
            // References hold node ids, which the reader may assign differently from g, so for
            // them only the kind is compared. Primitives have no ids and are compared in full just
            // below.
            EXPECT_EQ(read->elements[k].GetKind(), original->elements[k].GetKind())
                << i << "/" << k;
            if (read->elements[k].IsPrimitive()) {
                EXPECT_EQ(read->elements[k], original->elements[k]);
            }
        }
    }
    // Index 3 is the Point[].
    const nrbf::ArrayObject* points = back.ArrayOf(root->elements[3]);
    EXPECT_EQ(points->elements[0], points->elements[1]);  // one shared object
    EXPECT_EQ(back.Member(*back.ObjectOf(points->elements[0]), "x")->AsInt32(), 3);
}

// A -> B -> A and C -> C: read without following, written without looping.
TEST(RoundTrip, ReferenceCyclesAreKeptAsReferences) {
    nrbf::Graph g;
    const auto cls =
        g.AddClass({"Link",
                    "Lib",
                    {{"Next", MemberType::Class("Link", "Lib")}, {"Self", MemberType::Object()}}});
    // The cycle needs both ids before either object can be complete. So a starts with two nulls, b
    // is created pointing to a, and then the values of a are replaced in place.
    const auto a = g.AddObject(cls, {Value(), Value()});
    const auto b = g.AddObject(cls, {Value::Object(a), Value()});
    // std::get throws if the node is not a class object. The new list must again have one value
    // per member: Next refers to b, and Self refers to a itself.
    std::get<nrbf::ClassObject>(g.NodeAt(a)).values = {Value::Object(b), Value::Object(a)};
    g.SetRoot(a);
    const nrbf::Graph back = WriteAndRead(g);
    const nrbf::ClassObject& ra = RootObject(back);
    const nrbf::ClassObject* rb = back.ObjectOf(*back.Member(ra, "Next"));
    ASSERT_NE(rb, nullptr);
    // Comparing addresses proves that two steps along Next arrive at the same node, not at an
    // equal copy.
    EXPECT_EQ(back.ObjectOf(*back.Member(*rb, "Next")), &ra);
    EXPECT_EQ(back.ObjectOf(*back.Member(ra, "Self")), &ra);
}

// Records without member types (values as MemberPrimitiveTyped), a library declared in the middle
// of a member list, references to objects defined before and after, as other writers produce.
TEST(RoundTrip, ReadsTheFormsOtherWritersUse) {
    ByteBuilder b;
    b.Header(1);
    // Record type 2 lists only member names. With no types given, each value must start with its
    // own record type byte.
    b.U8(2)
        .I32(1)
        .Lps("Sys.Pair")
        .I32(3)
        .Lps("first")
        .Lps("second")
        .Lps("third");                                        // SystemClassWithMembers
    // The first 8 is the record type MemberPrimitiveTyped, the second is the primitive type Int32.
    b.U8(8).U8(8).I32(42);                                    // first: boxed Int32
    // A library record is not a member value. The reader has to register it and go on waiting for
    // the second member, which is the class record after it.
    b.U8(12).I32(5).Lps("Late");                              // a library, mid-list
    // The final 5 is the id of the library declared just before. The class record stands in place
    // as the value of second.
    b.U8(3).I32(2).Lps("Late.Thing").I32(1).Lps("v").I32(5);  // ClassWithMembers
    b.U8(6).I32(3).Lps("inner");                              //   v: a string
    // Id 4 is defined only by the next record, outside the object, so the reference cannot be
    // resolved at the point where it is read.
    b.U8(9).I32(4);                                           // third: forward ref
    b.U8(6).I32(4).Lps("later");                              // top-level string
    b.End();
    const auto read = nrbf::Reader::Read(b.Bytes());
    ASSERT_TRUE(read.Ok()) << read.GetError().ToString();
    const nrbf::Graph& g = read.Get();
    const nrbf::ClassObject& root = RootObject(g);
    EXPECT_FALSE(g.ClassOf(root).hasMemberTypes);
    EXPECT_EQ(g.ClassOf(root).library, "");
    EXPECT_EQ(g.Member(root, "first")->AsInt32(), 42);
    const nrbf::ClassObject* second = g.ObjectOf(*g.Member(root, "second"));
    ASSERT_NE(second, nullptr);
    // The object was read in the member's place and not through a reference, and the graph
    // remembers this.
    EXPECT_TRUE(second->inlined);
    EXPECT_EQ(g.ClassOf(*second).library, "Late");
    EXPECT_EQ(*g.StringOf(*g.Member(*second, "v")), "inner");
    EXPECT_EQ(*g.StringOf(*g.Member(root, "third")), "later");

    // Written back with member types, it still reads as the same values.
    const nrbf::Graph back = WriteAndRead(g);
    EXPECT_EQ(back.Member(RootObject(back), "first")->AsInt32(), 42);
    EXPECT_EQ(*back.StringOf(*back.Member(RootObject(back), "third")), "later");
}

TEST(RoundTrip, MemberNamesMatchWithOrWithoutBackingFieldDecoration) {
    // C# names the hidden field of an auto-property "<Name>k__BackingField". FindMember accepts
    // either the stored name or the bare property name and returns the member's index.
    nrbf::ClassInfo info{"C",
                         "L",
                         {{"<Badges>k__BackingField", MemberType::Object()},
                          {"Plain", MemberType::Object()},
                          {"<>k__BackingField", MemberType::Object()},
                          {"<Odd>", MemberType::Object()}}};
    EXPECT_EQ(info.FindMember("Badges"), 0u);
    EXPECT_EQ(info.FindMember("<Badges>k__BackingField"), 0u);
    EXPECT_EQ(info.FindMember("Plain"), 1u);
    EXPECT_EQ(info.FindMember(""),
              std::nullopt);  // "<>k__BackingField" is not a decorated empty name
    // Angle brackets without the k__BackingField suffix are part of an ordinary name, so only the
    // full spelling matches.
    EXPECT_EQ(info.FindMember("<Odd>"), 3u);
    EXPECT_EQ(info.FindMember("Odd"), std::nullopt);
    // The match is case-sensitive.
    EXPECT_EQ(info.FindMember("badges"), std::nullopt);
}

TEST(RoundTrip, WriterRejectsInconsistentGraphs) {
    // A graph with one rule broken, and the text shown if the writer accepts it. Each block below
    // builds a graph that is otherwise consistent, so the refusal can be traced to that rule.
    struct Case {
        const char* what;
        nrbf::Graph graph;
    };
    std::vector<Case> cases;
    {
        // The graph is left empty and SetRoot is never called.
        Case c{"no root", {}};
        cases.push_back(std::move(c));
    }
    {
        Case c{"value count differs from members", {}};
        const auto cls =
            c.graph.AddClass({"C", "L", {{"a", MemberType::Primitive(PrimitiveType::Int32)}}});
        // The class declares one member and the object brings no values.
        c.graph.SetRoot(c.graph.AddObject(cls, {}));
        cases.push_back(std::move(c));
    }
    {
        Case c{"primitive of the wrong type", {}};
        const auto cls =
            c.graph.AddClass({"C", "L", {{"a", MemberType::Primitive(PrimitiveType::Int32)}}});
        // The number 1 would fit an Int32, but the writer must not convert: the value's type has
        // to equal the member's declared type.
        c.graph.SetRoot(c.graph.AddObject(cls, {Value::Int64(1)}));
        cases.push_back(std::move(c));
    }
    {
        Case c{"object in a string member", {}};
        const auto cls = c.graph.AddClass({"C", "L", {{"a", MemberType::String()}}});
        // This object is valid by itself, since a string member may be null. The fault is the
        // root's reference to it from a member that takes only strings.
        const auto other = c.graph.AddObject(cls, {Value()});
        c.graph.SetRoot(c.graph.AddObject(cls, {Value::Object(other)}));
        cases.push_back(std::move(c));
    }
    {
        Case c{"dangling node", {}};
        const auto cls = c.graph.AddClass({"C", "L", {{"a", MemberType::Object()}}});
        // Nothing with id 99 was ever added; the root is the graph's only node.
        c.graph.SetRoot(c.graph.AddObject(cls, {Value::Object(99)}));
        cases.push_back(std::move(c));
    }
    {
        Case c{"array lengths and elements differ", {}};
        // The length says 3 but there is one element.
        c.graph.SetRoot(c.graph.AddArray(
            {nrbf::BinaryArrayType::Single, {3}, {0}, MemberType::Object(), {Value()}}));
        cases.push_back(std::move(c));
    }
    {
        Case c{"unsupported primitive", {}};
        const auto cls =
            c.graph.AddClass({"C", "L", {{"a", MemberType::Primitive(PrimitiveType::Decimal)}}});
        // Member and value agree on Decimal, so a type mismatch cannot be the cause; the writer
        // has to refuse the type itself.
        c.graph.SetRoot(c.graph.AddObject(cls, {Value::Primitive(PrimitiveType::Decimal, 0)}));
        cases.push_back(std::move(c));
    }
    for (const Case& c : cases) {
        // The graphs are made through the public API without any bytes, so the writer itself has
        // to detect the faults. Only the failure is checked, not the message.
        const auto written = nrbf::Writer::Write(c.graph);
        EXPECT_FALSE(written.Ok()) << c.what;
    }
}

}  // namespace
