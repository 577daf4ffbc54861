/*
 * Turns the game's saved records into .NET binary serialization (NRBF) bytes and back. Encoding
 * goes record to Encoder to nrbf::Graph to nrbf::Writer; decoding goes nrbf::Reader to graph to
 * Decoder to record. Both directions rest on the member order set in Classes: the Encoder lists
 * its values by position, and the Decoder passes the same positions along with each name. An
 * Encoder or Decoder serves a single graph, because the class indexes and the member cache they
 * gather mean nothing in another one. Decoding errors travel as a DecodeFailure exception up to
 * Decode, which turns them into an nrbf::Error.
 */
#include "core/SaveCodec.h"

#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "nrbf/Graph.h"
#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

namespace {

using nrbf::ClassInfo;
using nrbf::ClassObject;
using nrbf::MemberType;
using nrbf::NodeId;
using nrbf::PrimitiveType;
using nrbf::Value;

// --- the classes as the game's .NET original declares them ---

const char* const kLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The name .NET gives a generic list of one of our classes.
std::string ListName(std::string_view element) {
    std::string name = "System.Collections.Generic.List`1[[";
    name.append(element).append(", ").append(kLibrary).append("]]");
    return name;
}

// The field behind an auto-property.
nrbf::Member Prop(std::string_view property, MemberType type) {
    // "Rarity" becomes "<Rarity>k__BackingField", the name the C# compiler gives the hidden field.
    // The Decoder asks for the plain "Rarity" and leaves the matching to FindMember.
    std::string field = "<";
    field.append(property).append(">k__BackingField");
    return {std::move(field), std::move(type)};
}

MemberType Primitive(PrimitiveType p) {
    return MemberType::Primitive(p);
}
MemberType OurClass(std::string_view name) {
    return MemberType::Class(std::string(name), kLibrary);
}

using Shared = std::shared_ptr<const ClassInfo>;

Shared Make(ClassInfo info) {
    return std::make_shared<const ClassInfo>(std::move(info));
}

// An enumeration is described as a class with one Int32 member, value__. Encoder::Enum fills that
// one member and Decoder::Int32 unwraps it again.
Shared Enumeration(std::string_view name) {
    return Make({std::string(name), kLibrary, {{"value__", Primitive(PrimitiveType::Int32)}}});
}

// The library stays empty because List`1 is a system class; the members that hold such lists are
// declared with SystemClass to match. ListOf supplies its three values in this order, and
// Decoder::List expects _items at 0 and _size at 1.
Shared List(std::string_view element) {
    return Make({ListName(element),
                 {},
                 {{"_items", OurClass(std::string(element) + "[]")},
                  {"_size", Primitive(PrimitiveType::Int32)},
                  {"_version", Primitive(PrimitiveType::Int32)}}});
}

// Built once; every encoded graph shares them.
struct Classes {
    // The order of members inside each class below is a contract: the Encoder's value lists follow
    // it with nothing but position to tie them together, and the Decoder's Field indexes repeat
    // it. Insert or move a member in all three places at once, or values of the same type will
    // silently swap.
    Shared character = Enumeration("GameCharacter");
    Shared badgeType = Enumeration("BadgeType");
    Shared challengeType = Enumeration("ChallengeType");
    Shared badge =
        Make({"Badge",
              kLibrary,
              {Prop("Type", OurClass("BadgeType")), Prop("Rarity", Primitive(PrimitiveType::Int32)),
               Prop("Current", Primitive(PrimitiveType::Int32)),
               Prop("Target", Primitive(PrimitiveType::Int32)),
               Prop("MaxRarity", Primitive(PrimitiveType::Boolean))}});
    Shared challenge =
        Make({"Challenge",
              kLibrary,
              {Prop("Type", OurClass("ChallengeType")), Prop("Description", MemberType::String()),
               Prop("CurrentValue", Primitive(PrimitiveType::Int32)),
               Prop("RequiredValue", Primitive(PrimitiveType::Int32)),
               Prop("IsOneRun", Primitive(PrimitiveType::Boolean)),
               Prop("Completed", Primitive(PrimitiveType::Boolean))}});
    Shared badgeList = List("Badge");
    Shared challengeList = List("Challenge");
    Shared challengeData =
        Make({"ChallengeData",
              kLibrary,
              {Prop("CurrentLevel", Primitive(PrimitiveType::Int32)),
               Prop("CurrentProgress", Primitive(PrimitiveType::Single)),
               Prop("ActiveChallenges", MemberType::SystemClass(ListName("Challenge"))),
               Prop("CurrentBatch", MemberType::SystemClass(ListName("Challenge")))}});
    // The longest layout here, with 14 members at positions 0 to 13. It must stay within
    // kMaxFields for the Decoder's cache.
    Shared gameData =
        Make({"GameData",
              kLibrary,
              {Prop("Badges", MemberType::SystemClass(ListName("Badge"))),
               Prop("CurrentCharacter", OurClass("GameCharacter")),
               Prop("TotalScore", Primitive(PrimitiveType::Int64)),
               Prop("LastTimePlayed", Primitive(PrimitiveType::DateTime)),
               Prop("TotalDaysPlayed", Primitive(PrimitiveType::Int32)),
               Prop("IsGateRunTutorialActive", Primitive(PrimitiveType::Boolean)),
               Prop("Challenges", OurClass("ChallengeData")),
               Prop("CurrentPlayerColorId", Primitive(PrimitiveType::Int32)),
               Prop("CurrentPlayerTrailId", Primitive(PrimitiveType::Int32)),
               Prop("CurrentBackColorId", Primitive(PrimitiveType::Int32)),
               Prop("CustomizationNewsInVersion", MemberType::String()),
               Prop("ShopNewsInVersion", MemberType::String()),
               Prop("BuildVersion", MemberType::String()),
               Prop("LastTimeSkipChallengeVideoWatched", Primitive(PrimitiveType::DateTime))}});
    Shared gameOptions = Make({"GameOptions",
                               kLibrary,
                               {Prop("DragInverted", Primitive(PrimitiveType::Boolean)),
                                Prop("ShowTouchPoint", Primitive(PrimitiveType::Boolean)),
                                Prop("FrameRate", Primitive(PrimitiveType::Int32))}});
};

// Built on the first call, which C++ guarantees happens once even if several threads arrive
// together, and constant from then on.
const Classes& Ours() {
    static const Classes classes;
    return classes;
}

// --- encoding ---

// Builds the object graph of one record.
class Encoder {
public:
    // The leading :: is needed throughout this class and the Decoder, since methods named like the
    // record types hide those types inside the class. Child nodes are added before their parent,
    // because a parent's values hold the children's ids.
    void GameData(const ::GameData& d) {
        std::size_t challenges = 0;
        if (d.Challenges)
            challenges = d.Challenges->ActiveChallenges.size() + d.Challenges->CurrentBatch.size();
        // A badge takes two nodes (itself and its type), a challenge three (itself, its type, its
        // description). The 16 covers the rest, at most twelve: the root, the character, the
        // challenge data, three lists with their arrays, and three version texts. With 3 badges
        // and 10 challenges this reserves 16 + 6 + 30 = 52.
        graph_.ReserveNodes(16 + 2 * d.Badges.size() + 3 * challenges);

        std::vector<Value> badges;
        badges.reserve(d.Badges.size());
        for (const ::Badge& b : d.Badges) badges.push_back(Badge(b));
        const Value badgeList = ListOf(badgeList_, c_.badgeList, "Badge", std::move(badges));
        const Value character =
            Enum(character_, c_.character, static_cast<std::int32_t>(d.CurrentCharacter));
        // Absent challenge data is written as a null reference, which the Decoder reads back as
        // absent.
        const Value challengeData = d.Challenges ? ChallengeData(*d.Challenges) : Value();
        // The values must stand in the order of Classes::gameData, 14 in all. The root can be set
        // only now, when its own node has an id.
        graph_.SetRoot(graph_.AddObject(
            Class(gameData_, c_.gameData),
            {badgeList, character, Value::Int64(d.TotalScore), Value::DateTime(d.LastTimePlayed),
             Value::Int32(d.TotalDaysPlayed), Value::Boolean(d.IsGateRunTutorialActive),
             challengeData, Value::Int32(d.CurrentPlayerColorId),
             Value::Int32(d.CurrentPlayerTrailId), Value::Int32(d.CurrentBackColorId),
             Text(d.CustomizationNewsInVersion), Text(d.ShopNewsInVersion), Text(d.BuildVersion),
             Value::DateTime(d.LastTimeSkipChallengeVideoWatched)}));
    }

    void GameOptions(const ::GameOptions& o) {
        graph_.SetRoot(
            graph_.AddObject(Class(gameOptions_, c_.gameOptions),
                             {Value::Boolean(o.DragInverted), Value::Boolean(o.ShowTouchPoint),
                              Value::Int32(o.FrameRate)}));
    }

    const nrbf::Graph& Graph() const { return graph_; }

private:
    // Marks a class that has not been added to this graph yet.
    static constexpr std::uint32_t kNone = static_cast<std::uint32_t>(-1);

    // Adds the class description on first use and stores its index through the reference, so fifty
    // badges share one description. A class that no object uses is never added: with an empty
    // badge list, Badge appears only as the array's element type.
    std::uint32_t Class(std::uint32_t& index, const Shared& info) {
        if (index == kNone) index = graph_.AddClass(info);
        return index;
    }

    // Each use makes a new node, even for equal values; the member that holds the enumeration
    // refers to that node.
    Value Enum(std::uint32_t& index, const Shared& info, std::int32_t v) {
        return Value::Object(graph_.AddObject(Class(index, info), {Value::Int32(v)}, true));
    }

    Value Text(const std::string& s) { return Value::Object(graph_.AddString(s)); }
    // An absent text becomes null while an empty one becomes a real string, so the two stay
    // distinct when read back.
    Value Text(const std::optional<std::string>& s) { return s ? Text(*s) : Value(); }

    // A List`1 of `element` objects, its `_items` exactly as long as the list.
    Value ListOf(std::uint32_t& index, const Shared& info, std::string_view element,
                 std::vector<Value> items) {
        // The count is taken before items is moved into the array. It then serves as the array's
        // length, as _size and as _version: three badges give 3 for each, with no spare room in
        // _items.
        const auto n = static_cast<std::int32_t>(items.size());
        const NodeId array = graph_.AddArray(
            {nrbf::BinaryArrayType::Single, {n}, {0}, OurClass(element), std::move(items)});
        return Value::Object(graph_.AddObject(
            Class(index, info), {Value::Object(array), Value::Int32(n), Value::Int32(n)}));
    }

    Value Badge(const ::Badge& b) {
        const Value type = Enum(badgeType_, c_.badgeType, static_cast<std::int32_t>(b.Type));
        return Value::Object(graph_.AddObject(
            Class(badge_, c_.badge), {type, Value::Int32(b.Rarity), Value::Int32(b.Current),
                                      Value::Int32(b.Target), Value::Boolean(b.MaxRarity)}));
    }

    // Used for both the active challenges and the current batch. A challenge that is in both lists
    // is written as two separate objects, so nothing in the file links them.
    Value Challenges(const std::vector<::Challenge>& list) {
        std::vector<Value> items;
        items.reserve(list.size());
        for (const ::Challenge& c : list) {
            const Value type =
                Enum(challengeType_, c_.challengeType, static_cast<std::int32_t>(c.Type));
            items.push_back(Value::Object(
                graph_.AddObject(Class(challenge_, c_.challenge),
                                 {type, Text(c.Description), Value::Int32(c.CurrentValue),
                                  Value::Int32(c.RequiredValue), Value::Boolean(c.IsOneRun),
                                  Value::Boolean(c.Completed)})));
        }
        return ListOf(challengeList_, c_.challengeList, "Challenge", std::move(items));
    }

    Value ChallengeData(const ::ChallengeData& d) {
        const Value active = Challenges(d.ActiveChallenges);
        const Value batch = Challenges(d.CurrentBatch);
        return Value::Object(graph_.AddObject(
            Class(challengeData_, c_.challengeData),
            {Value::Int32(d.CurrentLevel), Value::Single(d.CurrentProgress), active, batch}));
    }

    // A reference to the shared descriptions, which live until the program ends.
    const Classes& c_ = Ours();
    nrbf::Graph graph_;
    // One index slot per class, valid only for graph_. Passing a slot with the wrong description
    // to Class would make later objects claim the wrong type, so each slot is paired with the
    // Classes member of the same name.
    std::uint32_t character_ = kNone, badgeType_ = kNone, challengeType_ = kNone, badge_ = kNone,
                  challenge_ = kNone, badgeList_ = kNone, challengeList_ = kNone,
                  challengeData_ = kNone, gameData_ = kNone, gameOptions_ = kNone;
};

// --- decoding ---

struct DecodeFailure {
    // Becomes the text of the nrbf::Error that Decode returns.
    std::string message;
};

// A member the decoder asks for: its plain name and where the game's own layout puts it.
struct Field {
    std::string_view name;
    // Serves twice: as the position handed to FindMember along with the name, and as the column in
    // the member cache. Two fields of one record kind must not share an index, or the second would
    // be given the first one's cached position.
    std::size_t index;  // below kMaxFields
};

// A kind of record the decoder reads, for messages and for the member cache.
struct Record {
    std::string_view name;
    // Must be unique, because it picks the row of the cache. The kinds in use are 0 to 4, set in
    // the reading methods, and 5 for kList.
    std::size_t kind;  // below kRecordKinds
};

// The highest index in use is 13 (GameData). An index of 16 or more would land in the next kind's
// row.
constexpr std::size_t kMaxFields = 16;
// Raise this when adding a record kind, since the cache is sized from it.
constexpr std::size_t kRecordKinds = 6;
// A save file has about ten classes; members of classes past this many are looked up each time.
constexpr std::size_t kCachedClasses = 16;
// Only its kind is used: List words its errors with the record and member that hold the list.
constexpr Record kList{"list", 5};

// Reads the records out of a graph by member name, checking every type on the way. The path
// through the graph is fixed, so a reference cycle can never make it loop.
class Decoder {
public:
    // Keeps a reference to the graph, which must outlive the Decoder. The text budget is twice the
    // input plus 1 MiB: a 10,000-byte save may yield up to 20,000 + 1,048,576 = 1,068,576 bytes of
    // text.
    Decoder(const nrbf::Graph& graph, std::size_t inputBytes)
        : graph_(graph), textBudget_(2 * inputBytes + (1u << 20)) {}

    ::GameData GameData() {
        static constexpr Record r{"GameData", 0};
        const ClassObject& o = Root(r);
        ::GameData d;
        // Members are read in layout order and the first bad one throws, so a caller gets a
        // complete record or an error, never a half-filled one.
        d.Badges = List(o, r, {"Badges", 0}, &Decoder::Badge);
        d.CurrentCharacter = static_cast<GameCharacter>(Int32(o, r, {"CurrentCharacter", 1}));
        d.TotalScore = Int64(o, r, {"TotalScore", 2});
        d.LastTimePlayed = Date(o, r, {"LastTimePlayed", 3});
        d.TotalDaysPlayed = Int32(o, r, {"TotalDaysPlayed", 4});
        d.IsGateRunTutorialActive = Bool(o, r, {"IsGateRunTutorialActive", 5});
        // The member itself must exist; only its value may be null, and then d.Challenges is left
        // unset.
        if (const Value& c = Get(o, r, {"Challenges", 6}); !c.IsNull()) {
            d.Challenges = ChallengeData(Object(c, r, "Challenges"));
        }
        d.CurrentPlayerColorId = Int32(o, r, {"CurrentPlayerColorId", 7});
        d.CurrentPlayerTrailId = Int32(o, r, {"CurrentPlayerTrailId", 8});
        d.CurrentBackColorId = Int32(o, r, {"CurrentBackColorId", 9});
        d.CustomizationNewsInVersion = Text(o, r, {"CustomizationNewsInVersion", 10});
        d.ShopNewsInVersion = Text(o, r, {"ShopNewsInVersion", 11});
        // A null version text becomes an empty string here, unlike the two news versions above,
        // which keep null as nullopt.
        d.BuildVersion = Text(o, r, {"BuildVersion", 12}).value_or(std::string());
        d.LastTimeSkipChallengeVideoWatched = Date(o, r, {"LastTimeSkipChallengeVideoWatched", 13});
        return d;
    }

    ::GameOptions GameOptions() {
        static constexpr Record r{"GameOptions", 1};
        const ClassObject& o = Root(r);
        // Braced values are evaluated left to right, so with several bad members the first in this
        // order is the one reported.
        return {Bool(o, r, {"DragInverted", 0}), Bool(o, r, {"ShowTouchPoint", 1}),
                Int32(o, r, {"FrameRate", 2})};
    }

private:
    // Being noreturn lets the typed getters below end in a call to Fail without a return
    // statement.
    [[noreturn]] static void Fail(std::string message) { throw DecodeFailure{std::move(message)}; }

    static std::string Where(const Record& record, std::string_view member) {
        std::string where(record.name);
        where.append(".").append(member);
        return where;
    }

    const ClassObject& Root(const Record& record) const {
        // ObjectOf takes a Value, so the root's id is wrapped in one. The class name is not
        // compared; a root of another class shows up when Get misses a member.
        const ClassObject* o = graph_.ObjectOf(Value::Object(graph_.Root()));
        if (o == nullptr) Fail("the root " + std::string(record.name) + " is not an object");
        return *o;
    }

    const ClassObject& Object(const Value& v, const Record& record, std::string_view member) const {
        const ClassObject* o = graph_.ObjectOf(v);
        if (o == nullptr) Fail(Where(record, member) + " is not an object");
        return *o;
    }

    // The member's value, or nullptr. Where a member sits is looked up once per class and record
    // kind, not once per object: a batch holds dozens of objects of one class.
    const Value* Find(const ClassObject& o, const Record& record, Field f) {
        std::int32_t at = kUnknown;
        std::int32_t* cached = nullptr;
        if (o.classIndex < kCachedClasses) {
            // Allocated at the first lookup and never resized afterwards, so the cached pointer
            // stays valid. The size is 16 classes * 6 kinds * 16 fields = 1536 entries.
            if (cache_.empty()) cache_.assign(kCachedClasses * kRecordKinds * kMaxFields, kUnknown);
            // For example, class index 2 read as a Badge (kind 2) for Target (index 3) uses entry
            // (2 * 6 + 2) * 16 + 3 = 227. The kind is part of the position because a file may
            // present one class where different records are expected.
            cached = &cache_[(o.classIndex * kRecordKinds + record.kind) * kMaxFields + f.index];
            at = *cached;
        }
        if (at == kUnknown) {
            const auto index = graph_.ClassOf(o).FindMember(f.name, f.index);
            // A failed search is remembered too, as kMissing, so it is not repeated for every
            // object of the class.
            at = index ? static_cast<std::int32_t>(*index) : kMissing;
            if (cached != nullptr) *cached = at;
        }
        // The cached position belongs to the class, so it is still checked against the number of
        // values this object really has.
        if (at == kMissing || static_cast<std::size_t>(at) >= o.values.size()) return nullptr;
        return &o.values[static_cast<std::size_t>(at)];
    }

    // For members that must exist. A null value passes, and the caller decides what null means; a
    // missing member fails with a message such as "Badge has no member Rarity".
    const Value& Get(const ClassObject& o, const Record& record, Field f) {
        const Value* v = Find(o, record, f);
        if (v == nullptr) Fail(std::string(record.name) + " has no member " + std::string(f.name));
        return *v;
    }

    // An int32, or an enumeration stored as a .NET value type (one integer member, "value__").
    std::int32_t Int32(const ClassObject& o, const Record& record, Field f) {
        const Value& v = Get(o, record, f);
        if (const auto i = v.AsInt32()) return *i;
        // Unwraps one level only: a GameCharacter object whose single value is 2 gives 2. A plain
        // integer in an enumeration's place was already accepted above.
        if (const ClassObject* e = graph_.ObjectOf(v); e != nullptr && e->values.size() == 1) {
            if (const auto i = e->values[0].AsInt32()) return *i;
        }
        Fail(Where(record, f.name) + " is not a 32-bit integer");
    }

    std::int64_t Int64(const ClassObject& o, const Record& record, Field f) {
        if (const auto i = Get(o, record, f).AsInt64()) return *i;
        Fail(Where(record, f.name) + " is not an integer");
    }

    bool Bool(const ClassObject& o, const Record& record, Field f) {
        if (const auto b = Get(o, record, f).AsBoolean()) return *b;
        Fail(Where(record, f.name) + " is not a boolean");
    }

    float Single(const ClassObject& o, const Record& record, Field f) {
        // The value is fetched as a double and narrowed; a float that was widened to double comes
        // back unchanged.
        if (const auto x = Get(o, record, f).AsDouble()) return static_cast<float>(*x);
        Fail(Where(record, f.name) + " is not a floating-point number");
    }

    nrbf::DateTime Date(const ClassObject& o, const Record& record, Field f) {
        if (const auto d = Get(o, record, f).AsDateTime()) return *d;
        Fail(Where(record, f.name) + " is not a date-time");
    }

    std::optional<std::string> Text(const ClassObject& o, const Record& record, Field f) {
        const Value& v = Get(o, record, f);
        if (v.IsNull()) return std::nullopt;
        const std::string* s = graph_.StringOf(v);
        if (s == nullptr) Fail(Where(record, f.name) + " is not a string");
        // One string may be referenced from many places; cap what copying it out can cost.
        if (s->size() > textBudget_)
            Fail("the record repeats its texts more often than it can hold");
        // Each copy is charged, even of the same string. With a budget of 1,068,576 bytes, a
        // 5,000-byte text can be copied 213 times (1,065,000 bytes); the next copy fails.
        textBudget_ -= s->size();
        return *s;
    }

    // The entries of a List`1: the first `_size` elements of `_items`. A null list is empty;
    // null entries are skipped.
    template <class Element>
    std::vector<Element> List(const ClassObject& o, const Record& record, Field f,
                              Element (Decoder::*element)(const ClassObject&)) {
        const Value& v = Get(o, record, f);
        std::vector<Element> out;
        if (v.IsNull()) return out;
        const ClassObject& list = Object(v, record, f.name);
        // Find rather than Get, so that the error can name the member holding the list, as in
        // "GameData.Badges is not a list".
        const Value* sizeValue = Find(list, kList, {"_size", 1});
        const Value* itemsValue = Find(list, kList, {"_items", 0});
        if (sizeValue == nullptr || itemsValue == nullptr)
            Fail(Where(record, f.name) + " is not a list");
        const auto size = sizeValue->AsInt32();
        if (!size) Fail(Where(record, f.name) + "._size is not a 32-bit integer");
        const nrbf::ArrayObject* items = graph_.ArrayOf(*itemsValue);
        // A null _items is accepted only with a _size of 0. The capacity is then 0 as well, so the
        // loop below never touches the null pointer.
        if (items == nullptr && !(itemsValue->IsNull() && *size == 0)) {
            Fail(Where(record, f.name) + "._items is not an array");
        }
        const std::size_t capacity = items != nullptr ? items->elements.size() : 0;
        // Spare room is normal: a .NET list grows its array ahead of need, so 3 entries may sit in
        // an array of 4. The negative test comes first because the cast would turn -1 into a huge
        // number. Passing this check also bounds the reserve below by the array's real length.
        if (*size < 0 || static_cast<std::size_t>(*size) > capacity) {
            Fail(Where(record, f.name) + " has " + std::to_string(*size) +
                 " entries but room for " + std::to_string(capacity));
        }
        out.reserve(static_cast<std::size_t>(*size));
        for (std::size_t i = 0; i < static_cast<std::size_t>(*size); ++i) {
            const Value& e = items->elements[i];
            // Because of this, the result can be shorter than _size.
            if (e.IsNull()) continue;
            const ClassObject* entry = graph_.ObjectOf(e);
            if (entry == nullptr)
                Fail(Where(record, f.name) + " holds an entry that is not an object");
            // Calls Badge or Challenge, whichever method the caller passed in as the element
            // reader.
            out.push_back((this->*element)(*entry));
        }
        return out;
    }

    ::Badge Badge(const ClassObject& o) {
        static constexpr Record r{"Badge", 2};
        ::Badge b;
        b.Type = static_cast<BadgeType>(Int32(o, r, {"Type", 0}));
        b.Rarity = Int32(o, r, {"Rarity", 1});
        b.Current = Int32(o, r, {"Current", 2});
        b.Target = Int32(o, r, {"Target", 3});
        b.MaxRarity = Bool(o, r, {"MaxRarity", 4});
        return b;
    }

    ::Challenge Challenge(const ClassObject& o) {
        static constexpr Record r{"Challenge", 3};
        ::Challenge c;
        c.Type = static_cast<ChallengeType>(Int32(o, r, {"Type", 0}));
        // A null description is read as an empty one, so encoding the challenge again writes an
        // empty string instead of null.
        c.Description = Text(o, r, {"Description", 1}).value_or(std::string());
        c.CurrentValue = Int32(o, r, {"CurrentValue", 2});
        c.RequiredValue = Int32(o, r, {"RequiredValue", 3});
        c.IsOneRun = Bool(o, r, {"IsOneRun", 4});
        c.Completed = Bool(o, r, {"Completed", 5});
        return c;
    }

    ::ChallengeData ChallengeData(const ClassObject& o) {
        static constexpr Record r{"ChallengeData", 4};
        ::ChallengeData d;
        d.CurrentLevel = Int32(o, r, {"CurrentLevel", 0});
        d.CurrentProgress = Single(o, r, {"CurrentProgress", 1});
        // Both lists read their entries with Challenge, which opens no further object except an
        // enumeration, so the descent ends there.
        d.ActiveChallenges = List(o, r, {"ActiveChallenges", 2}, &Decoder::Challenge);
        d.CurrentBatch = List(o, r, {"CurrentBatch", 3}, &Decoder::Challenge);
        return d;
    }

    // Both markers are negative so that they cannot be mistaken for a member position, which
    // starts at 0.
    static constexpr std::int32_t kUnknown = -2;
    static constexpr std::int32_t kMissing = -1;

    const nrbf::Graph& graph_;
    std::size_t textBudget_;
    std::vector<std::int32_t> cache_;  // member index per class, record kind and field
};

// The template parameter Record hides the struct of that name; here it is the type of the result,
// deduced from the method passed in.
template <class Record>
nrbf::Result<Record> Decode(std::span<const std::uint8_t> bytes, Record (Decoder::*read)()) {
    // Bytes that do not parse are reported with the reader's own error, before any Decoder exists.
    // The graph stays alive until the record has been copied out of it.
    const nrbf::Result<nrbf::Graph> graph = nrbf::Reader::Read(bytes);
    if (!graph) return graph.GetError();
    try {
        Decoder decoder(graph.Get(), bytes.size());
        return (decoder.*read)();
    } catch (const DecodeFailure& failure) {
        return nrbf::Error{failure.message};
    } catch (const std::bad_alloc&) {
        return nrbf::Error{"out of memory"};
    }
}

}  // namespace

// Uses a fresh Encoder for each call, as its class indexes belong to one graph. The Writer's
// result, bytes or error, is returned as it is.
nrbf::Result<std::vector<std::uint8_t>> SaveCodec::EncodeGameData(const GameData& data) {
    Encoder encoder;
    encoder.GameData(data);
    return nrbf::Writer::Write(encoder.Graph());
}

nrbf::Result<GameData> SaveCodec::DecodeGameData(std::span<const std::uint8_t> bytes) {
    return Decode(bytes, &Decoder::GameData);
}

nrbf::Result<std::vector<std::uint8_t>> SaveCodec::EncodeGameOptions(const GameOptions& options) {
    Encoder encoder;
    encoder.GameOptions(options);
    return nrbf::Writer::Write(encoder.Graph());
}

// Bytes holding some other record fail with the name of the first member that GameOptions needs
// and cannot find.
nrbf::Result<GameOptions> SaveCodec::DecodeGameOptions(std::span<const std::uint8_t> bytes) {
    return Decode(bytes, &Decoder::GameOptions);
}
