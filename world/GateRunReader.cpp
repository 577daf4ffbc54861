/*
 * Turns the text of a gate run design into a GateRunDesign and stops at the first error. Load
 * reads the file and hands its text to Parse, which has it split into lines of words and lets the
 * first word of each line choose the checks: a number from the table of ranges, the list of
 * colours, or a background piece. Parse fills a design of its own and moves it to the caller only
 * after the last check, so a failed read leaves the caller's design as it was.
 */
#include <algorithm>
#include <cstdlib>
#include <map>

#include "engine/anim/TextTokens.h"
#include "world/GateRunReader.h"

namespace {

constexpr size_t kMaxFileBytes = 64 * 1024;

// One row of the number table. The pointer to member lets a single branch of Parse check and store
// any of the number fields.
struct Limits {
    float GateRunDesign::*field;
    float lo, hi;
};

// Every number field with the range a designer may use; outside it the gate would not read
// as a gate (or not fit the screen).
const std::map<std::string, Limits, std::less<>>& NumberFields() {
    // Built on the first call and shared afterwards. std::less<> lets Parse look up a string_view
    // without making a string. A new number field needs a row here and a member in GateRunDesign.
    static const std::map<std::string, Limits, std::less<>> fields{
        {"gate.squareSize", {&GateRunDesign::squareSize, 0.2f, 1.2f}},
        {"gate.squareSpin", {&GateRunDesign::squareSpin, 0.f, 720.f}},
        {"gate.glowSize", {&GateRunDesign::glowSize, 0.f, 4.f}},
        {"gate.beamWidth", {&GateRunDesign::beamWidth, 0.05f, 1.5f}},
        {"gate.triggerHeight", {&GateRunDesign::triggerHeight, 0.2f, 2.f}},
        {"gate.amplitude", {&GateRunDesign::amplitude, 0.f, 1.f}},
        {"gate.frequency", {&GateRunDesign::frequency, 0.f, 5.f}},
        {"gate.slideSpeed", {&GateRunDesign::slideSpeed, 0.f, 20.f}},
        {"gate.turnSpeed", {&GateRunDesign::turnSpeed, 0.f, 360.f}},
        {"plankton.drag", {&GateRunDesign::planktonDrag, 0.5f, 5.f}},
    };
    return fields;
}

// Takes exactly six digits in either case and no prefix: "FF8000" is read, "#FF8000" has seven
// characters and is refused. On failure out is left untouched.
bool ParseHex(std::string_view w, engine::Color& out) {
    if (w.size() != 6) return false;
    uint32_t v = 0;
    for (char c : w) {
        int d = (c >= '0' && c <= '9')   ? c - '0'
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                         : -1;
        if (d < 0) return false;
        // Each digit moves the earlier ones up by four bits: "1a" gives 1, then 1 * 16 + 10 = 26.
        // Six digits stay below 2^24, so v cannot overflow.
        v = v * 16 + static_cast<uint32_t>(d);
    }
    out = engine::Color::Hex(v);
    return true;
}

// Built by appending: GCC 12 warns falsely about the literal + temporary string form.
std::string Quote(std::string_view w) {
    std::string q(1, '\'');
    q.append(w);
    q.push_back('\'');
    return q;
}

}  // namespace

// Parse compares a piece's kind with these names exactly, so case matters.
const std::vector<std::string>& GateRunReader::PieceKinds() {
    static const std::vector<std::string> kinds{"kelp", "arches", "coral", "ruins", "jellies"};
    return kinds;
}

bool GateRunReader::Parse(std::string_view text, const std::string& file, GateRunDesign& out,
                          std::string& error) {
    // Returns false so that a check can report and leave Parse in one statement.
    auto fail = [&](int line, std::string_view field, const std::string& what) {
        error = file + ":" + std::to_string(line) + ": " + std::string(field) + ": " + what;
        return false;
    };
    std::vector<engine::TextTokens::Line> lines;
    if (!engine::TextTokens::Split(text, file, lines, error)) return false;
    // Number fields that the text does not mention keep the defaults of GateRunDesign; only the
    // colours and pieces are required.
    GateRunDesign d;
    std::map<std::string, int, std::less<>> seen;
    for (const auto& l : lines) {
        // Relies on Split giving no line without words.
        const std::string_view key = l.words[0];
        // Only "piece" may be repeated, so all the colours must stand on one gate.colors line.
        // emplace keeps the first entry, which is how the message can name the earlier line.
        if (key != "piece") {
            if (auto [it, fresh] = seen.emplace(std::string(key), l.number); !fresh)
                return fail(l.number, key,
                            "given twice (first on line " + std::to_string(it->second) + ")");
        }
        if (auto f = NumberFields().find(key); f != NumberFields().end()) {
            float v = 0;
            if (l.words.size() != 2 || !engine::TextTokens::ParseFloat(l.words[1], v))
                return fail(l.number, key, "expected one number");
            // Both ends are allowed: gate.squareSize takes 1.2 and refuses 1.25.
            if (v < f->second.lo || v > f->second.hi)
                return fail(l.number, key,
                            "must be from " + engine::TextTokens::Format(f->second.lo) + " to " +
                                engine::TextTokens::Format(f->second.hi));
            d.*(f->second.field) = v;
        } else if (key == "gate.colors") {
            if (l.words.size() < 2) return fail(l.number, key, "expected at least one colour");
            for (size_t i = 1; i < l.words.size(); ++i) {
                engine::Color c;
                if (!ParseHex(l.words[i], c))
                    return fail(l.number, key,
                                Quote(l.words[i]) + " is not a colour (six hex digits, rrggbb)");
                // A gate must glow: a dark colour would vanish in the deep schemes.
                if (std::max({c.r, c.g, c.b}) < 0.6f)
                    return fail(l.number, key, Quote(l.words[i]) + " is too dark for a gate");
                d.colors.push_back(c);
            }
        } else if (key == "piece") {
            GateRunDesign::Piece p;
            p.line = l.number;
            // The word count is tested first; the later operands index words 2 and 3, which a
            // shorter line does not have.
            if (l.words.size() != 4 || !engine::TextTokens::ParseFloat(l.words[2], p.width) ||
                !engine::TextTokens::ParseFloat(l.words[3], p.height))
                return fail(l.number, key, "expected 'piece KIND WIDTH HEIGHT'");
            p.kind = std::string(l.words[1]);
            const auto& kinds = PieceKinds();
            if (std::find(kinds.begin(), kinds.end(), p.kind) == kinds.end())
                return fail(l.number, key, "no painted piece of kind " + Quote(p.kind));
            if (p.width < 5 || p.width > 60 || p.height < 10 || p.height > 60)
                return fail(l.number, key, "size must be 5 to 60 wide and 10 to 60 high");
            d.pieces.push_back(p);
        } else {
            return fail(l.number, key, "unknown field");
        }
    }
    const int last = lines.empty() ? 1 : lines.back().number;
    if (d.colors.empty()) return fail(last, "gate.colors", "is missing");
    if (d.pieces.empty()) return fail(last, "piece", "at least one background piece is needed");
    // Replaces the whole design, so colours and pieces the caller held before are not mixed with
    // the new ones.
    out = std::move(d);
    return true;
}

// path is what gets opened; file is only the name shown in messages. An error from reading has no
// line number.
bool GateRunReader::Load(const std::string& path, const std::string& file, GateRunDesign& out,
                         std::string& error) {
    std::string text, e;
    if (!engine::TextTokens::ReadFile(path, kMaxFileBytes, text, e)) {
        error = file + ": " + e;
        return false;
    }
    return Parse(text, file, out, error);
}
