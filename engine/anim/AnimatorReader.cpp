/*
 * Turns the text of an animator file into an AnimatorController. Load reads the file and hands its
 * text to Parse, which goes over the lines twice: first to add parameters and states, then to
 * resolve the names in default and transition statements to indices. The first error ends the
 * parse with a message and a null result, so a half-built controller is not returned. Clips are
 * looked up in the library, which must already hold them.
 */
#include "engine/anim/AnimatorReader.h"

#include <filesystem>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/TextTokens.h"

namespace engine {

using Kind = AnimatorController::ParameterKind;
using Condition = AnimatorController::Condition;

std::shared_ptr<AnimatorController> AnimatorReader::Parse(std::string_view text,
                                                          const std::string& fileName,
                                                          const std::string& name,
                                                          const AnimationLibrary& clips,
                                                          std::string& error) {
    std::vector<TextTokens::Line> lines;
    if (!TextTokens::Split(text, fileName, lines, error)) return nullptr;
    auto fail = [&](int line, const std::string& message) {
        error = fileName + ":" + std::to_string(line) + ": " + message;
        return nullptr;
    };
    auto controller = std::make_shared<AnimatorController>(name);

    // Pass 1: parameters and states, so transitions may name them in any order.
    for (const auto& l : lines) {
        // The first word is read without a size test in both passes, so Split must hand over lines
        // of at least one word. Other statements are passed over here; pass 2 handles them and
        // reports unknown ones.
        const auto& w = l.words;
        if (w[0] == "parameter") {
            if (w.size() < 3 || w.size() > 4 || (w[1] != "trigger" && w[1] != "bool"))
                return fail(l.number,
                            "parameter: expected 'parameter trigger NAME' or "
                            "'parameter bool NAME [true|false]'");
            if (!TextTokens::IsIdentifier(w[2]))
                return fail(l.number, "parameter: '" + std::string(w[2]) + "' is not a name");
            // AddParameter returns the first entry for a known name without complaint, so a repeat
            // has to be caught before the call.
            if (controller->ParameterIndex(w[2]) >= 0)
                return fail(l.number, "parameter: " + std::string(w[2]) + " is declared twice");
            bool value = false;
            if (w.size() == 4) {
                if (w[1] == "trigger") return fail(l.number, "parameter: a trigger takes no value");
                if (w[3] != "true" && w[3] != "false")
                    return fail(l.number, "parameter: value of " + std::string(w[2]) +
                                              " must be true or false");
                value = w[3] == "true";
            }
            controller->AddParameter(std::string(w[2]), w[1] == "bool" ? Kind::Bool : Kind::Trigger,
                                     value);
        } else if (w[0] == "state") {
            // Fields follow the name in pairs, so a valid line has an even number of words: "state
            // Run clip run speed 2" has 6, and a missing value makes the count odd.
            if (w.size() < 2 || w.size() % 2 != 0)
                return fail(l.number, "state: expected 'state NAME [clip CLIP] [speed S]'");
            // A state of this name could not be the source of a transition, because pass 2 reads
            // "any" there as every state.
            if (w[1] == "any") return fail(l.number, "state: 'any' is reserved for transitions");
            if (controller->StateIndex(w[1]) >= 0)
                return fail(l.number, "state: " + std::string(w[1]) + " is declared twice");
            std::shared_ptr<const AnimationClip> clip;
            float speed = 1;
            for (size_t i = 2; i + 1 < w.size(); i += 2) {
                if (w[i] == "clip") {
                    // The state shares ownership of the clip, which therefore lives at least as
                    // long as the controller. Without a clip field the pointer stays null.
                    clip = clips.Clip(w[i + 1]);
                    if (!clip)
                        return fail(l.number, "state " + std::string(w[1]) + ": clip '" +
                                                  std::string(w[i + 1]) + "' not found");
                } else if (w[i] == "speed") {
                    // Speed 0 is allowed: Animator multiplies the frame's time by it, so the clip
                    // stands still.
                    if (!TextTokens::ParseFloat(w[i + 1], speed) || speed < 0)
                        return fail(l.number, "state " + std::string(w[1]) +
                                                  ": speed must be a number of 0 or more");
                } else {
                    return fail(l.number, "state " + std::string(w[1]) + ": unknown field '" +
                                              std::string(w[i]) + "' (clip, speed)");
                }
            }
            controller->AddState(std::string(w[1]), std::move(clip), speed);
        }
    }
    // Tested before pass 2, so a file without states gets this message instead of one about a
    // state name that can't be found.
    if (controller->States().empty()) {
        error = fileName + ": state: none declared (an animator needs at least one state)";
        return nullptr;
    }

    // Pass 2: default state and transitions.
    int defaultLine = 0;
    for (const auto& l : lines) {
        const auto& w = l.words;
        if (w[0] == "parameter" || w[0] == "state") continue;
        if (w[0] == "default") {
            if (w.size() != 2) return fail(l.number, "default: expected 'default STATE'");
            if (defaultLine) return fail(l.number, "default: given twice");
            int s = controller->StateIndex(w[1]);
            if (s < 0) return fail(l.number, "default: no state named " + std::string(w[1]));
            controller->SetDefaultState(s);
            // A line number other than 0 marks the default as given. Without the statement the
            // controller keeps index 0, its first state.
            defaultLine = l.number;
            continue;
        }
        if (w[0] != "transition")
            return fail(l.number, "unknown statement '" + std::string(w[0]) +
                                      "' (parameter, state, default, transition)");
        // Four words mean at least one condition, which Animator needs: it never takes a
        // transition with an empty list.
        if (w.size() < 4)
            return fail(l.number, "transition: expected 'transition FROM TO CONDITION...'");
        AnimatorController::Transition t;
        if (w[1] == "any") {
            t.from = AnimatorController::kAnyState;
        } else {
            t.from = controller->StateIndex(w[1]);
            if (t.from < 0)
                return fail(l.number, "transition: no state named " + std::string(w[1]));
        }
        t.to = controller->StateIndex(w[2]);
        if (t.to < 0) return fail(l.number, "transition: no state named " + std::string(w[2]));
        for (size_t i = 3; i < w.size(); ++i) {
            Condition c;
            if (w[i] == "end") {
                c.kind = Condition::Kind::End;
            } else if (w[i] == "on" || w[i] == "if" || w[i] == "ifnot") {
                if (i + 1 >= w.size())
                    return fail(l.number,
                                "transition: '" + std::string(w[i]) + "' needs a parameter");
                // The keyword fixes the kind the parameter must have. Animator tests values_
                // without looking at the kind again, so a mismatch has to be stopped here.
                Kind want = w[i] == "on" ? Kind::Trigger : Kind::Bool;
                int p = controller->ParameterIndex(w[i + 1]);
                if (p < 0)
                    return fail(l.number,
                                "transition: no parameter named " + std::string(w[i + 1]));
                if (controller->Parameters()[static_cast<size_t>(p)].kind != want)
                    return fail(l.number,
                                "transition: " + std::string(w[i + 1]) +
                                    (want == Kind::Trigger
                                         ? " is not a trigger ('on' takes a trigger)"
                                         : " is not a bool ('if' and 'ifnot' take a bool)"));
                c.kind = want == Kind::Trigger ? Condition::Kind::Trigger : Condition::Kind::BoolIs;
                c.parameter = p;
                // Also true for "on", where Animator doesn't read it. For a bool, "if" wants true
                // and "ifnot" wants false.
                c.value = w[i] != "ifnot";
                // Skips the parameter name just used. In "transition Idle Run on jump end", i goes
                // from 3 to 4 here and the loop moves on to "end" at 5; otherwise "jump" would be
                // read as a condition.
                ++i;
            } else {
                return fail(l.number, "transition: unknown condition '" + std::string(w[i]) +
                                          "' (on TRIGGER, if BOOL, ifnot BOOL, end)");
            }
            t.conditions.push_back(c);
        }
        controller->AddTransition(std::move(t));
    }
    return controller;
}

std::shared_ptr<AnimatorController> AnimatorReader::Load(const std::string& path,
                                                         const AnimationLibrary& clips,
                                                         std::string& error) {
    std::string text, why;
    if (!TextTokens::ReadFile(path, kMaxFileBytes, text, why)) {
        error = path + ": " + why;
        return nullptr;
    }
    // The whole path stands in error messages, while the controller is named after the file
    // without folder and extension: "clips/hero.animator" gives "hero".
    return Parse(text, path, std::filesystem::path(path).stem().string(), clips, error);
}

}  // namespace engine
