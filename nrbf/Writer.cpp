/*
 * Serializes an object graph with a work queue: the root takes id 1, and writing a queued node may
 * append further nodes to the same queue. Ids are given when a node is first met, so a reference
 * can go out before the record it points to. Strings and inlined objects skip the queue and are
 * written where they are first used. Nodes and libraries draw from one id counter, so their ids
 * never collide. Errors travel as an exception inside the emitter and become an Error in the
 * public functions.
 */
#include "nrbf/Writer.h"

#include <bit>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <utility>

namespace nrbf {

// Values are copied straight to the little-endian wire.
static_assert(std::endian::native == std::endian::little);

namespace {

// Thrown by Fail at any depth and caught in WriteTo, so the emitting methods need no error
// returns.
struct WriteFailure {
    std::string message;
};

// Inlined objects recurse through WriteClass and WriteValue, so this bounds the stack. Counting
// from a queued object at depth 0, 64 nested levels pass and the 65th fails.
constexpr int kMaxInlineDepth = 64;

// Good for one Run: the ids, the queue and the counter are not reset. It holds references to the
// graph and the output, so both must outlive it.
class Emitter {
public:
    Emitter(const Graph& graph, std::vector<std::uint8_t>& out)
        : graph_(graph),
          out_(out),
          nodeIds_(graph.NodeCount(), 0),
          classIds_(graph.ClassCount(), 0) {}

    void Run() {
        const NodeId root = graph_.Root();
        if (root >= graph_.NodeCount()) Fail("the graph has no root object");
        U8(RecordType::SerializedStreamHeader);
        I32(1);   // root id
        I32(-1);  // header id
        I32(1);   // major version
        I32(0);   // minor version
        // The counter starts at 1, which matches the root id already put in the header; no other
        // id may be taken before this one.
        nodeIds_[root] = nextId_++;
        queue_.push_back(root);
        // Goes by index and copies the node id, because writing a node may grow queue_ and move
        // its storage.
        for (std::size_t head = 0; head < queue_.size(); ++head) {
            const NodeId node = queue_[head];
            const Node& n = graph_.NodeAt(node);
            if (std::holds_alternative<ClassObject>(n)) {
                WriteClass(node, nodeIds_[node], 0);
            } else if (std::holds_alternative<ArrayObject>(n)) {
                WriteArray(node, nodeIds_[node]);
            } else {
                U8(RecordType::BinaryObjectString);
                I32(nodeIds_[node]);
                Lps(std::get<StringObject>(n).text);
            }
        }
        U8(RecordType::MessageEnd);
    }

private:
    [[noreturn]] static void Fail(std::string message) { throw WriteFailure{std::move(message)}; }

    // --- bytes ---

    void U8(std::uint8_t v) { out_.push_back(v); }
    void U8(RecordType v) { out_.push_back(static_cast<std::uint8_t>(v)); }
    // Lowest byte first, whatever the value's type: 300 in four bytes goes out as 2C 01 00 00.
    void Raw(std::uint64_t bits, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i)
            out_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    void I32(std::int32_t v) { Raw(static_cast<std::uint32_t>(v), 4); }
    // The byte length goes first, seven bits at a time from the low end, with the high bit set on
    // each byte but the last. A length of 300 becomes AC 02, and an empty string is a single 00.
    void Lps(std::string_view s) {
        if (s.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            Fail("string too long");
        }
        auto n = static_cast<std::uint32_t>(s.size());
        while (n >= 0x80) {
            U8(static_cast<std::uint8_t>(n | 0x80));
            n >>= 7;
        }
        U8(static_cast<std::uint8_t>(n));
        out_.insert(out_.end(), s.begin(), s.end());
    }

    // --- records ---

    std::int32_t NextId() {
        // Stopping short of the maximum keeps the increment from overflowing.
        if (nextId_ == std::numeric_limits<std::int32_t>::max()) Fail("too many objects");
        return nextId_++;
    }

    // The id of a library, writing its BinaryLibrary record first if it has none yet.
    std::int32_t LibraryId(const std::string& name) {
        for (const auto& [library, id] : libraries_) {
            if (library == name) return id;
        }
        // The record lands at the current end of the output, so a caller in the middle of another
        // record must have made sure of the library beforehand.
        const std::int32_t id = NextId();
        U8(RecordType::BinaryLibrary);
        I32(id);
        Lps(name);
        libraries_.emplace_back(name, id);
        return id;
    }

    // A size of 0 marks a type with no fixed width here; Raw would write no bytes for it and the
    // value would be lost silently.
    static void CheckPrimitive(PrimitiveType p) {
        if (PrimitiveSize(p) == 0) {
            Fail("unsupported primitive type " + std::string(PrimitiveName(p)));
        }
    }

    // Writes what follows a binary type byte. The string, object and two array kinds without a
    // case body above add nothing, since the byte says it all.
    void TypeInfo(const MemberType& t) {
        switch (t.binary) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                CheckPrimitive(t.primitive);
                U8(static_cast<std::uint8_t>(t.primitive));
                break;
            case BinaryType::SystemClass:
                Lps(t.className);
                break;
            case BinaryType::Class:
                Lps(t.className);
                I32(LibraryId(t.library));  // already written by EnsureLibraries
                break;
            case BinaryType::String:
            case BinaryType::Object:
            case BinaryType::ObjectArray:
            case BinaryType::StringArray:
                break;
            default:
                Fail("bad binary type " + std::to_string(static_cast<int>(t.binary)));
        }
    }

    // Called for its side effect: the library record must be out before the record whose TypeInfo
    // names its id.
    void EnsureLibrary(const MemberType& t) {
        if (t.binary == BinaryType::Class) LibraryId(t.library);
    }

    const ClassObject& ObjectAt(NodeId node) const {
        return std::get<ClassObject>(graph_.NodeAt(node));
    }

    // The caller picks the id, negative for an inlined object. The depth is that of this object
    // and is handed on to its members.
    void WriteClass(NodeId node, std::int32_t id, int depth) {
        const ClassObject& object = ObjectAt(node);
        if (object.classIndex >= graph_.ClassCount()) Fail("object with an unknown class index");
        const ClassInfo& info = graph_.ClassAt(object.classIndex);
        if (object.values.size() != info.members.size()) {
            Fail("object of class " + info.name + " has " + std::to_string(object.values.size()) +
                 " values for " + std::to_string(info.members.size()) + " members");
        }
        // Zero means this class's metadata has not been written yet. The reference stays valid
        // through the recursion below because classIds_ is never resized.
        std::int32_t& metadataId = classIds_[object.classIndex];
        if (metadataId != 0) {
            U8(RecordType::ClassWithId);
            I32(id);
            I32(metadataId);
        } else {
            // Libraries go before the record that names them.
            std::int32_t libraryId = 0;
            // After these two steps every LibraryId call made by TypeInfo only looks up an id, so
            // no library record can split the class record.
            if (!info.library.empty()) libraryId = LibraryId(info.library);
            for (const Member& m : info.members) EnsureLibrary(m.type);
            U8(info.library.empty() ? RecordType::SystemClassWithMembersAndTypes
                                    : RecordType::ClassWithMembersAndTypes);
            I32(id);
            Lps(info.name);
            I32(static_cast<std::int32_t>(info.members.size()));
            // Three separate passes, since the format groups all names, then all type bytes, then
            // all extra type data.
            for (const Member& m : info.members) Lps(m.name);
            for (const Member& m : info.members) U8(static_cast<std::uint8_t>(m.type.binary));
            for (const Member& m : info.members) TypeInfo(m.type);
            if (!info.library.empty()) I32(libraryId);
            // Set before the values are written, so an inlined member of the same class can
            // already refer to this metadata. The id is negative if the first instance was
            // inlined.
            metadataId = id;
        }
        for (std::size_t i = 0; i < info.members.size(); ++i) {
            const MemberType& t = info.members[i].type;
            const Value& v = object.values[i];
            if (t.binary == BinaryType::Primitive) {
                if (!v.IsPrimitive() || v.Type() != t.primitive) {
                    Fail("member " + info.members[i].name + " of " + info.name + " needs a " +
                         std::string(PrimitiveName(t.primitive)) + " value");
                }
                // No type tag is needed, as the metadata gives it. TypeInfo checked the primitive
                // when that metadata was written, so the size is not zero.
                Raw(v.Bits(), PrimitiveSize(t.primitive));
            } else {
                WriteValue(v, t.binary == BinaryType::String, depth);
            }
        }
    }

    // One member value or array element as a record.
    void WriteValue(const Value& v, bool stringOnly, int depth) {
        if (v.IsNull()) {
            U8(RecordType::ObjectNull);
            return;
        }
        if (v.IsPrimitive()) {
            if (stringOnly) Fail("a primitive where a string is expected");
            CheckPrimitive(v.Type());
            U8(RecordType::MemberPrimitiveTyped);
            U8(static_cast<std::uint8_t>(v.Type()));
            Raw(v.Bits(), PrimitiveSize(v.Type()));
            return;
        }
        const NodeId node = v.Node();
        if (node >= graph_.NodeCount())
            Fail("reference to node " + std::to_string(node) + ", which does not exist");
        // Filled in before anything nested is written, so a cycle back to this node finds an id
        // and ends in a reference. nodeIds_ keeps its size, which keeps this reference valid.
        std::int32_t& id = nodeIds_[node];
        const Node& n = graph_.NodeAt(node);
        const auto* text = std::get_if<StringObject>(&n);
        if (stringOnly && text == nullptr) Fail("an object where a string is expected");
        // Only the first use carries the text; a later one has an id and falls through to
        // MemberReference.
        if (id == 0 && text != nullptr) {
            id = NextId();
            U8(RecordType::BinaryObjectString);
            I32(id);
            Lps(text->text);
            return;
        }
        const auto* object = std::get_if<ClassObject>(&n);
        if (id == 0 && object != nullptr && object->inlined) {
            if (depth >= kMaxInlineDepth)
                Fail("objects inlined deeper than " + std::to_string(kMaxInlineDepth));
            // The counter still advances: if the next id is 7, this object gets -7 and 7 goes to
            // nobody else.
            id = -NextId();  // .NET gives value types written in place negative ids
            WriteClass(node, id, depth + 1);
            return;
        }
        // Queued only when the id is first given, so a node shared by many members is still
        // written once.
        if (id == 0) {
            id = NextId();
            queue_.push_back(node);
        }
        U8(RecordType::MemberReference);
        I32(id);
    }

    // Picks the shortest form: one byte for a single null, two for runs of 2 to 255, five beyond
    // that. The run must not be 0.
    void WriteNulls(std::size_t run) {
        if (run == 1) {
            U8(RecordType::ObjectNull);
        } else if (run < 256) {
            U8(RecordType::ObjectNullMultiple256);
            U8(static_cast<std::uint8_t>(run));
        } else {
            U8(RecordType::ObjectNullMultiple);
            I32(static_cast<std::int32_t>(run));
        }
    }

    void WriteArray(NodeId node, std::int32_t id) {
        const ArrayObject& a = std::get<ArrayObject>(graph_.NodeAt(node));
        const std::size_t rank = a.lengths.size();
        if (rank == 0 || rank > 32 || a.lowerBounds.size() != rank) Fail("array with a bad rank");
        std::uint64_t total = 1;
        for (const std::int32_t n : a.lengths) {
            if (n < 0) Fail("array with a negative length");
            // Both factors fit in 31 bits, so the product cannot overflow 64 bits before the check
            // below. Any zero length makes the total 0.
            total *= static_cast<std::uint64_t>(n);
            if (total > std::numeric_limits<std::int32_t>::max()) Fail("array too large");
        }
        // Elements are stored flat across all dimensions: lengths 2 and 3 need exactly 6.
        if (total != a.elements.size()) Fail("array lengths do not match its elements");
        const MemberType& t = a.elementType;
        // The compact records have no room for a shape, rank or lower bound, so they serve only
        // plain one-dimensional arrays starting at 0.
        const bool single =
            a.shape == BinaryArrayType::Single && rank == 1 && a.lowerBounds[0] == 0;
        if (single && t.binary == BinaryType::Primitive) {
            CheckPrimitive(t.primitive);
            U8(RecordType::ArraySinglePrimitive);
            I32(id);
            I32(a.lengths[0]);
            U8(static_cast<std::uint8_t>(t.primitive));
        } else if (single && (t.binary == BinaryType::String || t.binary == BinaryType::Object)) {
            U8(t.binary == BinaryType::String ? RecordType::ArraySingleString
                                              : RecordType::ArraySingleObject);
            I32(id);
            I32(a.lengths[0]);
        } else {
            EnsureLibrary(t);
            U8(RecordType::BinaryArray);
            I32(id);
            U8(static_cast<std::uint8_t>(a.shape));
            I32(static_cast<std::int32_t>(rank));
            for (const std::int32_t n : a.lengths) I32(n);
            const bool offset = a.shape == BinaryArrayType::SingleOffset ||
                                a.shape == BinaryArrayType::JaggedOffset ||
                                a.shape == BinaryArrayType::RectangularOffset;
            // The shape byte already written tells a reader whether lower bounds follow, so the
            // two must agree.
            if (offset) {
                for (const std::int32_t b : a.lowerBounds) I32(b);
            }
            U8(static_cast<std::uint8_t>(t.binary));
            TypeInfo(t);
        }
        if (t.binary == BinaryType::Primitive) {
            for (const Value& v : a.elements) {
                if (!v.IsPrimitive() || v.Type() != t.primitive) {
                    Fail("array of " + std::string(PrimitiveName(t.primitive)) +
                         " holds another value");
                }
                Raw(v.Bits(), PrimitiveSize(t.primitive));
            }
            return;
        }
        const bool stringOnly = t.binary == BinaryType::String;
        // Nulls are held back until a non-null element or the end: null, null, x, null becomes a
        // run of 2, x, then a single null.
        std::size_t run = 0;
        for (const Value& v : a.elements) {
            if (v.IsNull()) {
                ++run;
                continue;
            }
            if (run > 0) WriteNulls(run);
            run = 0;
            // Depth restarts at 0 because arrays are written only from the queue, never inside an
            // inlined object.
            WriteValue(v, stringOnly, 0);
        }
        if (run > 0) WriteNulls(run);
    }

    const Graph& graph_;
    std::vector<std::uint8_t>& out_;
    std::vector<std::int32_t> nodeIds_;   // 0: not yet given an id
    std::vector<std::int32_t> classIds_;  // id of the record that carried each class's metadata
    std::vector<std::pair<std::string, std::int32_t>> libraries_;
    // Never popped; Run moves an index along it until no node is left.
    std::vector<NodeId> queue_;
    std::int32_t nextId_ = 1;
};

}  // namespace

// On failure `out` keeps the bytes written so far, and the Error carries their count.
std::optional<Error> Writer::WriteTo(const Graph& graph, std::vector<std::uint8_t>& out) {
    out.clear();
    out.reserve(1024 + 48 * graph.NodeCount());
    try {
        Emitter(graph, out).Run();
    } catch (const WriteFailure& failure) {
        return Error{failure.message, out.size()};
    } catch (const std::bad_alloc&) {
        return Error{"out of memory", out.size()};
    }
    return std::nullopt;
}

Result<std::vector<std::uint8_t>> Writer::Write(const Graph& graph) {
    std::vector<std::uint8_t> out;
    if (auto error = WriteTo(graph, out)) return *std::move(error);
    return out;
}

}  // namespace nrbf
