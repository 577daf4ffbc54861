// The progress and options records to and from bytes: round trips, the layout the game writes,
// files laid out by other writers, and records that are not what they claim.
#include "core/SaveCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "SaveTestRecords.h"
#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

namespace {

using nrbf::MemberType;
using nrbf::PrimitiveType;
using nrbf::Value;
using save_test::FullGameData;

// The checks are EXPECT, not ASSERT, because ASSERT cannot be used in a function that returns a
// value. When decoding fails, the caller gets a default record, and the failure is already on file
// even if that default happens to equal the input.
GameData RoundTrip(const GameData& d) {
    const auto bytes = SaveCodec::EncodeGameData(d);
    EXPECT_TRUE(bytes.Ok()) << bytes.GetError().ToString();
    const auto back = SaveCodec::DecodeGameData(bytes.Get());
    EXPECT_TRUE(back.Ok()) << back.GetError().ToString();
    return back.Ok() ? back.Get() : GameData{};
}

TEST(SaveCodec, FullRecordRoundTrips) {
    const GameData d = FullGameData();
    EXPECT_EQ(RoundTrip(d), d);
}

TEST(SaveCodec, EdgeRecordsRoundTrip) {
    struct Case {
        const char* name;
        // Applied to a new copy of the full record, so a case states only its difference and every
        // other field still has to survive the trip.
        std::function<void(GameData&)> change;
    };
    const Case cases[] = {
        {"a new player's record", [](GameData& d) { d = GameData{}; }},
        {"null news versions",
         [](GameData& d) { d.CustomizationNewsInVersion.reset(), d.ShopNewsInVersion.reset(); }},
        {"empty texts",
         [](GameData& d) {
             // Empty is not the same as null here: the two news versions are optional, and the
             // case before this one resets them. If the codec wrote null for "", the comparison of
             // the optionals would fail.
             d.CustomizationNewsInVersion = "";
             d.ShopNewsInVersion = "";
             d.BuildVersion = "";
             d.Challenges->ActiveChallenges[0].Description = "";
         }},
        {"non-ASCII text",
         [](GameData& d) {
             // Six characters but nine bytes in UTF-8: the accented letter takes two and the check
             // mark three. A length counted in characters would cut the text short.
             d.Challenges->ActiveChallenges[1].Description = "Caf\xC3\xA9 \xE2\x9C\x93";
         }},
        {"no badges", [](GameData& d) { d.Badges.clear(); }},
        {"no challenge data", [](GameData& d) { d.Challenges.reset(); }},
        {"empty challenge lists",
         [](GameData& d) {
             // The challenge data is still present and only its lists are empty, unlike the case
             // above, where the whole object is null. Decoding must keep the two apart.
             d.Challenges->ActiveChallenges.clear();
             d.Challenges->CurrentBatch.clear();
         }},
        {"enumeration values outside their lists",
         [](GameData& d) {
             // The codec has to carry the raw number of an enumeration. Clamping or rejecting an
             // unknown value would change the record on its way through a load and a save.
             d.Badges[0].Type = static_cast<BadgeType>(-3);
             d.Badges[1].Type = BadgeType::PREDATORS;
             d.Challenges->ActiveChallenges[0].Type = static_cast<ChallengeType>(99);
             d.CurrentCharacter = static_cast<GameCharacter>(7);
         }},
        {"extreme numbers",
         [](GameData& d) {
             // The smallest 64-bit value would be lost if the score passed through a 32-bit
             // integer or a double-based conversion with clamping at either end.
             d.TotalScore = INT64_MIN;
             d.TotalDaysPlayed = INT32_MAX;
             d.Badges[2].Current = INT32_MIN;
             d.Challenges->CurrentProgress = -0.0f;
             d.Challenges->CurrentLevel = -1;
         }},
        {"dates of every kind",
         [](GameData& d) {
             // A DateTime in this format shares 64 bits between the ticks and a two-bit kind, so
             // the largest tick count together with a set kind shows that neither disturbs the
             // other.
             d.LastTimePlayed = nrbf::DateTime(nrbf::DateTime::kMaxTicks, nrbf::DateTimeKind::Utc);
             d.LastTimeSkipChallengeVideoWatched =
                 nrbf::DateTime(12345, nrbf::DateTimeKind::LocalAmbiguousDst);
         }},
        {"unspecified-kind dates",
         [](GameData& d) {
             // Ticks are 100 ns long, so 864000000000 of them are 86400 seconds: exactly one day
             // after the start of the calendar.
             d.LastTimePlayed = nrbf::DateTime(864000000000, nrbf::DateTimeKind::Unspecified);
         }},
    };
    for (const Case& c : cases) {
        GameData d = FullGameData();
        // The record is rebuilt on each pass, so no case sees the edits of an earlier one.
        c.change(d);
        EXPECT_EQ(RoundTrip(d), d) << c.name;
    }
}

TEST(SaveCodec, OptionsRoundTrip) {
    // Frame rates of 0 and -1 must come back as they went in: the codec stores the number and
    // leaves any range check to others.
    for (const GameOptions& o : {GameOptions{}, GameOptions{true, false, 60},
                                 GameOptions{false, true, 0}, GameOptions{true, true, -1}}) {
        const auto bytes = SaveCodec::EncodeGameOptions(o);
        ASSERT_TRUE(bytes.Ok());
        const auto back = SaveCodec::DecodeGameOptions(bytes.Get());
        ASSERT_TRUE(back.Ok()) << back.GetError().ToString();
        EXPECT_EQ(back.Get(), o);
    }
}

// The names and member order the game writes, which a .NET reader of the original classes needs.
TEST(SaveCodec, WritesTheOriginalClassLayout) {
    const auto bytes = SaveCodec::EncodeGameData(FullGameData());
    ASSERT_TRUE(bytes.Ok());
    // Read with the plain graph reader and not with DecodeGameData, which also accepts bare names
    // and other member orders and so would not notice a changed layout.
    const auto read = nrbf::Reader::Read(bytes.Get());
    ASSERT_TRUE(read.Ok());
    const nrbf::Graph& g = read.Get();
    const nrbf::ClassObject& root = *g.ObjectOf(Value::Object(g.Root()));
    const nrbf::ClassInfo& info = g.ClassOf(root);
    // This string is needed twice: as the library of the game's own classes, and inside the
    // brackets of the List type name below, where .NET spells out the assembly of the element
    // type.
    const std::string library =
        "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    EXPECT_EQ(info.name, "GameData");
    EXPECT_EQ(info.library, library);
    // Bare property names in file order. The loop below wraps each one, so "Badges" is expected as
    // "<Badges>k__BackingField", the field name behind a C# auto-property. The numeric indexes
    // used further down are positions in this array.
    const char* order[] = {"Badges",
                           "CurrentCharacter",
                           "TotalScore",
                           "LastTimePlayed",
                           "TotalDaysPlayed",
                           "IsGateRunTutorialActive",
                           "Challenges",
                           "CurrentPlayerColorId",
                           "CurrentPlayerTrailId",
                           "CurrentBackColorId",
                           "CustomizationNewsInVersion",
                           "ShopNewsInVersion",
                           "BuildVersion",
                           "LastTimeSkipChallengeVideoWatched"};
    // Has to stop the test on a mismatch, because the loop and the fixed indexes after it would
    // otherwise read past the end of the member list.
    ASSERT_EQ(info.members.size(), std::size(order));
    for (std::size_t i = 0; i < std::size(order); ++i) {
        EXPECT_EQ(info.members[i].name, std::string("<") + order[i] + ">k__BackingField");
    }
    EXPECT_EQ(
        info.members[0].type,
        MemberType::SystemClass("System.Collections.Generic.List`1[[Badge, " + library + "]]"));
    // An enumeration is declared as a class of the game's library, not as an Int32, although it
    // holds just one integer.
    EXPECT_EQ(info.members[1].type, MemberType::Class("GameCharacter", library));
    EXPECT_EQ(info.members[2].type, MemberType::Primitive(PrimitiveType::Int64));
    EXPECT_EQ(info.members[3].type, MemberType::Primitive(PrimitiveType::DateTime));
    EXPECT_EQ(info.members[6].type, MemberType::Class("ChallengeData", library));
    EXPECT_EQ(info.members[10].type, MemberType::String());

    // The enumeration is a value type in place: one member "value__".
    const nrbf::ClassObject* character = g.ObjectOf(root.values[1]);
    ASSERT_NE(character, nullptr);
    EXPECT_TRUE(character->inlined);
    EXPECT_EQ(
        g.ClassOf(*character).members,
        (std::vector<nrbf::Member>{{"value__", MemberType::Primitive(PrimitiveType::Int32)}}));

    const nrbf::ClassObject* challenges = g.ObjectOf(root.values[6]);
    ASSERT_NE(challenges, nullptr);
    const char* challengeOrder[] = {"CurrentLevel", "CurrentProgress", "ActiveChallenges",
                                    "CurrentBatch"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(g.ClassOf(*challenges).members[i].name,
                  std::string("<") + challengeOrder[i] + ">k__BackingField");
    }
    // Index 3 is CurrentBatch, as in challengeOrder. A list is an object of its own whose elements
    // sit in a separate array, so reaching the first challenge takes three steps: list object,
    // "_items" array, element 0.
    const nrbf::ClassObject* batch = g.ObjectOf(challenges->values[3]);
    const nrbf::ClassObject* first =
        g.ObjectOf(g.ArrayOf(*g.Member(*batch, "_items"))->elements[0]);
    const char* challengeMembers[] = {"Type",          "Description", "CurrentValue",
                                      "RequiredValue", "IsOneRun",    "Completed"};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(g.ClassOf(*first).members[i].name,
                  std::string("<") + challengeMembers[i] + ">k__BackingField");
    }
    // The same walk for the badges, which are member 0 of the root.
    const nrbf::ClassObject* badges = g.ObjectOf(root.values[0]);
    const nrbf::ClassObject* badge =
        g.ObjectOf(g.ArrayOf(*g.Member(*badges, "_items"))->elements[0]);
    const char* badgeMembers[] = {"Type", "Rarity", "Current", "Target", "MaxRarity"};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(g.ClassOf(*badge).members[i].name,
                  std::string("<") + badgeMembers[i] + ">k__BackingField");
    }
}

// The options file byte for byte.
TEST(SaveCodec, OptionsFileBytes) {
    const auto bytes = SaveCodec::EncodeGameOptions({true, false, 30});
    ASSERT_TRUE(bytes.Ok());
    // The vector starts with the 17 bytes that open the stream. The helpers below append the rest
    // in file order, so their calls cannot be rearranged.
    std::vector<std::uint8_t> expected = {0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
                                          1,    0, 0, 0, 0, 0,    0,    0};
    // Writes a length-prefixed string. One length byte is enough only below 128 bytes, since the
    // format stores lengths in groups of seven bits; the longest text here, the library name, has
    // 70.
    auto lps = [&](std::string_view s) {
        expected.push_back(static_cast<std::uint8_t>(s.size()));
        expected.insert(expected.end(), s.begin(), s.end());
    };
    // Lowest byte first: 30 becomes 1E 00 00 00. The unsigned parameter keeps the shifts well
    // defined.
    auto i32 = [&](std::uint32_t v) {
        for (int k = 0; k < 4; ++k) expected.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
    };
    expected.push_back(12);  // BinaryLibrary 2
    i32(2);
    lps("Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    expected.push_back(5);  // ClassWithMembersAndTypes 1
    i32(1);
    lps("GameOptions");
    i32(3);
    lps("<DragInverted>k__BackingField");
    lps("<ShowTouchPoint>k__BackingField");
    lps("<FrameRate>k__BackingField");
    expected.insert(expected.end(),
                    {0, 0, 0, 1, 1, 8});      // three primitives: Boolean, Boolean, Int32
    i32(2);                                   // library
    // Values follow the member descriptions directly, with no names or padding: one byte for each
    // Boolean and four for the Int32.
    expected.insert(expected.end(), {1, 0});  // true, false
    i32(30);
    expected.push_back(11);  // MessageEnd
    EXPECT_EQ(bytes.Get(), expected);
}

// How another conforming writer may lay out the same record.
struct ForeignStyle {
    // Chooses between "<Type>k__BackingField" and plain "Type" as the spelling of member names.
    bool decorated = false;
    // Together with the prefix this makes every class and library name differ from the game's, so
    // a record can be decoded only by its members and not by its type names.
    std::string library = "OtherGame";
    std::string prefix = "Foreign.";
    // True writes an enumeration as a bare Int32 member; false wraps the number in an object with
    // the single member "value__", as the game does.
    bool enumsAsInt = true;
    bool reversed = true;
    bool extraMember = true;
    // Null elements added after the real ones in "_items". "_size" keeps the real count, so a
    // reader that trusts the array length would see extra entries.
    int spareCapacity = 3;
    // Narrows the score with a cast, so it suits only records whose TotalScore fits in 32 bits.
    bool totalScoreAsInt32 = false;
    bool nullDescriptions = false;
};

// Builds the object graph from the leaves up, because a parent holds references to nodes that must
// already be in the graph, and then serialises it. The graph is a member that is never cleared, so
// use a new writer for each record.
class ForeignWriter {
public:
    explicit ForeignWriter(ForeignStyle style) : s_(std::move(style)) {}

    std::vector<std::uint8_t> Write(const GameData& d) {
        std::vector<Value> badges;
        for (const Badge& b : d.Badges) {
            badges.push_back(Object("Badge", {{"Type", Enum("BadgeType", static_cast<int>(b.Type))},
                                              {"Rarity", Int(b.Rarity)},
                                              {"Current", Int(b.Current)},
                                              {"Target", Int(b.Target)},
                                              {"MaxRarity", Bool(b.MaxRarity)}}));
        }
        // A default Value is null. Without challenge data the member is still written, with its
        // class type and this null, so the set of members does not depend on the record.
        Value challenges;
        if (d.Challenges) {
            challenges =
                Object("ChallengeData",
                       {{"CurrentLevel", Int(d.Challenges->CurrentLevel)},
                        {"CurrentProgress",
                         {MemberType::Primitive(PrimitiveType::Single),
                          Value::Single(d.Challenges->CurrentProgress)}},
                        {"ActiveChallenges", List(Challenges(d.Challenges->ActiveChallenges))},
                        {"CurrentBatch", List(Challenges(d.Challenges->CurrentBatch))}});
        }
        const Value score = s_.totalScoreAsInt32
                                ? Value::Int32(static_cast<std::int32_t>(d.TotalScore))
                                : Value::Int64(d.TotalScore);
        // Members are listed in the game's order, and Object reverses them if the style asks for
        // it. The class is called "Progress" and not "GameData", which the decoder must not mind.
        const Value root = Object(
            "Progress",
            {{"Badges", List(badges)},
             {"CurrentCharacter", Enum("Character", static_cast<int>(d.CurrentCharacter))},
             {"TotalScore", {MemberType::Primitive(score.Type()), score}},
             {"LastTimePlayed", Date(d.LastTimePlayed)},
             {"TotalDaysPlayed", Int(d.TotalDaysPlayed)},
             {"IsGateRunTutorialActive", Bool(d.IsGateRunTutorialActive)},
             {"Challenges",
              {MemberType::Class(s_.prefix + "ChallengeData", s_.library), challenges}},
             {"CurrentPlayerColorId", Int(d.CurrentPlayerColorId)},
             {"CurrentPlayerTrailId", Int(d.CurrentPlayerTrailId)},
             {"CurrentBackColorId", Int(d.CurrentBackColorId)},
             {"CustomizationNewsInVersion", Text(d.CustomizationNewsInVersion)},
             {"ShopNewsInVersion", Text(d.ShopNewsInVersion)},
             {"BuildVersion", Text(d.BuildVersion)},
             {"LastTimeSkipChallengeVideoWatched", Date(d.LastTimeSkipChallengeVideoWatched)}});
        g_.SetRoot(root.Node());
        const auto bytes = nrbf::Writer::Write(g_);
        EXPECT_TRUE(bytes.Ok()) << bytes.GetError().ToString();
        return bytes.Get();
    }

private:
    using Typed = std::pair<MemberType, Value>;

    // This and the next helpers return the declared type together with the value, so that Object
    // can fill the class description and the value list in step.
    Typed Int(std::int32_t v) {
        return {MemberType::Primitive(PrimitiveType::Int32), Value::Int32(v)};
    }
    Typed Bool(bool v) {
        return {MemberType::Primitive(PrimitiveType::Boolean), Value::Boolean(v)};
    }
    Typed Date(nrbf::DateTime v) {
        return {MemberType::Primitive(PrimitiveType::DateTime), Value::DateTime(v)};
    }
    Typed Text(const std::optional<std::string>& v) {
        // A missing text adds no string node and becomes a null that is still declared as a
        // String.
        return {MemberType::String(), v ? Value::Object(g_.AddString(*v)) : Value()};
    }
    Typed Enum(const std::string& name, int v) {
        if (s_.enumsAsInt) return Int(v);
        const auto cls = g_.AddClass({s_.prefix + name,
                                      s_.library,
                                      {{"value__", MemberType::Primitive(PrimitiveType::Int32)}}});
        return {MemberType::Class(s_.prefix + name, s_.library),
                Value::Object(g_.AddObject(cls, {Value::Int32(v)}, true))};
    }

    std::vector<Value> Challenges(const std::vector<Challenge>& list) {
        std::vector<Value> out;
        for (const Challenge& c : list) {
            // The member stays in place with a null value, which is different from leaving it out:
            // a missing member makes the decoder refuse the record.
            const Typed text =
                s_.nullDescriptions ? Typed{MemberType::String(), Value()} : Text(c.Description);
            out.push_back(Object("Challenge", {{"Type", Enum("Kind", static_cast<int>(c.Type))},
                                               {"Description", text},
                                               {"CurrentValue", Int(c.CurrentValue)},
                                               {"RequiredValue", Int(c.RequiredValue)},
                                               {"IsOneRun", Bool(c.IsOneRun)},
                                               {"Completed", Bool(c.Completed)}}));
        }
        return out;
    }

    Typed List(std::vector<Value> items) {
        // Taken before the resize, so it counts real items only. With 4 items and a spare capacity
        // of 3, "_size" is 4 while the array has 7 elements, the last three null.
        const auto size = static_cast<std::int32_t>(items.size());
        items.resize(items.size() + static_cast<std::size_t>(s_.spareCapacity));
        // A braced list is evaluated from left to right, so the length is read before the items
        // are moved away. Putting the moved items first could record a length of zero.
        const auto array = g_.AddArray({nrbf::BinaryArrayType::Single,
                                        {static_cast<std::int32_t>(items.size())},
                                        {0},
                                        MemberType::Object(),
                                        std::move(items)});
        // The type name says "Item" instead of a real element class, and "_version" below gets an
        // arbitrary 99; neither may influence how the list is read.
        const auto cls = g_.AddClass({"System.Collections.Generic.List`1[[Item]]",
                                      "",
                                      {{"_items", MemberType::ObjectArray()},
                                       {"_size", MemberType::Primitive(PrimitiveType::Int32)},
                                       {"_version", MemberType::Primitive(PrimitiveType::Int32)}}});
        return {MemberType::SystemClass("System.Collections.Generic.List`1[[Item]]"),
                Value::Object(g_.AddObject(
                    cls, {Value::Object(array), Value::Int32(size), Value::Int32(99)}))};
    }

    Value Object(const std::string& name, std::vector<std::pair<std::string, Typed>> members) {
        // Reversing the pairs before they are split keeps each value next to its own type and
        // name.
        if (s_.reversed) std::reverse(members.begin(), members.end());
        nrbf::ClassInfo info{s_.prefix + name, s_.library, {}};
        std::vector<Value> values;
        for (auto& [member, typed] : members) {
            info.members.push_back(
                {s_.decorated ? "<" + member + ">k__BackingField" : member, typed.first});
            values.push_back(typed.second);
        }
        if (s_.extraMember) {
            // Added after the reversal, so the unknown member comes last in either order. It goes
            // into every class built here, the badges and challenges as well as the root.
            info.members.push_back({"AddedLater", MemberType::Primitive(PrimitiveType::Double)});
            values.push_back(Value::Double(2.5));
        }
        return Value::Object(g_.AddObject(g_.AddClass(info), values));
    }

    ForeignStyle s_;
    nrbf::Graph g_;
};

TEST(SaveCodec, ReadsRecordsLaidOutByOtherWriters) {
    struct Case {
        const char* name;
        ForeignStyle style;
    };
    std::vector<Case> cases;
    cases.push_back(
        {"plain names, other classes, integer enumerations, reversed, extra member", {}});
    ForeignStyle decorated;
    decorated.decorated = true;
    // Closest to the game's own layout, but the library and the class prefix keep their foreign
    // defaults.
    decorated.enumsAsInt = false;
    decorated.reversed = false;
    decorated.extraMember = false;
    decorated.spareCapacity = 0;
    cases.push_back({"decorated names, enumerations as value types, exact lists", decorated});
    ForeignStyle slack;
    slack.spareCapacity = 300;  // _items far longer than _size: a long run of nulls
    cases.push_back({"lists with spare capacity", slack});
    for (const Case& c : cases) {
        const GameData d = FullGameData();
        // The temporary writer gives each case an empty graph.
        const auto back = SaveCodec::DecodeGameData(ForeignWriter(c.style).Write(d));
        ASSERT_TRUE(back.Ok()) << c.name << ": " << back.GetError().ToString();
        EXPECT_EQ(back.Get(), d) << c.name;
    }
}

TEST(SaveCodec, ReadsNarrowerTypesAndNullsLeniently) {
    ForeignStyle style;
    style.totalScoreAsInt32 = true;
    style.nullDescriptions = true;
    GameData d = FullGameData();
    // Small enough for Int32, so the narrowing cast in the writer leaves the value whole and the
    // decoder has to widen it back to 64 bits.
    d.TotalScore = 12345;
    const auto back = SaveCodec::DecodeGameData(ForeignWriter(style).Write(d));
    ASSERT_TRUE(back.Ok()) << back.GetError().ToString();
    EXPECT_EQ(back.Get().TotalScore, 12345);
    for (const Challenge& c : back.Get().Challenges->ActiveChallenges) EXPECT_EQ(c.Description, "");
}

// Graph edits that turn a valid progress record into one that must be refused.
struct Damage {
    const char* name;
    std::function<void(nrbf::Graph&, nrbf::ClassObject& root)> apply;
    std::string message;
};

// The value must refer to a class object; for a string or an array std::get throws. The result is
// a reference into the graph, so edits made through it change the graph itself.
nrbf::ClassObject& Child(nrbf::Graph& g, const Value& v) {
    return std::get<nrbf::ClassObject>(g.NodeAt(v.Node()));
}

// Callers pass bare names such as "TotalScore" although the encoded class spells it
// "<TotalScore>k__BackingField", and rely on FindMember to match them. The member must exist, as
// the result is dereferenced unchecked.
std::size_t IndexOf(const nrbf::Graph& g, const nrbf::ClassObject& o, std::string_view member) {
    return *g.ClassOf(o).FindMember(member);
}

TEST(SaveCodec, RefusesRecordsThatAreNotWhatTheyClaim) {
    const Damage cases[] = {
        {"missing member",
         [](nrbf::Graph& g, nrbf::ClassObject& root) {
             // Works on a copy registered as a new class, then points the object at it; the other
             // edits of a class description below do the same. Names and values must shrink
             // together, and the last member is LastTimeSkipChallengeVideoWatched.
             nrbf::ClassInfo info = g.ClassOf(root);
             info.members.pop_back();
             root.values.pop_back();
             root.classIndex = g.AddClass(info);
         },
         "GameData has no member LastTimeSkipChallengeVideoWatched"},
        {"text where a number belongs",
         [](nrbf::Graph& g, nrbf::ClassObject& root) {
             nrbf::ClassInfo info = g.ClassOf(root);
             const auto i = IndexOf(g, root, "TotalScore");
             // The declared type changes along with the value, so the graph can still be written
             // and the refusal comes from SaveCodec rather than from the writer.
             info.members[i].type = MemberType::String();
             root.values[i] = Value::Object(g.AddString("lots"));
             root.classIndex = g.AddClass(info);
         },
         "GameData.TotalScore is not an integer"},
        {"more entries than room",
         [](nrbf::Graph& g, nrbf::ClassObject& root) {
             nrbf::ClassObject& list = Child(g, root.values[IndexOf(g, root, "Badges")]);
             // Only the count changes. The array keeps its nine elements, so an unchecked read of
             // ten would run past its end.
             list.values[IndexOf(g, list, "_size")] = Value::Int32(10);
         },
         "GameData.Badges has 10 entries but room for 9"},
        {"negative size",
         [](nrbf::Graph& g, nrbf::ClassObject& root) {
             nrbf::ClassObject& list = Child(g, root.values[IndexOf(g, root, "Badges")]);
             list.values[IndexOf(g, list, "_size")] = Value::Int32(-1);
         },
         "GameData.Badges has -1 entries"},
        {"list items that are not an array",
         [](nrbf::Graph& g, nrbf::ClassObject& root) {
             nrbf::ClassObject& list = Child(g, root.values[IndexOf(g, root, "Badges")]);
             nrbf::ClassInfo info = g.ClassOf(list);
             const auto i = IndexOf(g, list, "_items");
             // Declared as a plain object, the member may hold a boxed integer where the list
             // expects its array.
             info.members[i].type = MemberType::Object();
             list.values[i] = Value::Int32(4);
             list.classIndex = g.AddClass(info);
         },
         "GameData.Badges._items is not an array"},
        {"enumeration with two members",
         [](nrbf::Graph& g, nrbf::ClassObject& root) {
             nrbf::ClassObject& e = Child(g, root.values[IndexOf(g, root, "CurrentCharacter")]);
             nrbf::ClassInfo info = g.ClassOf(e);
             // Duplicates the only member, "value__". An enumeration object must have exactly one,
             // so the decoder cannot simply take the first.
             info.members.push_back(info.members[0]);
             e.values.push_back(Value::Int32(1));
             e.classIndex = g.AddClass(info);
         },
         "GameData.CurrentCharacter is not a 32-bit integer"},
        {"challenge data that is a string",
         [](nrbf::Graph& g, nrbf::ClassObject& root) {
             nrbf::ClassInfo info = g.ClassOf(root);
             const auto i = IndexOf(g, root, "Challenges");
             info.members[i].type = MemberType::Object();
             root.values[i] = Value::Object(g.AddString("none"));
             root.classIndex = g.AddClass(info);
         },
         "GameData.Challenges is not an object"},
        {"a badge that is the record itself",
         [](nrbf::Graph& g, nrbf::ClassObject& root) {
             nrbf::ClassObject& list = Child(g, root.values[IndexOf(g, root, "Badges")]);
             auto& items = std::get<nrbf::ArrayObject>(
                 g.NodeAt(list.values[IndexOf(g, list, "_items")].Node()));
             // Makes the graph circular: root, list, array, root again. Decoding ends at once
             // because the root is read as a badge and has no member called Type.
             items.elements[0] = Value::Object(g.Root());
         },
         "Badge has no member Type"},
    };
    for (const Damage& c : cases) {
        const auto bytes = SaveCodec::EncodeGameData(FullGameData());
        auto graph = nrbf::Reader::Read(bytes.Get());
        ASSERT_TRUE(graph.Ok());
        nrbf::Graph& g = graph.Get();
        c.apply(g, std::get<nrbf::ClassObject>(g.NodeAt(g.Root())));
        const auto damaged = nrbf::Writer::Write(g);
        // Proves that the damaged graph is still well-formed, so the failure below is about the
        // record's content and not about broken bytes.
        ASSERT_TRUE(damaged.Ok()) << c.name << ": " << damaged.GetError().ToString();
        const auto back = SaveCodec::DecodeGameData(damaged.Get());
        ASSERT_FALSE(back.Ok()) << c.name;
        // A substring match, so the codec may add context around the message.
        EXPECT_NE(back.GetError().message.find(c.message), std::string::npos)
            << c.name << ": " << back.GetError().ToString();
    }
}

TEST(SaveCodec, RefusesTheOtherRecordAndNonRecords) {
    // Both records are valid streams, so only their members tell them apart. The progress decoder
    // looks for Badges first, hence that name in the message.
    const auto options = SaveCodec::EncodeGameOptions({true, true, 60});
    const auto asProgress = SaveCodec::DecodeGameData(options.Get());
    ASSERT_FALSE(asProgress.Ok());
    EXPECT_EQ(asProgress.GetError().message, "GameData has no member Badges");

    const auto progress = SaveCodec::EncodeGameData(FullGameData());
    EXPECT_FALSE(SaveCodec::DecodeGameOptions(progress.Get()).Ok());

    nrbf::Graph text;
    text.SetRoot(text.AddString("not a record"));
    const auto bytes = nrbf::Writer::Write(text);
    EXPECT_EQ(SaveCodec::DecodeGameData(bytes.Get()).GetError().message,
              "the root GameData is not an object");

    const std::vector<std::uint8_t> garbage = {'h', 'e', 'l', 'l', 'o'};
    // Offset 0 shows that the very first byte is already rejected, before any record is read.
    const auto notNrbf = SaveCodec::DecodeGameData(garbage);
    ASSERT_FALSE(notNrbf.Ok());
    EXPECT_EQ(notNrbf.GetError().offset, 0u);
}

// One challenge with a long text referenced from every slot of a large batch: copying it out
// would cost far more memory than the file holds, so the record is refused.
TEST(SaveCodec, RepeatedReferencesCannotInflateMemory) {
    const auto bytes = SaveCodec::EncodeGameData(FullGameData());
    auto graph = nrbf::Reader::Read(bytes.Get());
    nrbf::Graph& g = graph.Get();
    nrbf::ClassObject& root = std::get<nrbf::ClassObject>(g.NodeAt(g.Root()));
    nrbf::ClassObject& data = Child(g, root.values[IndexOf(g, root, "Challenges")]);
    nrbf::ClassObject& batch = Child(g, data.values[IndexOf(g, data, "CurrentBatch")]);
    auto& items =
        std::get<nrbf::ArrayObject>(g.NodeAt(batch.values[IndexOf(g, batch, "_items")].Node()));
    nrbf::ClassObject& first = Child(g, items.elements[0]);
    std::get<nrbf::StringObject>(g.NodeAt(first.values[IndexOf(g, first, "Description")].Node()))
        .text = std::string(4096, 'x');
    // Copied out first, because assign may not be given a reference to an element of the vector it
    // overwrites.
    const Value shared = items.elements[0];
    items.elements.assign(200000, shared);
    // Elements, array length and "_size" must all say 200000. If they disagreed, the record could
    // be refused for its list sizes and never reach the limit tested here.
    items.lengths = {200000};
    batch.values[IndexOf(g, batch, "_size")] = Value::Int32(200000);
    const auto hostile = nrbf::Writer::Write(g);
    ASSERT_TRUE(hostile.Ok());
    // Shows the imbalance: a reference takes about five bytes, so the file stays near 1 MB, while
    // 200000 copies of a 4096-byte text would need about 819 MB.
    ASSERT_LT(hostile.Get().size(), 2'000'000u);
    const auto back = SaveCodec::DecodeGameData(hostile.Get());
    ASSERT_FALSE(back.Ok());
    EXPECT_EQ(back.GetError().message, "the record repeats its texts more often than it can hold");
}

}  // namespace
