// Reads a graph that Mono's BinaryFormatter wrote, and writes it back byte for byte.
#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "MonoSample.h"
#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

namespace {

// Gives a view of the sample array without copying it; the length comes from its own constant.
std::span<const std::uint8_t> Sample() {
    return {kMonoSample, kMonoSampleLength};
}

TEST(MonoSample, ReadsEveryValue) {
    const auto read = nrbf::Reader::Read(Sample());
    ASSERT_TRUE(read.Ok()) << read.GetError().ToString();
    const nrbf::Graph& g = read.Get();
    // Root() is a node id, so it is wrapped in an object Value to go through the same lookup as
    // member values.
    const nrbf::ClassObject* root = g.ObjectOf(nrbf::Value::Object(g.Root()));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(g.ClassOf(*root).name, "Root");
    EXPECT_EQ(g.ClassOf(*root).library,
              "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    // The class keeps the field name as the stream spells it. The lookup of "Badges" further down
    // still finds this member by its plain property name.
    EXPECT_EQ(g.ClassOf(*root).members[0].name, "<Badges>k__BackingField");

    const auto when = g.Member(*root, "When")->AsDateTime();
    ASSERT_TRUE(when.has_value());
    // This is 739971 whole days of 864000000000 ticks, a midnight.
    EXPECT_EQ(when->Ticks(), 639334944000000000);
    EXPECT_EQ(when->Kind(), nrbf::DateTimeKind::Local);
    EXPECT_EQ(*g.StringOf(*g.Member(*root, "S")), "hi");
    EXPECT_TRUE(g.Member(*root, "N")->IsNull());
    // An empty string is an object of its own and stays distinct from the null in the member
    // above.
    EXPECT_EQ(*g.StringOf(*g.Member(*root, "E")), "");
    EXPECT_EQ(g.Member(*root, "L")->AsInt64(), 5);
    EXPECT_EQ(g.Member(*root, "F")->AsSingle(), 1.5f);

    const nrbf::ClassObject* list = g.ObjectOf(*g.Member(*root, "Badges"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(g.ClassOf(*list).library, "");  // a system class
    // A .NET List stores its count apart from its backing array, so the array may be longer than
    // the count and end in nulls.
    EXPECT_EQ(g.Member(*list, "_size")->AsInt32(), 2);
    const nrbf::ArrayObject* items = g.ArrayOf(*g.Member(*list, "_items"));
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->elements.size(), 4u);  // capacity 4, two used
    EXPECT_TRUE(items->elements[2].IsNull());
    EXPECT_TRUE(items->elements[3].IsNull());
    EXPECT_EQ(items->elementType, nrbf::MemberType::Class("Badge", g.ClassOf(*root).library));

    const int expectedType[] = {1, 2};
    const int expectedRarity[] = {3, 4};
    const bool expectedMax[] = {false, true};
    for (int i = 0; i < 2; ++i) {
        const nrbf::ClassObject* badge = g.ObjectOf(items->elements[static_cast<std::size_t>(i)]);
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->classIndex,
                  g.ObjectOf(items->elements[0])->classIndex);  // ClassWithId reuse
        // An enum value arrives as an object of the enum's class whose single field value__ holds
        // the number, here nested directly in the badge.
        const nrbf::ClassObject* type = g.ObjectOf(*g.Member(*badge, "Type"));
        ASSERT_NE(type, nullptr);
        EXPECT_TRUE(type->inlined);
        EXPECT_EQ(g.ClassOf(*type).name, "BadgeType");
        EXPECT_EQ(g.Member(*type, "value__")->AsInt32(), expectedType[i]);
        EXPECT_EQ(g.Member(*badge, "Rarity")->AsInt32(), expectedRarity[i]);
        EXPECT_EQ(g.Member(*badge, "Max")->AsBoolean(), expectedMax[i]);
    }
}

TEST(MonoSample, WriterReproducesMonoLayoutExactly) {
    const auto read = nrbf::Reader::Read(Sample());
    ASSERT_TRUE(read.Ok()) << read.GetError().ToString();
    const auto written = nrbf::Writer::Write(read.Get());
    ASSERT_TRUE(written.Ok()) << written.GetError().ToString();
    // Both Sample() calls view the same array, so the two iterators form a valid range. The copy
    // gives the comparison two vectors.
    const std::vector<std::uint8_t> expected(Sample().begin(), Sample().end());
    EXPECT_EQ(written.Get(), expected);
}

}  // namespace
