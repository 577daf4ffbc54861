#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "nrbf/ClassInfo.h"
#include "nrbf/Node.h"
#include "nrbf/Value.h"

namespace nrbf {

// A plain-data object graph: class metadata, objects that refer to each other by NodeId, and the
// root. The reader produces one from bytes and the writer turns one into bytes. References may
// form cycles; the accessors never follow them on their own.
class Graph {
public:
    // Adds class metadata and returns its index.
    std::uint32_t AddClass(ClassInfo info);
    // Adds class metadata shared with other graphs (built once, reused by every graph).
    std::uint32_t AddClass(std::shared_ptr<const ClassInfo> info);
    // Adds an instance of class `classIndex` with one value per member and returns its node.
    NodeId AddObject(std::uint32_t classIndex, std::vector<Value> values, bool inlined = false);
    // Adds an array and returns its node.
    NodeId AddArray(ArrayObject array);
    // Adds a string object and returns its node.
    NodeId AddString(std::string text);
    // Makes `node` the root of the graph.
    void SetRoot(NodeId node) { root_ = node; }
    // Reserves room for `count` more nodes.
    void ReserveNodes(std::size_t count) { nodes_.reserve(nodes_.size() + count); }

    // The root object.
    NodeId Root() const { return root_; }
    // How many objects (class instances, arrays, strings) the graph holds.
    std::size_t NodeCount() const { return nodes_.size(); }
    // How many class metadata entries the graph holds.
    std::size_t ClassCount() const { return classes_.size(); }
    // An object by index (throws std::out_of_range past NodeCount()).
    const Node& NodeAt(NodeId node) const { return nodes_.at(node); }
    Node& NodeAt(NodeId node) { return nodes_.at(node); }
    // Class metadata by index (throws std::out_of_range past ClassCount()).
    const ClassInfo& ClassAt(std::uint32_t index) const { return *classes_.at(index); }

    // The class instance `v` refers to, or nullptr when `v` is not a reference to one.
    const ClassObject* ObjectOf(const Value& v) const;
    // The array `v` refers to, or nullptr.
    const ArrayObject* ArrayOf(const Value& v) const;
    // The text of the string `v` refers to, or nullptr.
    const std::string* StringOf(const Value& v) const;
    // The metadata of an instance of this graph.
    const ClassInfo& ClassOf(const ClassObject& object) const {
        return *classes_.at(object.classIndex);
    }
    // The value of the member named `plainName` (decorated or not, see ClassInfo::FindMember),
    // or nullptr when the class has no such member. `hint`: where the member is expected.
    const Value* Member(const ClassObject& object, std::string_view plainName,
                        std::size_t hint = 0) const;

private:
    std::vector<std::shared_ptr<const ClassInfo>> classes_;
    std::vector<Node> nodes_;
    NodeId root_ = 0;
};

}  // namespace nrbf
