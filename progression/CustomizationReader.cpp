/*
 * Turns the text of the looks file into a CustomizationCatalogue, or into one message that says
 * where reading stopped. Parse splits the text into lines of words and hands them in order to a
 * Parser, which keeps the open entry's kind, name and the fields seen so far. A header line closes
 * the entry before it and opens the next; a field line appends one value to the array for that
 * field. Because an entry must hold each field exactly once, the parallel arrays grow in step. The
 * first failure stops the reading, and the result reaches the caller only after the final Check.
 */
#include "progression/CustomizationReader.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <utility>

#include "engine/anim/TextTokens.h"

using engine::Color;
using engine::Gradient;
using engine::GradientKey;
using engine::TextTokens;

namespace {

enum class Kind { None, Colour, Trail, Scheme };

// The order of the names matters in these three lists: FieldIndex returns a position in them, and
// ColourField, TrailField and SchemeField choose the target array by that number. The longest list
// has 8 names, which is also the size of seen_, so a longer one needs a bigger seen_.
constexpr std::array<const char*, 4> kColourFields = {"glow", "aim", "bounce", "bounceTrail"};
constexpr std::array<const char*, 3> kTrailFields = {"preview", "alpha", "additive"};
constexpr std::array<const char*, 8> kSchemeFields = {"gradient", "main", "layer2", "layer3",
                                                      "layer4",   "fish", "turtle", "starfish"};

// A word in double quotes, for messages (built by appending: GCC 12 warns falsely on the
// literal + temporary string form).
std::string Quoted(std::string_view w) {
    std::string s(1, '"');
    s.append(w);
    s.push_back('"');
    return s;
}

// from_chars stops at the first character that is not a hexadecimal digit and still reports
// success, so the end is compared too: "12G4" would otherwise pass as 12. Empty input fails
// through ec.
bool ParseHex(std::string_view digits, uint32_t& out) {
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out, 16);
    return ec == std::errc{} && end == digits.data() + digits.size();
}

// Takes six digits, or eight with the alpha last; without it alpha stays 255, fully opaque.
// "FF800080" gives rgb FF8000 and alpha 80, which is 128 / 255, about 0.5. On failure out keeps
// its old value.
bool ParseColour(std::string_view w, Color& out) {
    if (w.size() != 6 && w.size() != 8) return false;
    uint32_t rgb = 0, alpha = 255;
    if (!ParseHex(w.substr(0, 6), rgb)) return false;
    if (w.size() == 8 && !ParseHex(w.substr(6, 2), alpha)) return false;
    out = Color::Hex(rgb, static_cast<float>(alpha) / 255.f);
    return true;
}

// A word without ".." is one number. Otherwise the text on both sides of the first ".." must be a
// number and the ends must be in order: "0.5..2" gives 0.5 to 2, while "2..0.5" is refused, as is
// a range with one end left out.
bool ParseRange(std::string_view w, engine::MinMax& out) {
    size_t dots = w.find("..");
    if (dots == std::string_view::npos) {
        float v = 0;
        if (!TextTokens::ParseFloat(w, v)) return false;
        out = v;
        return true;
    }
    float lo = 0, hi = 0;
    if (!TextTokens::ParseFloat(w.substr(0, dots), lo) ||
        !TextTokens::ParseFloat(w.substr(dots + 2), hi) || hi < lo)
        return false;
    out = {lo, hi};
    return true;
}

class Parser {
public:
    Parser(const std::string& file, CustomizationCatalogue& out, std::string& error)
        : file_(file), out_(out), error_(error) {}

    // Handles one statement and returns false once error_ is set, after which the parse must stop.
    // The line must have at least one word, since words[0] is read unchecked.
    bool Line(const TextTokens::Line& line) {
        line_ = line.number;
        std::string_view head = line.words[0];
        if (head == "colour" || head == "trail" || head == "scheme") return Begin(line);
        if (kind_ == Kind::None)
            return Fail(head, "a field before the first entry (colour, trail or scheme)");
        // The field readers count on this: ReadGradient subtracts 1 from the word count and must
        // end up with at least one key.
        if (line.words.size() < 2) return Fail(head, "has no value");
        switch (kind_) {
            case Kind::Colour:
                return ColourField(line);
            case Kind::Trail:
                return TrailField(line);
            case Kind::Scheme:
                return SchemeField(line);
            case Kind::None:
                break;
        }
        return false;
    }

    // Closes the last entry.
    bool Finish() { return End(); }

private:
    // Returns false in every case, so that callers can report and leave in one return statement.
    // The number in the message is line_, which End moves back to the entry's header.
    bool Fail(std::string_view field, const std::string& what) {
        error_ = file_ + ":" + std::to_string(line_) + ": " + std::string(field) + ": " + what;
        return false;
    }

    bool Begin(const TextTokens::Line& line) {
        // The previous entry is checked while kind_, name_ and seen_ still describe it; the lines
        // below overwrite all three.
        if (!End()) return false;
        std::string_view head = line.words[0];
        if (line.words.size() != 2) return Fail(head, "takes one name in double quotes");
        kind_ = head == "colour" ? Kind::Colour : head == "trail" ? Kind::Trail : Kind::Scheme;
        name_ = std::string(line.words[1]);
        begun_ = line_;
        seen_.fill(false);
        if (kind_ == Kind::Colour) {
            // Only the name is added here. The entry's other arrays catch up as its fields are
            // read, so their lengths differ until the entry is complete.
            out_.colourNames.push_back(name_);
        } else if (kind_ == Kind::Trail) {
            out_.trailNames.push_back(name_);
        } else {
            out_.schemeNames.push_back(name_);
        }
        return true;
    }

    // Every field of the entry just read is there.
    bool End() {
        auto check = [&](const auto& fields) {
            for (size_t i = 0; i < fields.size(); ++i)
                if (!seen_[i]) {
                    // A missing field has no line of its own, so the message points at the line
                    // where the entry began. If several are missing, the first in list order is
                    // named.
                    line_ = begun_;
                    return Fail(fields[i], "missing from \"" + name_ + "\"");
                }
            return true;
        };
        switch (kind_) {
            case Kind::Colour:
                return check(kColourFields);
            case Kind::Trail:
                return check(kTrailFields);
            case Kind::Scheme:
                return check(kSchemeFields);
            // No entry is open before the first header, so there is nothing to check. A text
            // without entries passes here too and is left to the catalogue's Check.
            case Kind::None:
                return true;
        }
        return true;
    }

    template <size_t N>
    int FieldIndex(const std::array<const char*, N>& fields, std::string_view name) {
        for (size_t i = 0; i < N; ++i)
            if (name == fields[i]) {
                // A repeated field would push a second value for the same entry and shift every
                // later entry in that array by one.
                if (seen_[i]) {
                    Fail(name, "given twice in \"" + name_ + "\"");
                    return -2;
                }
                seen_[i] = true;
                return static_cast<int>(i);
            }
        Fail(name, "not a field of this entry");
        return -1;
    }

    bool ReadGradient(const TextTokens::Line& line, Gradient& out) {
        std::string_view field = line.words[0];
        // Checked before the loop, because keys has room for exactly kMaxKeys entries and count is
        // not tested again while it is filled.
        if (line.words.size() - 1 > static_cast<size_t>(Gradient::kMaxKeys))
            return Fail(field, "more than " + std::to_string(Gradient::kMaxKeys) + " keys");
        std::array<GradientKey, Gradient::kMaxKeys> keys{};
        int count = 0;
        // Starts below 0 so that a first key at position 0 is accepted. Later keys may repeat a
        // position but not go back: 0, 0.5, 0.5, 1 passes, while 0, 0.6, 0.5 fails.
        float last = -1.f;
        for (size_t i = 1; i < line.words.size(); ++i) {
            std::string_view w = line.words[i];
            size_t at = w.find('@');
            GradientKey k;
            if (at == std::string_view::npos || !ParseColour(w.substr(0, at), k.color) ||
                !TextTokens::ParseFloat(w.substr(at + 1), k.position))
                return Fail(field, "key " + Quoted(w) + " is not COLOUR@POSITION");
            if (k.position < 0.f || k.position > 1.f || k.position < last)
                return Fail(field, "key positions run from 0 to 1 in order");
            last = k.position;
            keys[static_cast<size_t>(count++)] = k;
        }
        out.SetKeys(keys.data(), count);
        return true;
    }

    bool ReadColour(const TextTokens::Line& line, Color& out) {
        if (line.words.size() != 2 || !ParseColour(line.words[1], out))
            return Fail(line.words[0], "is not one colour RRGGBB or RRGGBBAA");
        return true;
    }

    // Applies the key=value words to m from left to right. A key that is left out keeps the value
    // a new TrailMaterial has, and for a key given twice the last one counts. On failure m may be
    // partly changed, which does no harm as TrailField then drops it.
    bool ReadMaterial(const TextTokens::Line& line, TrailMaterial& m) {
        std::string_view field = line.words[0];
        for (size_t i = 1; i < line.words.size(); ++i) {
            std::string_view w = line.words[i];
            size_t eq = w.find('=');
            if (eq == std::string_view::npos) return Fail(field, Quoted(w) + " is not key=value");
            std::string_view key = w.substr(0, eq), value = w.substr(eq + 1);
            // Joins field and key for messages, so that a bad size in the additive layer is
            // reported as additive.size.
            std::string name = std::string(field) + "." + std::string(key);
            engine::MinMax range;
            float number = 0;
            // Both helpers write the target only after the value has been read and found within
            // its limits, which are inclusive. They report the failure themselves, so the branches
            // below only pass the result on through ok.
            auto num = [&](float& target, float lo, float hi) {
                if (!TextTokens::ParseFloat(value, number) || number < lo || number > hi)
                    return Fail(name, "must be a number from " + TextTokens::Format(lo) + " to " +
                                          TextTokens::Format(hi));
                target = number;
                return true;
            };
            // Both ends must lie within the limits: for size, 0.2..0.5 fits 0 to 5, but 4..6 is
            // refused because of its upper end.
            auto rng = [&](engine::MinMax& target, float lo, float hi) {
                if (!ParseRange(value, range) || range.min < lo || range.max > hi)
                    return Fail(name, "must be a range A..B within " + TextTokens::Format(lo) +
                                          ".." + TextTokens::Format(hi));
                target = range;
                return true;
            };
            bool ok = true;
            if (key == "sprite") {
                if (value.empty()) return Fail(name, "names no picture");
                m.sprite = std::string(value);
            } else if (key == "blend") {
                if (value == "alpha") {
                    m.blend = engine::BlendMode::Alpha;
                } else if (value == "additive") {
                    m.blend = engine::BlendMode::Additive;
                } else {
                    return Fail(name, "is alpha or additive");
                }
            } else if (key == "rate") {
                ok = num(m.rateOverDistance, 0.f, 200.f);
            } else if (key == "size") {
                ok = rng(m.startSize, 0.f, 5.f);
            } else if (key == "life") {
                // The lower limit of 0.01 keeps a lifetime of zero out; ribbonLife has the same
                // one.
                ok = rng(m.startLifetime, 0.01f, 5.f);
            } else if (key == "speed") {
                ok = rng(m.startSpeed, 0.f, 20.f);
            } else if (key == "spin") {
                ok = rng(m.angularVelocity, -1440.f, 1440.f);
            } else if (key == "end") {
                ok = num(m.endSize, 0.f, 5.f);
            } else if (key == "rise") {
                ok = num(m.gravity, -20.f, 20.f);
            } else if (key == "ribbon") {
                ok = num(m.ribbonWidth, 0.f, 3.f);
            } else if (key == "ribbonLife") {
                ok = num(m.ribbonLifetime, 0.01f, 5.f);
            } else if (key == "ribbonEnd") {
                ok = num(m.ribbonEnd, 0.f, 3.f);
            } else if (key == "ribbonAlpha") {
                ok = num(m.ribbonAlpha, 0.f, 1.f);
            } else if (key == "ribbonSprite") {
                if (value.empty()) return Fail(name, "names no picture");
                m.ribbonSprite = std::string(value);
            } else {
                return Fail(name, "not a key of a trail material");
            }
            if (!ok) return false;
        }
        return true;
    }

    bool ColourField(const TextTokens::Line& line) {
        int i = FieldIndex(kColourFields, line.words[0]);
        if (i < 0) return false;
        Gradient g;
        if (!ReadGradient(line, g)) return false;
        // The choice follows the order of kColourFields: aim is index 1 and goes to dragGradients.
        // The value is read in full before the push, so a bad line adds nothing.
        auto& target = i == 0   ? out_.gradients
                       : i == 1 ? out_.dragGradients
                       : i == 2 ? out_.bounceGradients
                                : out_.bounceTrailGradients;
        target.push_back(g);
        return true;
    }

    bool TrailField(const TextTokens::Line& line) {
        int i = FieldIndex(kTrailFields, line.words[0]);
        if (i < 0) return false;
        if (i == 0) {
            if (line.words.size() != 2) return Fail(line.words[0], "names one picture");
            out_.trailSprites.emplace_back(line.words[1]);
            return true;
        }
        // Both layers are read by the same rules, and the field name only decides which list
        // receives the material. The blend mode does not follow from it: it comes from the blend
        // key or from the default in TrailMaterial.
        TrailMaterial m;
        if (!ReadMaterial(line, m)) return false;
        (i == 1 ? out_.trailAlphaMaterials : out_.trailAddMaterials).push_back(m);
        return true;
    }

    bool SchemeField(const TextTokens::Line& line) {
        int i = FieldIndex(kSchemeFields, line.words[0]);
        if (i < 0) return false;
        if (i == 0) {
            Gradient g;
            if (!ReadGradient(line, g)) return false;
            out_.backGradients.push_back(g);
            return true;
        }
        Color c;
        if (!ReadColour(line, c)) return false;
        // Indexed by position in kSchemeFields, so fish, at index 5, goes to fishColors. Slot 0
        // belongs to gradient, which has returned above, and is there only to keep the numbers
        // aligned.
        std::vector<Color>* targets[] = {nullptr,
                                         &out_.levelMainColors,
                                         &out_.backLayer2Colors,
                                         &out_.backLayer3Colors,
                                         &out_.backLayer4Colors,
                                         &out_.fishColors,
                                         &out_.turtleColors,
                                         &out_.starfishColors};
        targets[i]->push_back(c);
        return true;
    }

    // The three references are not owned and must outlive the parser; in Parse they are the
    // caller's strings and the local catalogue.
    const std::string& file_;
    CustomizationCatalogue& out_;
    std::string& error_;
    Kind kind_ = Kind::None;
    std::string name_;
    // line_ is the statement being read and begun_ the header of the open entry; both serve
    // messages only.
    int line_ = 0, begun_ = 0;
    std::array<bool, 8> seen_{};
};

}  // namespace

bool CustomizationReader::Parse(std::string_view text, const std::string& fileName,
                                CustomizationCatalogue& out, std::string& error) {
    std::vector<TextTokens::Line> lines;
    if (!TextTokens::Split(text, fileName, lines, error)) return false;
    // The parser fills this local catalogue, so a failure at any line leaves the caller's one as
    // it was.
    CustomizationCatalogue read;
    Parser p(fileName, read, error);
    for (const TextTokens::Line& line : lines)
        if (!p.Line(line)) return false;
    // Finish is needed because an entry is otherwise checked only when the next header arrives, so
    // the last one would go unchecked. Check then covers what the parser cannot see line by line,
    // such as a text with colours but no trail.
    if (!p.Finish() || !read.Check(fileName, error)) return false;
    // The contents move into the caller's object while its address stays the same, so a pointer to
    // that object remains valid and sees the new entries.
    out = std::move(read);
    return true;
}

bool CustomizationReader::Load(const std::string& path, const std::string& shownName,
                               CustomizationCatalogue& out, std::string& error) {
    std::string text, readError;
    if (!TextTokens::ReadFile(path, kMaxFileBytes, text, readError)) {
        // The read error gets the shown name in front here, whereas messages from Parse already
        // begin with it. The path itself is not added to either.
        error = shownName + ": " + readError;
        return false;
    }
    return Parse(text, shownName, out, error);
}
