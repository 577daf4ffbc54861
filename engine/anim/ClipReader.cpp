/*
 * Turns the text of a clip file into an AnimationClip, or into null and one message about the
 * first problem met. TextTokens cuts the text into lines of words, then Parse walks them twice:
 * once for the header statements, which may stand anywhere in the file, and once for tracks, keys
 * and events, whose times are checked against the length found before. Keys carry no track name,
 * so the second walk remembers the open track, and any statement that is not a key closes it.
 */
#include "engine/anim/ClipReader.h"

#include <filesystem>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/TextTokens.h"

namespace engine {

namespace {

// A word in single quotes, for messages.
std::string Quoted(std::string_view word) {
    std::string s;
    s.reserve(word.size() + 2);
    s += '\'';
    s += word;
    s += '\'';
    return s;
}

// Takes six or eight hex digits after 0x and writes out only when all are valid. 0xFF8000 becomes
// 0xFF8000FF, which gives 1, 128/255 (about 0.502), 0 and 1.
bool ParseHexColor(std::string_view w, float out[4]) {
    if (w.size() != 8 && w.size() != 10) return false;
    if (w[0] != '0' || (w[1] != 'x' && w[1] != 'X')) return false;
    uint32_t v = 0;
    for (size_t i = 2; i < w.size(); ++i) {
        char c = w[i];
        uint32_t d;
        if (c >= '0' && c <= '9')
            d = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            d = static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            d = static_cast<uint32_t>(c - 'A' + 10);
        else
            return false;
        // Each digit adds 4 bits, so the eight digits allowed by the size check just fill v and
        // cannot overflow it.
        v = v * 16 + d;
    }
    // Without alpha digits the colour is opaque; the shift moves red, green and blue to where the
    // eight-digit form has them.
    if (w.size() == 8) v = (v << 8) | 0xff;
    out[0] = static_cast<float>((v >> 24) & 0xff) / 255.f;
    out[1] = static_cast<float>((v >> 16) & 0xff) / 255.f;
    out[2] = static_cast<float>((v >> 8) & 0xff) / 255.f;
    out[3] = static_cast<float>(v & 0xff) / 255.f;
    return true;
}

std::string Plural(int n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// Reads the values of one key; false with a message naming what was wrong.
bool ParseKeyValues(TrackProperty property, const std::vector<std::string_view>& w, Keyframe& key,
                    std::string& what) {
    // The caller has already read w[0] as the time, so w is not empty and n cannot wrap; n is 0
    // for a time with no values.
    size_t n = w.size() - 1;  // words after the time
    switch (property) {
        case TrackProperty::Color:
            // A single word can only be the hex form. Four words leave the switch and are read as
            // plain numbers below.
            if (n == 1) {
                if (ParseHexColor(w[1], key.value)) return true;
                what = Quoted(w[1]) + " is not a colour (0xRRGGBB or 0xRRGGBBAA)";
                return false;
            }
            if (n != 4) {
                what = "expected r g b a or 0xRRGGBB[AA], found " +
                       Plural(static_cast<int>(n), "value");
                return false;
            }
            break;
        case TrackProperty::Scale:
            if (n == 1) {
                if (!TextTokens::ParseFloat(w[1], key.value[0])) {
                    what = Quoted(w[1]) + " is not a number";
                    return false;
                }
                // One number scales both axes: 'scale 2' in a key means 2 and 2. Two numbers take
                // the general path after the switch.
                key.value[1] = key.value[0];
                return true;
            }
            break;
        case TrackProperty::Active:
            // The words true and false are not numbers, so this property is settled here and never
            // reaches the general path.
            if (n == 1 && (w[1] == "true" || w[1] == "1")) {
                key.value[0] = 1;
                return true;
            }
            if (n == 1 && (w[1] == "false" || w[1] == "0")) {
                key.value[0] = 0;
                return true;
            }
            what = "expected 0, 1, true or false";
            return false;
        default:
            break;
    }
    // Properties without a short form, and the long forms of color and scale, need exactly the
    // count the track type asks for.
    int want = AnimationTrack::ValueCount(property);
    if (static_cast<int>(n) != want) {
        what = "expected " + Plural(want, "value") + ", found " + std::to_string(n);
        return false;
    }
    for (size_t i = 0; i < n; ++i)
        if (!TextTokens::ParseFloat(w[i + 1], key.value[i])) {
            what = Quoted(w[i + 1]) + " is not a number";
            return false;
        }
    // Only numbers typed as such need this check; the hex form has returned already and its bytes
    // divided by 255 stay within 0 to 1.
    if (property == TrackProperty::Color || property == TrackProperty::Alpha)
        for (size_t i = 0; i < n; ++i)
            if (key.value[i] < 0 || key.value[i] > 1) {
                what = "colour components go from 0 to 1, found " + std::string(w[i + 1]);
                return false;
            }
    return true;
}

}  // namespace

std::shared_ptr<AnimationClip> ClipReader::Parse(std::string_view text, const std::string& fileName,
                                                 const std::string& clipName, std::string& error) {
    std::vector<TextTokens::Line> lines;
    if (!TextTokens::Split(text, fileName, lines, error)) return nullptr;
    // Sets the error and yields a null that converts to the return type, so a caller can report
    // and leave in one statement.
    auto fail = [&](int line, const std::string& message) {
        error = fileName + ":" + std::to_string(line) + ": " + message;
        return nullptr;
    };

    // First pass: the header (length, time, loop), so keys can be checked against the length.
    float length = -1;
    bool loop = false, realTime = false;
    // Line numbers start at 1, so 0 means the statement has not been seen.
    int lengthLine = 0, loopLine = 0, timeLine = 0;
    for (const auto& l : lines) {
        // Split drops lines without words, so words[0] exists on every line here.
        std::string_view op = l.words[0];
        if (op == "length") {
            if (lengthLine)
                return fail(l.number, "length: given twice (first on line " +
                                          std::to_string(lengthLine) + ")");
            if (l.words.size() != 2 || !TextTokens::ParseFloat(l.words[1], length) || length < 0)
                return fail(l.number, "length: expected one number of seconds, 0 or more");
            lengthLine = l.number;
        } else if (op == "loop") {
            if (l.words.size() != 1) return fail(l.number, "loop: takes no value");
            if (loopLine) return fail(l.number, "loop: given twice");
            loop = true;
            // Kept for the check after the loop: length may follow loop in the file, so the two
            // can be compared only when both have been read.
            loopLine = l.number;
        } else if (op == "time") {
            if (timeLine) return fail(l.number, "time: given twice");
            if (l.words.size() != 2 || (l.words[1] != "game" && l.words[1] != "real"))
                return fail(l.number, "time: expected 'game' or 'real'");
            realTime = l.words[1] == "real";
            timeLine = l.number;
        }
    }
    // There is no line to point at, so the message is built without fail and names the file alone.
    if (!lengthLine) {
        error = fileName + ": length: missing (every clip needs 'length SECONDS')";
        return nullptr;
    }
    // ClipPlayback finishes a clip of length 0 even when loop is set, so such a file is refused
    // rather than played once.
    if (loop && length <= 0) return fail(loopLine, "loop: a looping clip needs a length above 0");

    auto clip = std::make_shared<AnimationClip>(clipName, length);
    clip->loop = loop;
    clip->realTime = realTime;

    // Points into the clip while keys are accepted, and is null otherwise. closeTrack drops it
    // before another track is added, so it is not used after the clip's tracks have changed.
    AnimationTrack* track = nullptr;
    int trackLine = 0;
    std::string trackLabel;
    // Ends the open track, if there is one. A track without keys is an error, reported at the line
    // of the track and not at the statement that closed it; on false the error is set and the
    // caller must return null.
    auto closeTrack = [&]() -> bool {
        if (track && track->Keys().empty()) {
            fail(trackLine, "track " + trackLabel + ": no keys");
            return false;
        }
        track = nullptr;
        return true;
    };
    for (const auto& l : lines) {
        std::string_view op = l.words[0];
        float time = 0;
        // No statement word reads as a number, so a leading number is enough to tell a key from
        // the rest.
        if (TextTokens::ParseFloat(op, time)) {
            if (!track) return fail(l.number, "key outside a track (keys follow a 'track' line)");
            std::string field = "key of track " + trackLabel;
            if (time < 0 || time > length)
                return fail(l.number, field + ": time " + std::string(op) +
                                          " is outside the clip (0 to " +
                                          TextTokens::Format(length) + ")");
            // Equal times pass; only a step back in time is refused.
            if (!track->Keys().empty() && time < track->Keys().back().time)
                return fail(l.number,
                            field + ": time " + std::string(op) + " comes before the previous key");
            Keyframe key;
            key.time = time;
            std::string what;
            if (!ParseKeyValues(track->Property(), l.words, key, what))
                return fail(l.number, field + ": " + what);
            track->AddKey(key);
            continue;
        }
        // The first pass has checked and stored these. Here they only close the track, so a key
        // that follows one is refused as outside a track.
        if (op == "length" || op == "loop" || op == "time") {
            if (!closeTrack()) return nullptr;
            continue;
        }
        if (op == "track") {
            if (!closeTrack()) return nullptr;
            if (l.words.size() < 3 || l.words.size() > 4)
                return fail(l.number, "track: expected 'track PATH PROPERTY [linear|step|smooth]'");
            TrackProperty property;
            if (!TextTokens::IsIdentifier(l.words[2]) ||
                !AnimationTrack::PropertyFromName(l.words[2], property))
                return fail(l.number, "track: unknown property '" + std::string(l.words[2]) +
                                          "' (position, anchoredPosition, scale, rotation, "
                                          "color, alpha, active)");
            Interpolation curve = Interpolation::Linear;
            if (l.words.size() == 4) {
                std::string_view c = l.words[3];
                if (c == "linear")
                    curve = Interpolation::Linear;
                else if (c == "step")
                    curve = Interpolation::Step;
                else if (c == "smooth")
                    curve = Interpolation::Smooth;
                else
                    return fail(l.number, "track: unknown curve '" + std::string(c) +
                                              "' (linear, step, smooth)");
            }
            std::string path(l.words[1]);
            // The empty test must come first, since a quoted word can be empty and front and back
            // need a character. 'Menu/Title' passes, while '/Title', 'Menu/' and 'Menu//Title' do
            // not.
            if (path.empty() || path.front() == '/' || path.back() == '/' ||
                path.find("//") != std::string::npos)
                return fail(l.number, "track: path '" + path + "' is not a path of object names");
            track = &clip->AddTrack(path, property, curve);
            trackLine = l.number;
            trackLabel = path + " " + std::string(l.words[2]);
            continue;
        }
        if (op == "event") {
            if (!closeTrack()) return nullptr;
            if (l.words.size() != 3)
                return fail(l.number, "event: expected 'event TIME Operation'");
            float at = 0;
            // The ends count as inside: in a clip of length 0.5, events at 0 and at 0.5 are both
            // accepted. Order between events is not checked here, unlike that of keys.
            if (!TextTokens::ParseFloat(l.words[1], at) || at < 0 || at > length)
                return fail(l.number, "event: time '" + std::string(l.words[1]) +
                                          "' is not a number from 0 to the clip's length");
            if (!TextTokens::IsIdentifier(l.words[2]))
                return fail(l.number,
                            "event: '" + std::string(l.words[2]) + "' is not an operation name");
            clip->AddEvent(at, std::string(l.words[2]));
            continue;
        }
        return fail(l.number, "unknown statement '" + std::string(op) +
                                  "' (length, time, loop, track, event, or a key)");
    }
    // The last track has no statement after it to close it, so its missing keys would go unnoticed
    // without this call.
    if (!closeTrack()) return nullptr;
    return clip;
}

std::shared_ptr<AnimationClip> ClipReader::Load(const std::string& path, std::string& error) {
    std::string text, why;
    if (!TextTokens::ReadFile(path, kMaxFileBytes, text, why)) {
        error = path + ": " + why;
        return nullptr;
    }
    // stem removes the folder and the last extension only: 'assets/clips/Fade.clip' gives 'Fade',
    // 'Fade.In.clip' gives 'Fade.In'.
    return Parse(text, path, std::filesystem::path(path).stem().string(), error);
}

}  // namespace engine
