/*
 * Keeps classes and nodes in two vectors and hands out positions in them. A position stays valid
 * as the graph grows, while a pointer to a node may not, because adding a node can move the
 * others. The lookups answer nullptr for a value that is no reference, an index out of range or a
 * node of another type.
 */
#include "nrbf/Graph.h"

namespace nrbf {

std::uint32_t Graph::AddClass(ClassInfo info) {
    return AddClass(std::make_shared<const ClassInfo>(std::move(info)));
}

std::uint32_t Graph::AddClass(std::shared_ptr<const ClassInfo> info) {
    classes_.push_back(std::move(info));
    return static_cast<std::uint32_t>(classes_.size() - 1);
}

// The values may be empty at first: the reader needs the node's index before it has read the
// members.
NodeId Graph::AddObject(std::uint32_t classIndex, std::vector<Value> values, bool inlined) {
    nodes_.emplace_back(ClassObject{classIndex, std::move(values), inlined});
    return static_cast<NodeId>(nodes_.size() - 1);
}

NodeId Graph::AddArray(ArrayObject array) {
    nodes_.emplace_back(std::move(array));
    return static_cast<NodeId>(nodes_.size() - 1);
}

NodeId Graph::AddString(std::string text) {
    nodes_.emplace_back(StringObject{std::move(text)});
    return static_cast<NodeId>(nodes_.size() - 1);
}

const ClassObject* Graph::ObjectOf(const Value& v) const {
    if (!v.IsObject() || v.Node() >= nodes_.size()) return nullptr;
    return std::get_if<ClassObject>(&nodes_[v.Node()]);
}

const ArrayObject* Graph::ArrayOf(const Value& v) const {
    if (!v.IsObject() || v.Node() >= nodes_.size()) return nullptr;
    return std::get_if<ArrayObject>(&nodes_[v.Node()]);
}

const std::string* Graph::StringOf(const Value& v) const {
    if (!v.IsObject() || v.Node() >= nodes_.size()) return nullptr;
    const auto* s = std::get_if<StringObject>(&nodes_[v.Node()]);
    return s != nullptr ? &s->text : nullptr;
}

const Value* Graph::Member(const ClassObject& object, std::string_view plainName,
                           std::size_t hint) const {
    if (object.classIndex >= classes_.size()) return nullptr;
    const auto index = classes_[object.classIndex]->FindMember(plainName, hint);
    // An object can hold fewer values than its class has members, as while the reader is filling
    // it.
    if (!index || *index >= object.values.size()) return nullptr;
    return &object.values[*index];
}

}  // namespace nrbf
