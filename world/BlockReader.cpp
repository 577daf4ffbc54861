/*
 * Turns level block text into BlockDesign values and the lists text into three vectors of design
 * numbers. LoadFolder drives the work: it hands the text of each .block file to Parse, then
 * lists.txt to ParseLists, and gathers the failures. Parse walks the lines while holding the
 * current section and a pointer to the item vector being filled; each item line becomes a Fields
 * object, from which ParseItem takes the values its kind allows. An error travels as a false
 * return, with its text written through Context. Parse and ParseLists stop at their first error,
 * while LoadFolder goes on to the next file.
 */
#include "world/BlockReader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/anim/TextTokens.h"

using engine::TextTokens;
using engine::Vec2;

namespace {

// Where a message comes from: the file, the design (once known) and the line.
struct Context {
    // Both strings are held by reference, so they must outlive the Context. The design number
    // starts at 0, which leaves it out of messages, until Parse has read the "design" statement.
    const std::string& file;
    int design = 0;
    std::string& error;

    bool Fail(int line, const std::string& message) const {
        error = file;
        if (design != 0) error += ": design " + std::to_string(design);
        if (line > 0) error += ": line " + std::to_string(line);
        error += ": " + message;
        return false;
    }
};

std::string Quote(std::string_view s) {
    std::string quoted;  // appended, as "'" + string trips GCC 12's -Wrestrict at -O2
    quoted.reserve(s.size() + 2);
    quoted.append(1, '\'').append(s).append(1, '\'');
    return quoted;
}

// The key=value fields of one item line, taken one by one; whatever is left is unknown.
class Fields {
public:
    // Splits every word after the first at its first '=', so a value may itself contain one. The
    // constructor cannot return a failure, so it leaves ok_ false and the caller asks Ok(). The
    // stored views point into the line's words and are valid only as long as those are.
    Fields(const Context& ctx, const TextTokens::Line& line, std::string_view kind)
        : ctx_(ctx), line_(line.number), kind_(kind) {
        for (size_t i = 1; i < line.words.size(); ++i) {
            std::string_view w = line.words[i];
            size_t eq = w.find('=');
            if (eq == std::string_view::npos || eq == 0) {
                // Fail returns false, so ok_ turns false with the first problem. The && then skips
                // later Fail calls, which would otherwise overwrite the first message.
                ok_ =
                    ok_ && ctx_.Fail(line_, kind_ + ": " + Quote(w) + " is not a field=value pair");
                continue;
            }
            std::string_view key = w.substr(0, eq);
            for (const Field& f : fields_)
                if (f.key == key)
                    ok_ = ok_ && ctx_.Fail(line_, "field " + Quote(key) + " given twice");
            fields_.push_back({key, w.substr(eq + 1), false});
        }
    }

    bool Ok() const { return ok_; }

    // A number; a missing optional field leaves out as it is.
    bool Number(std::string_view key, float& out, bool required) {
        std::string_view v;
        // Take gives false both for a missing optional field and for an error. Returning ok_ tells
        // them apart: it is still true in the first case, and out keeps the default that the
        // caller put there.
        if (!Take(key, v, required)) return ok_;
        if (!TextTokens::ParseFloat(v, out))
            return ok_ = ctx_.Fail(line_,
                                   "field " + Quote(key) + ": expected a number, got " + Quote(v));
        return true;
    }
    // This form is for fields where absence itself has a meaning: out stays empty unless a value
    // was read, so no limit differs from a limit of 0.
    bool Number(std::string_view key, std::optional<float>& out) {
        std::string_view v;
        if (!Take(key, v, false)) return ok_;
        float f = 0;
        if (!TextTokens::ParseFloat(v, f))
            return ok_ = ctx_.Fail(line_,
                                   "field " + Quote(key) + ": expected a number, got " + Quote(v));
        out = f;
        return true;
    }
    bool Integer(std::string_view key, int& out, bool required) {
        // Starts from the present value of out, so when an optional field is missing the same
        // number is written back.
        float f = static_cast<float>(out);
        if (!Number(key, f, required)) return false;
        // The bound of one million comes before the cast because converting a float that does not
        // fit an int is undefined. It also stops infinity, which passes the floor comparison; NaN
        // fails that comparison, as it is unequal to itself.
        if (f != std::floor(f) || std::fabs(f) > 1e6f)
            return ok_ = ctx_.Fail(line_, "field " + Quote(key) + ": expected a whole number");
        out = static_cast<int>(f);
        return true;
    }
    // True does not mean that a word was found, only that nothing has failed so far. For an
    // optional field the caller has to look at whether out was filled.
    bool Word(std::string_view key, std::string_view& out, bool required) {
        Take(key, out, required);
        return ok_;
    }
    // After every known field was taken: any other is an error.
    bool Finish() {
        // An earlier error is passed on before the search for leftovers, since after a failure
        // Take no longer marks fields as used and correct ones would be reported as unknown.
        if (!ok_) return false;
        for (const Field& f : fields_)
            if (!f.used) return ok_ = ctx_.Fail(line_, kind_ + ": unknown field " + Quote(f.key));
        return true;
    }
    int Line() const { return line_; }
    bool Fail(const std::string& message) { return ok_ = ctx_.Fail(line_, message); }

private:
    // One key=value pair. The used flag is set by Take and read by Finish, which is how a misspelt
    // field name comes to light.
    struct Field {
        std::string_view key, value;
        bool used;
    };
    // Looks a field up and marks it as used. After any failure it does nothing, so a caller may
    // run through a list of fields without testing each result, and the first error is the one
    // reported.
    bool Take(std::string_view key, std::string_view& value, bool required) {
        if (!ok_) return false;
        for (Field& f : fields_)
            if (f.key == key) {
                f.used = true;
                // An empty value such as "rot=" is an error even for an optional field; to get the
                // default, the field has to be left out altogether.
                if (f.value.empty()) {
                    ok_ = ctx_.Fail(line_, "field " + Quote(key) + " has no value");
                    return false;
                }
                value = f.value;
                return true;
            }
        if (required) ok_ = ctx_.Fail(line_, kind_ + ": field " + Quote(key) + " is missing");
        return false;
    }

    const Context& ctx_;
    int line_;
    std::string kind_;
    std::vector<Field> fields_;
    bool ok_ = true;
};

// Ties the word that starts an item line to its kind. Parse also searches this table in the
// header, to tell a misplaced item from an unknown statement.
struct KindName {
    std::string_view name;
    BlockItemKind kind;
};
constexpr KindName kKinds[] = {
    {"rock", BlockItemKind::Rock},         {"sponge", BlockItemKind::Sponge},
    {"weed", BlockItemKind::Weed},         {"starfish", BlockItemKind::Starfish},
    {"imprint", BlockItemKind::Imprint},   {"egg", BlockItemKind::Egg},
    {"mushroom", BlockItemKind::Mushroom}, {"toxic", BlockItemKind::Toxic},
    {"floating", BlockItemKind::Floating}, {"predator", BlockItemKind::Predator},
    {"turtle", BlockItemKind::Turtle},     {"falling", BlockItemKind::Falling},
    {"dust", BlockItemKind::Dust},
};

// Which part of the file Parse is in. Header is only the starting state: no statement leads back
// to it, so design, title, height, revive and trigger have to come before the first section.
enum class Section { Header, Scenery, Rockfall, Set };

// Decides which kinds a section may hold. Falling rocks and dust are confined to the rock fall,
// and creatures, mushrooms and toxic waste to the obstacle sets. A new kind is accepted in the
// sets unless it is excluded here, but has to be added by name for the scenery.
bool AllowedIn(BlockItemKind k, Section s) {
    switch (s) {
        case Section::Header:
            return false;
        case Section::Rockfall:
            return k == BlockItemKind::Falling || k == BlockItemKind::Dust;
        case Section::Scenery:
            return k == BlockItemKind::Rock || k == BlockItemKind::Sponge ||
                   k == BlockItemKind::Weed || k == BlockItemKind::Starfish ||
                   k == BlockItemKind::Imprint || k == BlockItemKind::Egg;
        case Section::Set:
            return k != BlockItemKind::Falling && k != BlockItemKind::Dust;
    }
    return false;
}

std::string_view SectionName(Section s) {
    switch (s) {
        case Section::Header:
            return "the header (before any [section])";
        case Section::Scenery:
            return "[scenery]";
        case Section::Rockfall:
            return "[rockfall]";
        case Section::Set:
            return "an obstacle set";
    }
    return "";
}

bool ParseDirection(std::string_view v, Vec2& out) {
    struct Named {
        std::string_view name;
        Vec2 dir;
    };
    // The square root of one half, about 0.707, gives the diagonals length 1 like the four
    // straight directions: 0.5 + 0.5 = 1.
    const float d = std::sqrt(0.5f);
    const Named named[] = {{"left", {-1, 0}},      {"right", {1, 0}},     {"up", {0, 1}},
                           {"down", {0, -1}},      {"upleft", {-d, d}},   {"upright", {d, d}},
                           {"downleft", {-d, -d}}, {"downright", {d, -d}}};
    for (const Named& n : named)
        if (n.name == v) {
            out = n.dir;
            return true;
        }
    // Anything but a known name must be "dx,dy". The pair is scaled to length 1, so "3,4" becomes
    // (0.6, 0.8) and only the direction counts. A result of no length is refused.
    size_t comma = v.find(',');
    if (comma == std::string_view::npos) return false;
    float x = 0, y = 0;
    if (!TextTokens::ParseFloat(v.substr(0, comma), x) ||
        !TextTokens::ParseFloat(v.substr(comma + 1), y))
        return false;
    out = Vec2{x, y}.Normalized();
    return out.SqrLength() > 0;
}

bool ParseRange(std::string_view v, float& lo, float& hi) {
    // Splits at the first "..", so "-4..6" gives lo -4 and hi 6. The order of the two is not
    // looked at here; BlockValidator refuses a zone whose bottom is not below its top.
    size_t dots = v.find("..");
    return dots != std::string_view::npos && TextTokens::ParseFloat(v.substr(0, dots), lo) &&
           TextTokens::ParseFloat(v.substr(dots + 2), hi);
}

// Reads the fields of one item line into item.
bool ParseItem(Fields& f, BlockItem& item) {
    // Most results of the f calls below are ignored on purpose: after one failure the later calls
    // do nothing, and Finish at the end returns false. The caller sets item.kind beforehand, as it
    // selects the fields.
    std::string_view name;
    if (f.Word("name", name, false)) item.name = std::string(name);
    using K = BlockItemKind;
    const K k = item.kind;
    // A predator has no x. Since x is never taken for it, writing one ends in the "unknown field"
    // error from Finish.
    const bool needsXY = k != K::Predator;
    if (needsXY) {
        f.Number("x", item.pos.x, true);
        f.Number("y", item.pos.y, true);
    }
    switch (k) {
        case K::Rock:
        case K::Falling:
            f.Number("w", item.size.x, true);
            f.Number("h", item.size.y, true);
            f.Number("rot", item.rotation, false);
            f.Integer("shape", item.shape, false);
            break;
        case K::Sponge:
            f.Number("r", item.radius, true);
            break;
        case K::Weed:
            item.size.x = 0;
            f.Number("h", item.size.y, true);
            f.Number("rot", item.rotation, false);
            break;
        case K::Starfish:
        case K::Imprint:
        case K::Mushroom:
            f.Number("rot", item.rotation, false);
            f.Number("scale", item.scale, false);
            break;
        case K::Egg: {
            f.Number("rot", item.rotation, false);
            f.Number("scale", item.scale, false);
            std::string_view type;
            if (f.Word("type", type, true) && !EasterEggTypeFromName(type, item.egg))
                f.Fail("field 'type': no hidden object named " + Quote(type) +
                       " (IMPRINT, TRIDENT, CHEST, EATERISLANDHEAD, PINEAPPLE, SECRETFORMULA, "
                       "SPATULA, STARFISH, KINGMUSHROOM)");
            break;
        }
        case K::Toxic:
            // The default radius of toxic waste differs from the 0.5 in BlockItem, so it has to be
            // set before the optional field is read. Afterwards it would overwrite the value from
            // the file.
            item.radius = 0.45f;
            f.Number("r", item.radius, false);
            f.Number("rot", item.rotation, false);
            break;
        case K::Floating: {
            item.radius = 0.45f;
            f.Number("r", item.radius, false);
            std::string_view dir;
            if (f.Word("dir", dir, true) && !ParseDirection(dir, item.direction))
                f.Fail(
                    "field 'dir': expected left, right, up, down, a diagonal (upleft, upright, "
                    "downleft, downright) or \"dx,dy\", got " +
                    Quote(dir));
            f.Number("left", item.left);
            f.Number("right", item.right);
            f.Number("top", item.top);
            f.Number("bottom", item.bottom);
            f.Integer("max", item.maxDifficulty, false);
            break;
        }
        case K::Predator: {
            f.Number("y", item.pos.y, true);
            std::string_view zone;
            if (f.Word("zone", zone, true) && !ParseRange(zone, item.zoneBottom, item.zoneTop))
                f.Fail("field 'zone': expected \"lo..hi\" (block heights), got " + Quote(zone));
            break;
        }
        case K::Turtle:
            break;
        case K::Dust:
            // Dust is 4 wide unless w says otherwise. It has no height, so size.y is 0.
            item.size = {4, 0};
            f.Number("w", item.size.x, false);
            f.Integer("layers", item.layers, false);
            break;
    }
    return f.Finish();
}

// "[set 2 from 1]" → words {"set", "2", "from", "1"}.
std::vector<std::string_view> SectionWords(const TextTokens::Line& line, std::string& joined) {
    // The words returned are views into joined, which therefore belongs to the caller and must
    // stay unchanged while they are in use. Joining and splitting again makes the spacing around
    // the brackets irrelevant: "[set 2]" and "[ set 2 ]" give the same words.
    joined.clear();
    for (std::string_view w : line.words) joined += std::string(w) + " ";
    std::vector<std::string_view> out;
    std::string_view s(joined);
    // Relies on the caller having seen that the first word starts with '['.
    s.remove_prefix(1);  // '['
    size_t close = s.find(']');
    s = s.substr(0, close);
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ') ++i;
        size_t start = i;
        while (i < s.size() && s[i] != ' ') ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

// Accepts whole numbers from 1 to kSets, the range that lets callers use n - 1 as an index into
// BlockDesign::sets.
bool ParseSetNumber(std::string_view w, int& n) {
    float f = 0;
    if (!TextTokens::ParseFloat(w, f) || f != std::floor(f) || f < 1 || f > BlockDesign::kSets)
        return false;
    n = static_cast<int>(f);
    return true;
}

}  // namespace

bool BlockReader::Parse(std::string_view text, const std::string& fileName, BlockDesign& out,
                        std::string& error) {
    // Starts from an empty design, so nothing of an earlier use of out survives. When parsing
    // fails, out holds what was read up to the error and should not be used. Names and the title
    // are copied into strings, so a finished design does not depend on text.
    out = BlockDesign{};
    out.file = fileName;
    Context ctx{fileName, 0, error};
    std::vector<TextTokens::Line> lines;
    std::string splitError;
    if (!TextTokens::Split(text, lines, splitError)) return ctx.Fail(0, "line " + splitError);
    Section section = Section::Header;
    std::vector<BlockItem>* items = nullptr;
    std::string joined;
    bool sawDesign = false;
    for (const TextTokens::Line& line : lines) {
        // Relies on Split returning no line without words.
        const std::string_view head = line.words[0];
        // With the number known first, every later message can name the design. A section line
        // before it is refused as well.
        if (!sawDesign && head != "design")
            return ctx.Fail(line.number, "the first statement must be \"design N\"");
        if (head.front() == '[') {
            // The closing bracket may stand in a word of its own or end the last one, so the test
            // is made on all words run together.
            std::string full;
            for (std::string_view w : line.words) full += std::string(w);
            if (full.back() != ']') return ctx.Fail(line.number, "a section line must end in ']'");
            std::vector<std::string_view> w = SectionWords(line, joined);
            if (w.size() == 1 && w[0] == "scenery") {
                section = Section::Scenery;
                items = &out.scenery;
            } else if (w.size() == 1 && w[0] == "rockfall") {
                section = Section::Rockfall;
                items = &out.rockfall;
            } else if (!w.empty() && w[0] == "set") {
                int n = 0, from = 0;
                if (w.size() < 2 || !ParseSetNumber(w[1], n))
                    return ctx.Fail(line.number, "[set N]: N must be 1 to 5");
                // Sets may be written in any order, but each only once. The scenery and rockfall
                // sections can be opened again, and further items are then added to the same
                // vector.
                auto& set = out.sets[static_cast<size_t>(n - 1)];
                if (set)
                    return ctx.Fail(line.number, "[set " + std::to_string(n) + "] given twice");
                // Makes the set exist even if no item follows. BlockValidator asks only whether a
                // set exists, so an intentionally empty one has to be written as a bare "[set N]".
                set.emplace();
                // The source must have a lower number and already stand above in the file; it is
                // complete by then, as a set cannot be reopened. The copy is independent, so a
                // later drop or addition leaves the source alone. Copied items keep the line
                // number of the original, and messages about them point there.
                if (w.size() == 4 && w[2] == "from") {
                    if (!ParseSetNumber(w[3], from) || from >= n)
                        return ctx.Fail(line.number, "[set " + std::to_string(n) +
                                                         " from M]: M must be an earlier set");
                    const auto& source = out.sets[static_cast<size_t>(from - 1)];
                    if (!source)
                        return ctx.Fail(line.number, "[set " + std::to_string(n) + " from " +
                                                         std::to_string(from) + "]: set " +
                                                         std::to_string(from) +
                                                         " is not written yet");
                    *set = *source;
                } else if (w.size() != 2) {
                    return ctx.Fail(line.number, "expected [set N] or [set N from M]");
                }
                section = Section::Set;
                // The pointer stays valid while items are added, because the sets live in a fixed
                // array inside out.
                items = &*set;
            } else {
                return ctx.Fail(line.number, "unknown section [" +
                                                 std::string(w.empty() ? "" : w[0]) +
                                                 "] (scenery, rockfall, set N)");
            }
            continue;
        }
        // From here on items is still null, so header statements have to be dealt with completely
        // in this branch and end in the continue.
        if (section == Section::Header) {
            if (head == "design") {
                float n = 0;
                if (sawDesign) return ctx.Fail(line.number, "\"design\" given twice");
                if (line.words.size() != 2 || !TextTokens::ParseFloat(line.words[1], n) ||
                    n != std::floor(n) || n < 1 || n > 999)
                    return ctx.Fail(line.number,
                                    "field 'design': expected a whole number 1 to 999");
                out.number = static_cast<int>(n);
                // Fields objects keep a reference to ctx, so their messages carry the number from
                // now on too.
                ctx.design = out.number;
                sawDesign = true;
            } else if (head == "title") {
                for (size_t i = 1; i < line.words.size(); ++i)
                    out.title += (i > 1 ? " " : "") + std::string(line.words[i]);
            } else if (head == "height") {
                if (line.words.size() != 2 || !TextTokens::ParseFloat(line.words[1], out.height))
                    return ctx.Fail(line.number, "field 'height': expected a number");
            } else if (head == "revive") {
                Fields f(ctx, line, "revive");
                float y = 0;
                if (!f.Number("y", y, true) || !f.Finish()) return false;
                if (out.reviveY) return ctx.Fail(line.number, "field 'revive' given twice");
                out.reviveY = y;
            } else if (head == "trigger") {
                Fields f(ctx, line, "trigger");
                // The vector is used as a plain pair here: x holds the middle height and y the
                // full height of the trigger. Both fields are required, so the starting values
                // never reach the design.
                Vec2 t{0, 30};
                if (!f.Number("y", t.x, true) || !f.Number("h", t.y, true) || !f.Finish())
                    return false;
                if (out.trigger) return ctx.Fail(line.number, "field 'trigger' given twice");
                // A known kind ahead of the first section gets a message about its place instead
                // of being called unknown.
                out.trigger = t;
            } else if (std::any_of(std::begin(kKinds), std::end(kKinds),
                                   [&](const KindName& k) { return k.name == head; })) {
                return ctx.Fail(line.number, std::string(head) + " does not belong in " +
                                                 std::string(SectionName(Section::Header)));
            } else {
                return ctx.Fail(line.number, "unknown statement " + Quote(head) +
                                                 " (design, title, height, revive, trigger, or a "
                                                 "[section])");
            }
            continue;
        }
        if (head == "drop") {
            if (section != Section::Set || line.words.size() != 2)
                return ctx.Fail(line.number, "\"drop NAME\" belongs in an obstacle set");
            // Finds items copied by "from" as well as those written earlier in the same set. Names
            // are unique within a vector, so the first match is the only one. Once dropped, the
            // name is free again, which lets a set replace an item under the same name.
            auto it = std::find_if(items->begin(), items->end(),
                                   [&](const BlockItem& i) { return i.name == line.words[1]; });
            if (it == items->end())
                return ctx.Fail(line.number,
                                "drop: no item named " + Quote(line.words[1]) + " to drop");
            items->erase(it);
            continue;
        }
        const KindName* kind = nullptr;
        for (const KindName& k : kKinds)
            if (k.name == head) kind = &k;
        if (!kind) return ctx.Fail(line.number, "unknown kind " + Quote(head));
        if (!AllowedIn(kind->kind, section))
            return ctx.Fail(line.number, std::string(head) + " does not belong in " +
                                             std::string(SectionName(section)));
        BlockItem item;
        item.kind = kind->kind;
        item.line = line.number;
        Fields f(ctx, line, head);
        // The constructor's own errors, such as a field given twice, are checked before any field
        // is read. In both cases the message has already been written.
        if (!f.Ok() || !ParseItem(f, item)) return false;
        // Names need to be unique only within the vector being filled, so different sets may use
        // the same one. Items without a name are not compared, or the second of them would count
        // as a duplicate.
        if (!item.name.empty())
            for (const BlockItem& other : *items)
                if (other.name == item.name)
                    return ctx.Fail(line.number, "field 'name': " + Quote(item.name) +
                                                     " is already used in this section");
        items->push_back(std::move(item));
    }
    // Reached only when the text has no statements at all; otherwise the first line would already
    // have been refused.
    if (!sawDesign) return ctx.Fail(0, "empty file: the first statement must be \"design N\"");
    return true;
}

bool BlockReader::ParseLists(std::string_view text, const std::string& fileName, BlockLibrary& out,
                             std::string& error) {
    // Does not reset out as a whole, because LoadFolder has already put the designs into it. Only
    // listsFile and the three lists are written.
    Context ctx{fileName, 0, error};
    out.listsFile = fileName;
    std::vector<TextTokens::Line> lines;
    std::string splitError;
    if (!TextTokens::Split(text, lines, splitError)) return ctx.Fail(0, "line " + splitError);
    bool seen[3] = {false, false, false};
    for (const TextTokens::Line& line : lines) {
        const std::string_view head = line.words[0];
        int which = head == "superEasy" ? 0 : head == "easy" ? 1 : head == "full" ? 2 : -1;
        if (which < 0)
            return ctx.Fail(line.number,
                            "unknown list " + Quote(head) + " (superEasy, easy, full)");
        if (seen[which]) return ctx.Fail(line.number, "list " + Quote(head) + " given twice");
        // A list counts as present even without numbers. How many entries it needs, whether they
        // repeat and whether those designs exist is checked by BlockValidator::CheckLibrary.
        seen[which] = true;
        std::vector<int>& list = which == 0 ? out.superEasy : which == 1 ? out.easy : out.full;
        list.clear();
        for (size_t i = 1; i < line.words.size(); ++i) {
            float n = 0;
            if (!TextTokens::ParseFloat(line.words[i], n) || n != std::floor(n) || n < 1 || n > 999)
                return ctx.Fail(line.number, "list " + Quote(head) + ": " + Quote(line.words[i]) +
                                                 " is not a design number");
            list.push_back(static_cast<int>(n));
        }
    }
    for (int i = 0; i < 3; ++i)
        if (!seen[i])
            return ctx.Fail(0, std::string("list '") +
                                   (i == 0   ? "superEasy"
                                    : i == 1 ? "easy"
                                             : "full") +
                                   "' is missing");
    return true;
}

bool BlockReader::LoadFolder(const std::string& folder, const std::string& shownFolder,
                             BlockLibrary& out, std::string& error) {
    namespace fs = std::filesystem;
    out = BlockLibrary{};
    std::vector<std::string> errors;
    std::vector<fs::path> files;
    // The error_code forms report a failure in ec instead of throwing. The loop ends on an error
    // while opening or stepping, and the test after it keeps a half-read folder from passing as
    // complete.
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".block") files.push_back(it->path());
    if (ec) {
        error = shownFolder + ": the folder cannot be read";
        return false;
    }
    // Directory order is unspecified, so sorting gives the same order of designs and messages on
    // each run. It compares text, not numbers: "10-a.block" comes before "9-a.block".
    std::sort(files.begin(), files.end());
    for (const fs::path& p : files) {
        const std::string shown = shownFolder + "/" + p.filename().string();
        // Fresh for every file, so neither text nor a message carries over. Only a design that
        // parsed completely is added; the good ones stay in out even if another file makes the
        // result false.
        std::string text, e;
        BlockDesign d;
        if (!TextTokens::ReadFile(p.string(), kMaxFileBytes, text, e))
            errors.push_back(shown + ": " + e);
        else if (!Parse(text, shown, d, e))
            errors.push_back(e);
        else
            out.designs.push_back(std::move(d));
    }
    const std::string lists = shownFolder + "/lists.txt";
    std::string text, e;
    if (!TextTokens::ReadFile(folder + "/lists.txt", kMaxFileBytes, text, e))
        errors.push_back(lists + ": " + e);
    else if (!ParseLists(text, lists, out, e))
        errors.push_back(e);
    // Joins the messages with line breaks and none at the end. Text that error held before the
    // call stays in front.
    for (const std::string& line : errors) error += (error.empty() ? "" : "\n") + line;
    return errors.empty();
}
