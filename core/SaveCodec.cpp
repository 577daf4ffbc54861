#include "core/SaveCodec.h"

#include <string>
#include <string_view>
#include <utility>

#include "nrbf/Graph.h"
#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

namespace {

using nrbf::MemberType;
using nrbf::NodeId;
using nrbf::PrimitiveType;
using nrbf::Value;

const std::string kLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The name .NET gives a generic list of one of our classes.
std::string ListName(std::string_view element) {
    return "System.Collections.Generic.List`1[[" + std::string(element) + ", " + kLibrary + "]]";
}

// The field behind an auto-property.
std::string Field(std::string_view property) {
    return "<" + std::string(property) + ">k__BackingField";
}

nrbf::Member Prop(std::string_view property, MemberType type) {
    return {Field(property), std::move(type)};
}

MemberType Int32Type() {
    return MemberType::Primitive(PrimitiveType::Int32);
}
MemberType BoolType() {
    return MemberType::Primitive(PrimitiveType::Boolean);
}
MemberType DateType() {
    return MemberType::Primitive(PrimitiveType::DateTime);
}
MemberType OurClass(std::string_view name) {
    return MemberType::Class(std::string(name), kLibrary);
}

// Builds the object graph of one record.
class Encoder {
public:
    NodeId Enum(std::uint32_t& cls, std::string_view name, std::int32_t value) {
        if (cls == kNone)
            cls = graph_.AddClass({std::string(name), kLibrary, {{"value__", Int32Type()}}});
        return graph_.AddObject(cls, {Value::Int32(value)}, true);
    }

    Value String(const std::optional<std::string>& s) {
        return s ? Value::Object(graph_.AddString(*s)) : Value();
    }

    // A List`1 of `element` objects.
    NodeId List(std::uint32_t& cls, std::string_view element, std::vector<Value> items) {
        if (cls == kNone) {
            cls = graph_.AddClass({ListName(element),
                                   {},
                                   {{"_items", OurClass(std::string(element) + "[]")},
                                    {"_size", Int32Type()},
                                    {"_version", Int32Type()}}});
        }
        const auto n = static_cast<std::int32_t>(items.size());
        nrbf::ArrayObject array{
            nrbf::BinaryArrayType::Single, {n}, {0}, OurClass(element), std::move(items)};
        const NodeId arrayNode = graph_.AddArray(std::move(array));
        return graph_.AddObject(cls, {Value::Object(arrayNode), Value::Int32(n), Value::Int32(n)});
    }

    NodeId Badge(const ::Badge& b) {
        if (badge_ == kNone) {
            badge_ =
                graph_.AddClass({"Badge",
                                 kLibrary,
                                 {Prop("Type", OurClass("BadgeType")), Prop("Rarity", Int32Type()),
                                  Prop("Current", Int32Type()), Prop("Target", Int32Type()),
                                  Prop("MaxRarity", BoolType())}});
        }
        const NodeId type = Enum(badgeType_, "BadgeType", static_cast<std::int32_t>(b.Type));
        return graph_.AddObject(
            badge_, {Value::Object(type), Value::Int32(b.Rarity), Value::Int32(b.Current),
                     Value::Int32(b.Target), Value::Boolean(b.MaxRarity)});
    }

    NodeId Challenge(const ::Challenge& c) {
        if (challenge_ == kNone) {
            challenge_ = graph_.AddClass(
                {"Challenge",
                 kLibrary,
                 {Prop("Type", OurClass("ChallengeType")),
                  Prop("Description", MemberType::String()), Prop("CurrentValue", Int32Type()),
                  Prop("RequiredValue", Int32Type()), Prop("IsOneRun", BoolType()),
                  Prop("Completed", BoolType())}});
        }
        const NodeId type =
            Enum(challengeType_, "ChallengeType", static_cast<std::int32_t>(c.Type));
        const NodeId text = graph_.AddString(c.Description);
        return graph_.AddObject(
            challenge_, {Value::Object(type), Value::Object(text), Value::Int32(c.CurrentValue),
                         Value::Int32(c.RequiredValue), Value::Boolean(c.IsOneRun),
                         Value::Boolean(c.Completed)});
    }

    NodeId Challenges(const std::vector<::Challenge>& list) {
        std::vector<Value> items;
        items.reserve(list.size());
        for (const ::Challenge& c : list) items.push_back(Value::Object(Challenge(c)));
        return List(challengeList_, "Challenge", std::move(items));
    }

    NodeId ChallengeData(const ::ChallengeData& d) {
        const std::uint32_t cls = graph_.AddClass(
            {"ChallengeData",
             kLibrary,
             {Prop("CurrentLevel", Int32Type()),
              Prop("CurrentProgress", MemberType::Primitive(PrimitiveType::Single)),
              Prop("ActiveChallenges", MemberType::SystemClass(ListName("Challenge"))),
              Prop("CurrentBatch", MemberType::SystemClass(ListName("Challenge")))}});
        const NodeId active = Challenges(d.ActiveChallenges);
        const NodeId batch = Challenges(d.CurrentBatch);
        return graph_.AddObject(cls,
                                {Value::Int32(d.CurrentLevel), Value::Single(d.CurrentProgress),
                                 Value::Object(active), Value::Object(batch)});
    }

    void GameData(const ::GameData& d) {
        graph_.ReserveNodes(16 + 2 * d.Badges.size() +
                            (d.Challenges ? 3 * (d.Challenges->ActiveChallenges.size() +
                                                 d.Challenges->CurrentBatch.size())
                                          : 0));
        const std::uint32_t cls = graph_.AddClass(
            {"GameData",
             kLibrary,
             {Prop("Badges", MemberType::SystemClass(ListName("Badge"))),
              Prop("CurrentCharacter", OurClass("GameCharacter")),
              Prop("TotalScore", MemberType::Primitive(PrimitiveType::Int64)),
              Prop("LastTimePlayed", DateType()), Prop("TotalDaysPlayed", Int32Type()),
              Prop("IsGateRunTutorialActive", BoolType()),
              Prop("Challenges", OurClass("ChallengeData")),
              Prop("CurrentPlayerColorId", Int32Type()), Prop("CurrentPlayerTrailId", Int32Type()),
              Prop("CurrentBackColorId", Int32Type()),
              Prop("CustomizationNewsInVersion", MemberType::String()),
              Prop("ShopNewsInVersion", MemberType::String()),
              Prop("BuildVersion", MemberType::String()),
              Prop("LastTimeSkipChallengeVideoWatched", DateType())}});
        std::vector<Value> badges;
        badges.reserve(d.Badges.size());
        for (const ::Badge& b : d.Badges) badges.push_back(Value::Object(Badge(b)));
        const NodeId badgeList = List(badgeList_, "Badge", std::move(badges));
        std::uint32_t characterClass = kNone;
        const NodeId character =
            Enum(characterClass, "GameCharacter", static_cast<std::int32_t>(d.CurrentCharacter));
        const Value challenges =
            d.Challenges ? Value::Object(ChallengeData(*d.Challenges)) : Value();
        const NodeId root = graph_.AddObject(
            cls, {Value::Object(badgeList), Value::Object(character), Value::Int64(d.TotalScore),
                  Value::DateTime(d.LastTimePlayed), Value::Int32(d.TotalDaysPlayed),
                  Value::Boolean(d.IsGateRunTutorialActive), challenges,
                  Value::Int32(d.CurrentPlayerColorId), Value::Int32(d.CurrentPlayerTrailId),
                  Value::Int32(d.CurrentBackColorId), String(d.CustomizationNewsInVersion),
                  String(d.ShopNewsInVersion), Value::Object(graph_.AddString(d.BuildVersion)),
                  Value::DateTime(d.LastTimeSkipChallengeVideoWatched)});
        graph_.SetRoot(root);
    }

    void GameOptions(const ::GameOptions& o) {
        const std::uint32_t cls =
            graph_.AddClass({"GameOptions",
                             kLibrary,
                             {Prop("DragInverted", BoolType()), Prop("ShowTouchPoint", BoolType()),
                              Prop("FrameRate", Int32Type())}});
        graph_.SetRoot(
            graph_.AddObject(cls, {Value::Boolean(o.DragInverted), Value::Boolean(o.ShowTouchPoint),
                                   Value::Int32(o.FrameRate)}));
    }

    const nrbf::Graph& Graph() const { return graph_; }

private:
    static constexpr std::uint32_t kNone = static_cast<std::uint32_t>(-1);

    nrbf::Graph graph_;
    std::uint32_t badge_ = kNone, badgeType_ = kNone, badgeList_ = kNone;
    std::uint32_t challenge_ = kNone, challengeType_ = kNone, challengeList_ = kNone;
};

struct DecodeFailure {
    std::string message;
};

// Reads the records out of a graph by member name, checking every type on the way. The path
// through the graph is fixed, so a reference cycle can never make it loop.
class Decoder {
public:
    Decoder(const nrbf::Graph& graph, std::size_t inputBytes)
        : graph_(graph), textBudget_(2 * inputBytes + (1u << 20)) {}

    [[noreturn]] static void Fail(std::string message) { throw DecodeFailure{std::move(message)}; }

    const nrbf::ClassObject& Object(const Value& v, std::string_view what) const {
        const nrbf::ClassObject* o = graph_.ObjectOf(v);
        if (o == nullptr) Fail(std::string(what) + " is not an object");
        return *o;
    }

    const nrbf::ClassObject& Root(std::string_view record) const {
        return Object(Value::Object(graph_.Root()), std::string("the root ") + std::string(record));
    }

    const Value& Get(const nrbf::ClassObject& o, std::string_view record,
                     std::string_view member) const {
        const Value* v = graph_.Member(o, member);
        if (v == nullptr) Fail(std::string(record) + " has no member " + std::string(member));
        return *v;
    }

    // An int32, or an enumeration stored as a .NET value type (one integer member, "value__").
    std::int32_t Int32(const nrbf::ClassObject& o, std::string_view record,
                       std::string_view member) const {
        const Value& v = Get(o, record, member);
        if (const auto i = v.AsInt32()) return *i;
        if (const nrbf::ClassObject* e = graph_.ObjectOf(v);
            e != nullptr && e->values.size() == 1) {
            if (const auto i = e->values[0].AsInt32()) return *i;
        }
        Fail(Where(record, member) + " is not a 32-bit integer");
    }

    std::int64_t Int64(const nrbf::ClassObject& o, std::string_view record,
                       std::string_view member) const {
        if (const auto i = Get(o, record, member).AsInt64()) return *i;
        Fail(Where(record, member) + " is not an integer");
    }

    bool Bool(const nrbf::ClassObject& o, std::string_view record, std::string_view member) const {
        if (const auto b = Get(o, record, member).AsBoolean()) return *b;
        Fail(Where(record, member) + " is not a boolean");
    }

    float Single(const nrbf::ClassObject& o, std::string_view record,
                 std::string_view member) const {
        if (const auto f = Get(o, record, member).AsDouble()) return static_cast<float>(*f);
        Fail(Where(record, member) + " is not a floating-point number");
    }

    nrbf::DateTime Date(const nrbf::ClassObject& o, std::string_view record,
                        std::string_view member) const {
        if (const auto d = Get(o, record, member).AsDateTime()) return *d;
        Fail(Where(record, member) + " is not a date-time");
    }

    std::optional<std::string> String(const nrbf::ClassObject& o, std::string_view record,
                                      std::string_view member) {
        const Value& v = Get(o, record, member);
        if (v.IsNull()) return std::nullopt;
        const std::string* s = graph_.StringOf(v);
        if (s == nullptr) Fail(Where(record, member) + " is not a string");
        // A shared string may be referenced many times; cap what copying it can cost.
        if (s->size() > textBudget_)
            Fail("the record repeats its texts more often than it can hold");
        textBudget_ -= s->size();
        return *s;
    }

    // The elements of a List`1 (its first `_size` entries of `_items`); a null list is empty,
    // null entries are skipped.
    template <class Element>
    std::vector<Element> List(const nrbf::ClassObject& o, std::string_view record,
                              std::string_view member,
                              Element (Decoder::*element)(const nrbf::ClassObject&)) {
        const Value& v = Get(o, record, member);
        std::vector<Element> out;
        if (v.IsNull()) return out;
        const std::string what = Where(record, member);
        const nrbf::ClassObject& list = Object(v, what);
        const std::int32_t size = Int32(list, what, "_size");
        const Value& itemsValue = Get(list, what, "_items");
        const nrbf::ArrayObject* items = graph_.ArrayOf(itemsValue);
        if (items == nullptr && !(itemsValue.IsNull() && size == 0))
            Fail(what + "._items is not an array");
        const std::size_t capacity = items != nullptr ? items->elements.size() : 0;
        if (size < 0 || static_cast<std::size_t>(size) > capacity) {
            Fail(what + " has " + std::to_string(size) + " entries but room for " +
                 std::to_string(capacity));
        }
        out.reserve(static_cast<std::size_t>(size));
        for (std::int32_t i = 0; i < size; ++i) {
            const Value& e = items->elements[static_cast<std::size_t>(i)];
            if (e.IsNull()) continue;
            out.push_back((this->*element)(Object(e, what + " entry")));
        }
        return out;
    }

    ::Badge Badge(const nrbf::ClassObject& o) {
        constexpr std::string_view r = "Badge";
        return {static_cast<BadgeType>(Int32(o, r, "Type")), Int32(o, r, "Rarity"),
                Int32(o, r, "Current"), Int32(o, r, "Target"), Bool(o, r, "MaxRarity")};
    }

    ::Challenge Challenge(const nrbf::ClassObject& o) {
        constexpr std::string_view r = "Challenge";
        ::Challenge c;
        c.Type = static_cast<ChallengeType>(Int32(o, r, "Type"));
        c.Description = String(o, r, "Description").value_or(std::string());
        c.CurrentValue = Int32(o, r, "CurrentValue");
        c.RequiredValue = Int32(o, r, "RequiredValue");
        c.IsOneRun = Bool(o, r, "IsOneRun");
        c.Completed = Bool(o, r, "Completed");
        return c;
    }

    ::ChallengeData ChallengeData(const nrbf::ClassObject& o) {
        constexpr std::string_view r = "ChallengeData";
        ::ChallengeData d;
        d.CurrentLevel = Int32(o, r, "CurrentLevel");
        d.CurrentProgress = Single(o, r, "CurrentProgress");
        d.ActiveChallenges = List(o, r, "ActiveChallenges", &Decoder::Challenge);
        d.CurrentBatch = List(o, r, "CurrentBatch", &Decoder::Challenge);
        return d;
    }

    ::GameData GameData() {
        constexpr std::string_view r = "GameData";
        const nrbf::ClassObject& o = Root(r);
        ::GameData d;
        d.Badges = List(o, r, "Badges", &Decoder::Badge);
        d.CurrentCharacter = static_cast<GameCharacter>(Int32(o, r, "CurrentCharacter"));
        d.TotalScore = Int64(o, r, "TotalScore");
        d.LastTimePlayed = Date(o, r, "LastTimePlayed");
        d.TotalDaysPlayed = Int32(o, r, "TotalDaysPlayed");
        d.IsGateRunTutorialActive = Bool(o, r, "IsGateRunTutorialActive");
        if (const Value& c = Get(o, r, "Challenges"); !c.IsNull()) {
            d.Challenges = ChallengeData(Object(c, "GameData.Challenges"));
        }
        d.CurrentPlayerColorId = Int32(o, r, "CurrentPlayerColorId");
        d.CurrentPlayerTrailId = Int32(o, r, "CurrentPlayerTrailId");
        d.CurrentBackColorId = Int32(o, r, "CurrentBackColorId");
        d.CustomizationNewsInVersion = String(o, r, "CustomizationNewsInVersion");
        d.ShopNewsInVersion = String(o, r, "ShopNewsInVersion");
        d.BuildVersion = String(o, r, "BuildVersion").value_or(std::string());
        d.LastTimeSkipChallengeVideoWatched = Date(o, r, "LastTimeSkipChallengeVideoWatched");
        return d;
    }

    ::GameOptions GameOptions() {
        constexpr std::string_view r = "GameOptions";
        const nrbf::ClassObject& o = Root(r);
        return {Bool(o, r, "DragInverted"), Bool(o, r, "ShowTouchPoint"), Int32(o, r, "FrameRate")};
    }

private:
    static std::string Where(std::string_view record, std::string_view member) {
        return std::string(record) + "." + std::string(member);
    }

    const nrbf::Graph& graph_;
    std::size_t textBudget_;
};

nrbf::Result<std::vector<std::uint8_t>> Write(const nrbf::Graph& graph) {
    return nrbf::Writer::Write(graph);
}

template <class Record>
nrbf::Result<Record> Decode(std::span<const std::uint8_t> bytes, Record (Decoder::*read)()) {
    nrbf::Result<nrbf::Graph> graph = nrbf::Reader::Read(bytes);
    if (!graph) return graph.GetError();
    try {
        Decoder decoder(graph.Get(), bytes.size());
        return (decoder.*read)();
    } catch (const DecodeFailure& failure) {
        return nrbf::Error{failure.message};
    }
}

}  // namespace

nrbf::Result<std::vector<std::uint8_t>> SaveCodec::EncodeGameData(const GameData& data) {
    Encoder encoder;
    encoder.GameData(data);
    return Write(encoder.Graph());
}

nrbf::Result<GameData> SaveCodec::DecodeGameData(std::span<const std::uint8_t> bytes) {
    return Decode(bytes, &Decoder::GameData);
}

nrbf::Result<std::vector<std::uint8_t>> SaveCodec::EncodeGameOptions(const GameOptions& options) {
    Encoder encoder;
    encoder.GameOptions(options);
    return Write(encoder.Graph());
}

nrbf::Result<GameOptions> SaveCodec::DecodeGameOptions(std::span<const std::uint8_t> bytes) {
    return Decode(bytes, &Decoder::GameOptions);
}
