// Test helpers for animation: a component that journals the operations clips call on it,
// a tintable graphic, an anchored rectangle, and a scene stepped by fixed frames.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Anchored.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipReader.h"
#include "engine/anim/Tintable.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace animtest {

using Journal = std::vector<std::string>;

// Answers the operations it is given and writes each call into a journal.
class Receiver : public engine::Component {
public:
    NERIVO_COMPONENT(Receiver)
    Receiver(Journal* journal, std::vector<std::string> operations)
        : journal_(journal), operations_(std::move(operations)) {
        BuildTable();
    }
    Receiver(const Receiver& o)
        : Component(o), onCall(o.onCall), journal_(o.journal_), operations_(o.operations_) {
        BuildTable();
    }

    engine::MessageTable Messages() const override { return table_; }
    // Runs inside a call (to act from an event).
    std::function<void(std::string_view)> onCall;

private:
    // The operations are chosen by each test, so the table is made from their names.
    void BuildTable() {
        table_.clear();
        for (const std::string& op : operations_)
            table_.push_back({op, [](engine::Component& self, std::string_view name) {
                                  auto& r = static_cast<Receiver&>(self);
                                  r.journal_->push_back(std::string(name));
                                  if (r.onCall) r.onCall(name);
                              }});
    }

    Journal* journal_;
    std::vector<std::string> operations_;
    std::vector<engine::MessageEntry> table_;
};

// A graphic that only keeps its colour.
class Tint : public engine::Component, public engine::Tintable {
public:
    NERIVO_COMPONENT(Tint)
    engine::Color GetColor() const override { return color; }
    void SetColor(engine::Color c) override { color = c; }
    engine::Color color = engine::Color::White();
};

// A rectangle that only keeps its anchored position.
class Anchor : public engine::Component, public engine::Anchored {
public:
    NERIVO_COMPONENT(Anchor)
    engine::Vec2 AnchoredPosition() const override { return position; }
    void SetAnchoredPosition(engine::Vec2 p) override { position = p; }
    engine::Vec2 position{};
};

// A clip from text; fails the test on a parse error.
inline std::shared_ptr<engine::AnimationClip> ClipFrom(std::string_view text,
                                                       const std::string& name) {
    std::string error;
    auto clip = engine::ClipReader::Parse(text, name + ".clip", name, error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

// Runs n frames of the given real length.
inline void Frames(engine::Scene& s, int n, float dt) {
    for (int i = 0; i < n; ++i) s.Frame(dt);
}

}  // namespace animtest
