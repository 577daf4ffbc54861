/*
 * Turns a byte stream into a Graph in one forward pass. Parse checks the header and reads
 * top-level records until MessageEnd. ReadClass and ReadArray fetch their values through
 * ReadValue, which calls them again for objects stored in place. References may point forward, so
 * they are kept as fixups and resolved once the stream has ended. Malformed input is thrown as
 * ParseFailure with a byte offset, which Reader::Read turns into an Error. Counts found in the
 * input are checked against the slot budget or the bytes left before memory is sized from them.
 */
#include "nrbf/Reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace nrbf {

// Values are copied straight from the little-endian wire.
static_assert(std::endian::native == std::endian::little);

namespace {

// Thrown inside the parser only; Reader::Read turns it into an Error.
struct ParseFailure {
    std::string message;
    std::size_t offset;
};

// A MemberReference whose target is set once the whole stream has been read.
struct Fixup {
    NodeId node;
    // Index into the object's values or the array's elements, depending on what the node is.
    std::uint32_t slot;
    std::int32_t id;
    // Where reading of the value began, reported when the target is missing or is not the string
    // expected.
    std::size_t offset;
    bool stringOnly;  // the position holds a string
};

// What one value record gave: a value, or a reference still to resolve, or a run of nulls.
struct ValueRead {
    Value value;
    bool pending = false;  // a MemberReference; `refId` names its target
    std::int32_t refId = 0;
    std::uint32_t nulls = 1;  // how many array slots the value fills (ObjectNullMultiple)
};

// "ClassWithId", or "unknown record type 42".
std::string RecordName(std::uint8_t type) {
    const std::string_view name = RecordTypeName(type);
    if (!name.empty()) return std::string(name);
    return "unknown record type " + std::to_string(type);
}

// Object ids to indices. Writers number objects densely from 1 (value types from -1 down), so
// small ids live in plain arrays; ids far beyond what the input could hold go to a hash map.
class IdMap {
public:
    // An id takes four bytes in the stream, so densely numbered ids stay within a quarter of the
    // input size. For 400 bytes, magnitudes up to 99 use the arrays and 100 or more go to the map.
    // This also keeps an array from growing huge because of one large id.
    explicit IdMap(std::size_t inputBytes) : denseLimit_(inputBytes / 4) {}

    // False when `id` is already mapped.
    bool Insert(std::int32_t id, std::uint32_t index) {
        const std::uint64_t magnitude = Magnitude(id);
        if (magnitude >= denseLimit_) return sparse_.emplace(id, index).second;
        std::vector<std::uint32_t>& dense = id >= 0 ? positive_ : negative_;
        // Growing to at least double the size keeps ascending ids cheap to insert. New entries are
        // 0, which means not mapped.
        if (dense.size() <= magnitude)
            dense.resize(std::max<std::size_t>(magnitude + 1, 2 * dense.size()), 0);
        if (dense[magnitude] != 0) return false;
        // The index is stored plus one because 0 marks a free entry: node 0 is kept as 1, and Find
        // subtracts the one again.
        dense[magnitude] = index + 1;
        return true;
    }

    // The index mapped to `id`, or nullopt.
    std::optional<std::uint32_t> Find(std::int32_t id) const {
        const std::uint64_t magnitude = Magnitude(id);
        if (magnitude >= denseLimit_) {
            const auto it = sparse_.find(id);
            if (it == sparse_.end()) return std::nullopt;
            return it->second;
        }
        const std::vector<std::uint32_t>& dense = id >= 0 ? positive_ : negative_;
        if (magnitude >= dense.size() || dense[magnitude] == 0) return std::nullopt;
        return dense[magnitude] - 1;
    }

private:
    static std::uint64_t Magnitude(std::int32_t id) {
        // Widening to 64 bits before the negation matters for -2147483648, whose magnitude does
        // not fit 32 signed bits.
        return id >= 0 ? static_cast<std::uint64_t>(id)
                       : static_cast<std::uint64_t>(-static_cast<std::int64_t>(id));
    }

    std::size_t denseLimit_;
    std::vector<std::uint32_t> positive_;
    std::vector<std::uint32_t> negative_;
    std::unordered_map<std::int32_t, std::uint32_t> sparse_;
};

// Which value records a position accepts.
enum class Position { Member, ObjectElement, StringElement };

// Parses one stream and is then spent: pos_ only moves forward and Parse moves the graph out at
// the end. The input bytes and the limits are held without a copy, so both must outlive the
// parser.
class Parser {
public:
    Parser(std::span<const std::uint8_t> bytes, const ReaderLimits& limits)
        : data_(bytes), limits_(limits), objects_(bytes.size()), metadata_(bytes.size()) {}

    // Works in a fixed order: header, records, references, root. References and root come last
    // because either may name an id defined anywhere in the stream. Reading stops at MessageEnd,
    // and bytes after it are not looked at.
    Graph Parse() {
        if (data_.size() > limits_.maxInputBytes) {
            Fail("input of " + std::to_string(data_.size()) + " bytes exceeds the limit of " +
                     std::to_string(limits_.maxInputBytes),
                 0);
        }
        if (data_.empty()) Fail("empty input", 0);
        const auto first = U8();
        if (first != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
            Fail("not an MS-NRBF stream: first record is " + RecordName(first) +
                     ", expected SerializedStreamHeader",
                 0);
        }
        const std::int32_t rootId = I32();
        I32();  // header id: not used
        const std::size_t versionAt = pos_;
        const std::int32_t major = I32();
        const std::int32_t minor = I32();
        if (major != 1 || minor != 0) {
            Fail(
                "unsupported format version " + std::to_string(major) + "." + std::to_string(minor),
                versionAt);
        }
        // The reservation is an estimate of one node per 20 bytes, capped at 4096 so that a large
        // input does not claim much memory up front. An input of 2000 bytes reserves 100 nodes.
        graph_.ReserveNodes(std::min<std::size_t>(data_.size() / 20, 4096));
        for (;;) {
            const std::size_t at = pos_;
            const auto type = U8();
            if (type == static_cast<std::uint8_t>(RecordType::MessageEnd)) break;
            switch (static_cast<RecordType>(type)) {
                case RecordType::BinaryLibrary:
                    ReadLibrary();
                    break;
                case RecordType::ClassWithId:
                case RecordType::SystemClassWithMembers:
                case RecordType::ClassWithMembers:
                case RecordType::SystemClassWithMembersAndTypes:
                case RecordType::ClassWithMembersAndTypes:
                    ReadClass(static_cast<RecordType>(type), false, at);
                    break;
                case RecordType::BinaryObjectString:
                    ReadString();
                    break;
                case RecordType::BinaryArray:
                case RecordType::ArraySinglePrimitive:
                case RecordType::ArraySingleObject:
                case RecordType::ArraySingleString:
                    ReadArray(static_cast<RecordType>(type), at);
                    break;
                // Nulls, references and typed primitives only make sense as the value of a member
                // or element, so they are refused here, as is a second header.
                default:
                    Fail("unexpected " + RecordName(type) + " record between objects", at);
            }
        }
        // pos_ now stands just past the MessageEnd byte, so this is the offset of that byte.
        const std::size_t endAt = pos_ - 1;
        // No nodes are added from here on, so references into the graph stay valid during the
        // loop.
        for (const Fixup& f : fixups_) {
            const auto target = objects_.Find(f.id);
            if (!target) {
                Fail("reference to object id " + std::to_string(f.id) +
                         ", which the stream never defines",
                     f.offset);
            }
            // This has to wait until now: when a forward reference is read, the type of its target
            // is not yet known.
            if (f.stringOnly && !std::holds_alternative<StringObject>(graph_.NodeAt(*target))) {
                Fail("reference to object id " + std::to_string(f.id) +
                         " where a string is expected, but it is not a string",
                     f.offset);
            }
            Value& slot = SlotOf(f.node, f.slot);
            slot = Value::Object(*target);
        }
        const auto root = objects_.Find(rootId);
        if (!root)
            Fail("the root object id " + std::to_string(rootId) + " is never defined", endAt);
        graph_.SetRoot(*root);
        // Without the move the graph would be copied, since a member is not moved implicitly on
        // return.
        return std::move(graph_);
    }

private:
    [[noreturn]] static void Fail(std::string message, std::size_t offset) {
        throw ParseFailure{std::move(message), offset};
    }

    // --- bytes ---

    std::size_t Left() const { return data_.size() - pos_; }

    [[noreturn, gnu::noinline]] void Truncated(std::size_t n, const char* what) const {
        Fail(std::string("truncated ") + what + ": needs " + std::to_string(n) + " bytes, " +
                 std::to_string(Left()) + " left",
             pos_);
    }

    void Need(std::size_t n, const char* what) const {
        // Comparing n with the bytes left, rather than adding it to pos_, cannot overflow however
        // large n is.
        if (n > Left()) [[unlikely]] {
            Truncated(n, what);
        }
    }

    // A little-endian value of 1, 2, 4 or 8 bytes.
    std::uint64_t Bits(std::size_t size, const char* what) {
        // The check comes before pos_ moves, so a truncation is reported at the start of the
        // value.
        Need(size, what);
        const std::uint8_t* p = data_.data() + pos_;
        pos_ += size;
        switch (size) {
            case 1:
                return *p;
            case 2: {
                std::uint16_t v;
                // The value may lie at an unaligned address, so it is copied out rather than read
                // through a cast pointer.
                std::memcpy(&v, p, 2);
                return v;
            }
            case 4: {
                std::uint32_t v;
                std::memcpy(&v, p, 4);
                return v;
            }
            // Eight bytes are copied for a size other than 1, 2 or 4, so only 8 may arrive here.
            // Primitive types of size 0 are refused by ValuePrimitive before a value of that type
            // is read.
            default: {
                std::uint64_t v;
                std::memcpy(&v, p, 8);
                return v;
            }
        }
    }

    std::uint8_t U8(const char* what = "record") {
        return static_cast<std::uint8_t>(Bits(1, what));
    }
    std::int32_t I32(const char* what = "record") {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(Bits(4, what)));
    }

    // A count that must be 0 or more.
    std::int32_t Count(const char* what) {
        const std::size_t at = pos_;
        const std::int32_t n = I32(what);
        if (n < 0) Fail(std::string("negative ") + what + " " + std::to_string(n), at);
        return n;
    }

    // A LengthPrefixedString: a 7-bit encoded length of at most five bytes, then UTF-8 bytes.
    std::string Lps(const char* what) {
        const std::size_t at = pos_;
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            const auto b = U8(what);
            // The fifth byte supplies bits 28 to 30 only. The mask refuses higher bits and a
            // further continuation bit, so the length stays below 2^31 and the loop ends here at
            // the latest.
            if (i == 4 && (b & 0xF8) != 0) Fail(std::string("bad length of ") + what, at);
            // Each byte adds seven bits, the lowest first: 0xAC 0x02 gives 44 + 2 * 128 = 300.
            length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) break;
        }
        // Checked before the string is built, so a large false length fails without allocating.
        Need(length, what);
        std::string s(reinterpret_cast<const char*>(data_.data() + pos_), length);
        pos_ += length;
        return s;
    }

    // --- records ---

    void ReadLibrary() {
        const std::size_t at = pos_;
        // Library ids have a map of their own, so a library and an object may use the same number.
        const std::int32_t id = I32("BinaryLibrary");
        std::string name = Lps("library name");
        if (!libraries_.emplace(id, std::move(name)).second) {
            Fail("library id " + std::to_string(id) + " defined twice", at);
        }
    }

    // Unlike an object, a library must be defined before it is named, because callers copy the
    // name at once and leave no fixup.
    const std::string& Library(std::int32_t id, std::size_t at) {
        const auto it = libraries_.find(id);
        if (it == libraries_.end()) {
            Fail("library id " + std::to_string(id) + " is not defined before its use", at);
        }
        return it->second;
    }

    // Charges one slot and maps the id to a node that is already in the graph. Class instances,
    // arrays and strings share one id space, so a repeat between any of them fails.
    NodeId Register(std::int32_t id, NodeId node, std::size_t at) {
        TakeSlots(1, at);
        if (!objects_.Insert(id, node)) {
            Fail("object id " + std::to_string(id) + " defined twice", at);
        }
        return node;
    }

    void TakeSlots(std::size_t n, std::size_t at) {
        // slots_ never passes maxSlots, so the subtraction cannot wrap, and no sum is formed that
        // could overflow. With a limit of 100 and 90 slots used, n = 10 still fits and 11 fails.
        if (n > limits_.maxSlots - slots_) {
            Fail("the graph holds more than " + std::to_string(limits_.maxSlots) +
                     " items (objects, members and values)",
                 at);
        }
        slots_ += n;
    }

    // Bounds the recursion from ReadValue through ReadClass and ReadArray, which nested input
    // could otherwise drive until the stack runs out. The caller lowers depth_ again after a
    // successful read; a failure ends the parse, so nothing needs restoring then.
    void Enter(std::size_t at) {
        if (++depth_ > limits_.maxDepth) {
            Fail("objects nested in place deeper than " + std::to_string(limits_.maxDepth), at);
        }
    }

    // A primitive type byte of a value this library carries (fixed size).
    PrimitiveType ValuePrimitive(const char* what) {
        const std::size_t at = pos_;
        const auto p = static_cast<PrimitiveType>(U8(what));
        // Size 0 covers Char, Decimal, Null, String and bytes that name no type. With these
        // refused, later code can divide by the size and read values of that width.
        if (PrimitiveSize(p) == 0) {
            Fail(std::string("unsupported primitive type ") + std::string(PrimitiveName(p)) + " (" +
                     std::to_string(static_cast<int>(p)) + ") in " + what,
                 at);
        }
        return p;
    }

    // The raw value of a primitive on the wire.
    Value Primitive(PrimitiveType p) {
        const std::size_t at = pos_;
        std::uint64_t bits = Bits(PrimitiveSize(p), "primitive value");
        // A non-zero byte counts as true and is stored as 1, so the bytes 0x01 and 0x02 give the
        // same value.
        if (p == PrimitiveType::Boolean) bits = bits != 0 ? 1 : 0;
        // Only the range is tested; the bits are kept as they came, with the kind in the top two.
        if (p == PrimitiveType::DateTime && !DateTime::FromBits(bits)) {
            Fail("date-time ticks out of range", at);
        }
        return Value::Primitive(p, bits);
    }

    // The additional type information that follows a binary type.
    MemberType TypeInfo(BinaryType binary, const char* what) {
        const std::size_t at = pos_;
        switch (binary) {
            case BinaryType::Primitive:
                return MemberType::Primitive(ValuePrimitive(what));
            case BinaryType::PrimitiveArray:
                return MemberType::PrimitiveArray(ValuePrimitive(what));
            case BinaryType::SystemClass:
                return MemberType::SystemClass(Lps("class name"));
            case BinaryType::Class: {
                std::string name = Lps("class name");
                const std::size_t libAt = pos_;
                const std::int32_t lib = I32(what);
                return MemberType::Class(std::move(name), Library(lib, libAt));
            }
            case BinaryType::String:
            case BinaryType::Object:
            case BinaryType::ObjectArray:
            case BinaryType::StringArray:
                return {binary, PrimitiveType::Null, {}, {}};
        }
        // The eight types all return above and ReadBinaryType refuses larger bytes, so this guards
        // against a value outside the enumeration.
        Fail(std::string("bad binary type ") + std::to_string(static_cast<int>(binary)) + " in " +
                 what,
             at);
    }

    BinaryType ReadBinaryType(const char* what) {
        const std::size_t at = pos_;
        const auto b = U8(what);
        if (b > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
            Fail(std::string("bad binary type ") + std::to_string(b) + " in " + what, at);
        }
        return static_cast<BinaryType>(b);
    }

    NodeId ReadString() {
        // The caller has consumed the type byte, so the record began one byte back.
        const std::size_t at = pos_ - 1;
        const std::int32_t id = I32("BinaryObjectString");
        return Register(id, graph_.AddString(Lps("string")), at);
    }

    // Reads a class record (its type byte already consumed at `at`) with its member values.
    NodeId ReadClass(RecordType type, bool inlined, std::size_t at) {
        const std::int32_t id = I32("class record");
        std::uint32_t classIndex = 0;
        // ClassWithId carries no names or types. It borrows those of an earlier class record,
        // named by that record's object id.
        if (type == RecordType::ClassWithId) {
            const std::size_t metaAt = pos_;
            const std::int32_t metadataId = I32("ClassWithId");
            const auto meta = metadata_.Find(metadataId);
            if (!meta) {
                Fail("ClassWithId refers to metadata id " + std::to_string(metadataId) +
                         ", which no earlier class record defines",
                     metaAt);
            }
            classIndex = *meta;
        } else {
            classIndex = ReadClassInfo(type, id, at);
        }
        // The node is added before its members are read because fixups need its index. It holds no
        // values until the end of this method.
        const NodeId node = Register(id, graph_.AddObject(classIndex, {}, inlined), at);
        const ClassInfo& info = graph_.ClassAt(classIndex);
        const std::size_t count = info.members.size();
        // Each member takes at least one byte, so a larger count cannot be satisfied. The test
        // matters for ClassWithId, where a record of nine bytes can name a class with a great many
        // members, and it comes before the values are allocated.
        if (count > Left()) {
            Fail("class " + info.name + " has " + std::to_string(count) + " members but only " +
                     std::to_string(Left()) + " bytes are left",
                 at);
        }
        TakeSlots(count, at);
        std::vector<Value> values(count);
        // `info` stays put while member values add classes: the graph holds each one by pointer.
        for (std::size_t i = 0; i < count; ++i) {
            const MemberType& t = info.members[i].type;
            // A member declared primitive is stored as bare bytes without a record type. When the
            // class has no member types, each value must instead come as a record that says what
            // it is.
            if (info.hasMemberTypes && t.binary == BinaryType::Primitive) {
                values[i] = Primitive(t.primitive);
                continue;
            }
            const Position where = info.hasMemberTypes && t.binary == BinaryType::String
                                       ? Position::StringElement
                                       : Position::Member;
            const std::size_t valueAt = pos_;
            // A string member is read as StringElement, which admits runs of nulls. A room of 1
            // limits such a run to a single null, so r.nulls needs no check here.
            const ValueRead r = ReadValue(where, 1);
            if (r.pending) {
                fixups_.push_back({node, static_cast<std::uint32_t>(i), r.refId, valueAt,
                                   where == Position::StringElement});
            }
            values[i] = r.value;
        }
        // The node is looked up again by index: reading nested objects may have added nodes and
        // moved the vector's contents, so a reference taken earlier could dangle.
        std::get<ClassObject>(graph_.NodeAt(node)).values = std::move(values);
        return node;
    }

    // The ClassInfo (and member type information, for the typed forms) of a class record.
    std::uint32_t ReadClassInfo(RecordType type, std::int32_t id, std::size_t at) {
        ClassInfo info;
        info.name = Lps("class name");
        const std::size_t countAt = pos_;
        const std::int32_t count = Count("member count");
        // Each name takes at least its length byte, so a count above the bytes left is refused
        // before the vector is sized.
        if (static_cast<std::size_t>(count) > Left()) {
            Fail("member count " + std::to_string(count) + " exceeds the bytes left", countAt);
        }
        // The members are charged once here for the class and again in ReadClass for each
        // instance.
        TakeSlots(static_cast<std::size_t>(count), countAt);
        info.members.resize(static_cast<std::size_t>(count));
        for (Member& m : info.members) m.name = Lps("member name");
        info.hasMemberTypes = type == RecordType::ClassWithMembersAndTypes ||
                              type == RecordType::SystemClassWithMembersAndTypes;
        if (info.hasMemberTypes) {
            // The stream lists the binary types of all members first and their additional
            // information afterwards, in the same order, so two passes are needed.
            std::vector<BinaryType> binaries(info.members.size());
            for (BinaryType& b : binaries) b = ReadBinaryType("member type information");
            for (std::size_t i = 0; i < binaries.size(); ++i) {
                info.members[i].type = TypeInfo(binaries[i], "member type information");
            }
        }
        // Only these two forms end with a library id. It follows the type information, so it
        // cannot be read any earlier.
        if (type == RecordType::ClassWithMembersAndTypes || type == RecordType::ClassWithMembers) {
            const std::size_t libAt = pos_;
            info.library = Library(I32("library id"), libAt);
        }
        const std::uint32_t index = graph_.AddClass(std::move(info));
        // The record's object id also names its metadata. This map leads to a class index while
        // objects_ leads to a node, so the same id goes into both.
        if (!metadata_.Insert(id, index)) {
            Fail("object id " + std::to_string(id) + " defined twice", at);
        }
        return index;
    }

    // Reads an array record (its type byte already consumed at `at`) with its elements.
    NodeId ReadArray(RecordType type, std::size_t at) {
        ArrayObject array;
        const std::int32_t id = I32("array record");
        std::size_t total = 0;
        if (type == RecordType::BinaryArray) {
            const std::size_t shapeAt = pos_;
            const auto shape = U8("BinaryArray");
            if (shape > static_cast<std::uint8_t>(BinaryArrayType::RectangularOffset)) {
                Fail("bad BinaryArray type " + std::to_string(shape), shapeAt);
            }
            array.shape = static_cast<BinaryArrayType>(shape);
            const std::size_t rankAt = pos_;
            const std::int32_t rank = I32("BinaryArray");
            // Single and jagged arrays must have rank 1. The rectangular shapes may have 1 to 32
            // dimensions.
            const bool single = array.shape == BinaryArrayType::Single ||
                                array.shape == BinaryArrayType::SingleOffset ||
                                array.shape == BinaryArrayType::Jagged ||
                                array.shape == BinaryArrayType::JaggedOffset;
            if (rank < 1 || rank > 32 || (single && rank != 1)) {
                Fail("bad array rank " + std::to_string(rank), rankAt);
            }
            total = 1;
            for (std::int32_t i = 0; i < rank; ++i) {
                const std::size_t lengthAt = pos_;
                const auto n = static_cast<std::size_t>(Count("array length"));
                array.lengths.push_back(static_cast<std::int32_t>(n));
                // Dividing the limit detects an excess before the product is formed. With a limit
                // of 1000 and lengths 30 and 40, the second step finds 40 > 1000 / 30 = 33, sets
                // 1001 and fails below. Once a length is 0 the total stays 0, whatever the other
                // lengths are.
                total = n == 0 || total == 0
                            ? 0
                            : (n > limits_.maxSlots / total ? limits_.maxSlots + 1 : total * n);
                if (total > limits_.maxSlots) Fail("array too large", lengthAt);
            }
            const bool offset = array.shape == BinaryArrayType::SingleOffset ||
                                array.shape == BinaryArrayType::JaggedOffset ||
                                array.shape == BinaryArrayType::RectangularOffset;
            // Lower bounds are present in the stream only for the offset shapes, and they may be
            // negative. For other shapes nothing is read and 0 is stored.
            for (std::int32_t i = 0; i < rank; ++i) {
                array.lowerBounds.push_back(offset ? I32("array lower bound") : 0);
            }
            array.elementType = TypeInfo(ReadBinaryType("BinaryArray"), "BinaryArray");
        } else {
            total = static_cast<std::size_t>(Count("array length"));
            array.lengths.push_back(static_cast<std::int32_t>(total));
            array.lowerBounds.push_back(0);
            if (type == RecordType::ArraySinglePrimitive) {
                array.elementType = MemberType::Primitive(ValuePrimitive("ArraySinglePrimitive"));
            } else if (type == RecordType::ArraySingleString) {
                array.elementType = MemberType::String();
            } else {
                array.elementType = MemberType::Object();
            }
        }
        // The budget has to bound the total because the bytes left cannot: one run of nulls fills
        // many elements from five bytes.
        TakeSlots(total, at);
        // An empty array holds the place, so that the id is taken and fixups have a node to name
        // while the elements are read.
        const NodeId node = Register(id, graph_.AddArray({}), at);
        std::vector<Value>& out = array.elements;
        if (array.elementType.binary == BinaryType::Primitive) {
            const std::size_t size = PrimitiveSize(array.elementType.primitive);
            // Primitive elements have a fixed width and no record bytes, so the space needed is
            // known. Dividing the bytes left avoids overflow in total * size: with 20 bytes left,
            // 5 Int32 values fit and 6 do not.
            if (total > Left() / size) {
                Fail("array of " + std::to_string(total) + " " +
                         std::string(PrimitiveName(array.elementType.primitive)) +
                         " values exceeds the bytes left",
                     at);
            }
            out.reserve(total);
            for (std::size_t i = 0; i < total; ++i)
                out.push_back(Primitive(array.elementType.primitive));
        } else {
            const Position where = array.elementType.binary == BinaryType::String
                                       ? Position::StringElement
                                       : Position::ObjectElement;
            // A total above the bytes left can be valid thanks to runs of nulls, so it only caps
            // the reservation. The vector still grows when needed.
            out.reserve(std::min(total, Left()));
            while (out.size() < total) {
                const std::size_t valueAt = pos_;
                // The room passed is the number of unfilled elements, so a run of nulls cannot go
                // past the array's end.
                const ValueRead r = ReadValue(where, total - out.size());
                if (r.pending) {
                    fixups_.push_back({node, static_cast<std::uint32_t>(out.size()), r.refId,
                                       valueAt, where == Position::StringElement});
                }
                // A longer run appends default values, the same value that ObjectNull gives. A run
                // of one takes the other branch with an equal result.
                if (r.nulls > 1) {
                    out.resize(out.size() + r.nulls);
                } else {
                    out.push_back(r.value);
                }
            }
        }
        // Looked up only now, as in ReadClass, because nested elements may have moved the nodes.
        // The move also brings in the shape, lengths and element type.
        std::get<ArrayObject>(graph_.NodeAt(node)) = std::move(array);
        return node;
    }

    // Reads the record(s) of one member value or array element; `room` is how many array slots
    // a run of nulls may fill.
    ValueRead ReadValue(Position where, std::size_t room) {
        // Repeats only to pass over BinaryLibrary records, which may stand before the value. Other
        // records return a result or fail.
        for (;;) {
            const std::size_t at = pos_;
            const auto byte = U8("value record");
            const auto type = static_cast<RecordType>(byte);
            const bool inArray = where != Position::Member;
            // Where a string is declared, only a string record, a null or a reference is accepted.
            // What the reference points to is checked by Parse.
            const bool stringOnly = where == Position::StringElement;
            // A break out of this switch leads to the Fail below it, so a case breaks to refuse a
            // record its position does not allow.
            switch (type) {
                case RecordType::BinaryLibrary:
                    ReadLibrary();
                    continue;
                case RecordType::ObjectNull:
                    return {};
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: {
                    if (!inArray) break;
                    const std::size_t countAt = pos_;
                    const std::int64_t n = type == RecordType::ObjectNullMultiple256
                                               ? U8("ObjectNullMultiple256")
                                               : I32("ObjectNullMultiple");
                    // Testing n < 1 first keeps a negative count away from the unsigned cast. A
                    // run of 0 is refused as well, since ReadArray would still append one element
                    // for it.
                    if (n < 1 || static_cast<std::uint64_t>(n) > room) {
                        Fail("run of " + std::to_string(n) + " nulls does not fit the " +
                                 std::to_string(room) + " array elements left",
                             countAt);
                    }
                    ValueRead r;
                    r.nulls = static_cast<std::uint32_t>(n);
                    return r;
                }
                case RecordType::MemberReference: {
                    ValueRead r;
                    r.pending = true;
                    r.refId = I32("MemberReference");
                    // Node 0 is a placeholder until Parse writes the real target into the slot.
                    r.value = Value::Object(0);
                    return r;
                }
                case RecordType::BinaryObjectString:
                    return {Value::Object(ReadString())};
                case RecordType::MemberPrimitiveTyped: {
                    if (stringOnly) break;
                    const PrimitiveType p = ValuePrimitive("MemberPrimitiveTyped");
                    return {Primitive(p)};
                }
                case RecordType::ClassWithId:
                case RecordType::SystemClassWithMembers:
                case RecordType::ClassWithMembers:
                case RecordType::SystemClassWithMembersAndTypes:
                case RecordType::ClassWithMembersAndTypes: {
                    if (stringOnly) break;
                    Enter(at);
                    // The true marks the object as stored in place; those read by Parse at the top
                    // level pass false.
                    const NodeId node = ReadClass(type, true, at);
                    --depth_;
                    return {Value::Object(node)};
                }
                case RecordType::BinaryArray:
                case RecordType::ArraySinglePrimitive:
                case RecordType::ArraySingleObject:
                case RecordType::ArraySingleString: {
                    if (stringOnly) break;
                    Enter(at);
                    const NodeId node = ReadArray(type, at);
                    --depth_;
                    return {Value::Object(node)};
                }
                default:
                    break;
            }
            Fail("unexpected " + RecordName(byte) + " record where " +
                     (stringOnly ? "a string" : (inArray ? "an array element" : "a member value")) +
                     " was expected",
                 at);
        }
    }

    // Finds the place a fixup fills. Fixups are only made for class instances and arrays, and
    // their values are in the graph by the time Parse calls this. The returned reference lasts
    // only until nodes are added.
    Value& SlotOf(NodeId node, std::uint32_t slot) {
        Node& n = graph_.NodeAt(node);
        if (auto* object = std::get_if<ClassObject>(&n)) return object->values.at(slot);
        return std::get<ArrayObject>(n).elements.at(slot);
    }

    std::span<const std::uint8_t> data_;
    const ReaderLimits& limits_;
    // Next byte to read. It never passes the end of data_, or Left() would wrap to a huge number.
    std::size_t pos_ = 0;
    // Slots used so far by objects, class members and values together, over the whole stream.
    std::size_t slots_ = 0;
    int depth_ = 0;
    Graph graph_;
    IdMap objects_;
    IdMap metadata_;
    std::unordered_map<std::int32_t, std::string> libraries_;
    std::vector<Fixup> fixups_;
};

}  // namespace

Result<Graph> Reader::Read(std::span<const std::uint8_t> bytes, const ReaderLimits& limits) {
    try {
        return Parser(bytes, limits).Parse();
    } catch (const ParseFailure& failure) {
        // The message is copied into the Error, as the failure object ends with this handler.
        return Error{failure.message, failure.offset};
    } catch (const std::bad_alloc&) {
        return Error{"out of memory", 0};
    } catch (const std::exception& e) {
        return Error{std::string("internal error: ") + e.what(), 0};
    }
}

}  // namespace nrbf
