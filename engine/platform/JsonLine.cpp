/*
 * Builds the inside of a JSON object piece by piece in body_, while the outer braces are added
 * only when the text is read. Each Add writes its key through Key and then exactly one value,
 * which keeps the commas and colons in place. Adding n = 1 and then s = "x" leaves "n":1,"s":"x"
 * in body_. Keys are not checked for duplicates.
 */
#include "engine/platform/JsonLine.h"

#include <cmath>
#include <cstdio>

namespace engine {

void JsonLine::Escape(std::string& out, std::string_view s) {
    out += '"';
    for (char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

void JsonLine::Key(std::string_view key) {
    // An empty body_ means this is the first field, which takes no comma before it.
    if (!body_.empty()) body_ += ',';
    Escape(body_, key);
    body_ += ':';
}

void JsonLine::Add(std::string_view key, std::string_view text) {
    Key(key);
    Escape(body_, text);
}

void JsonLine::Add(std::string_view key, long long n) {
    Key(key);
    body_ += std::to_string(n);
}

void JsonLine::Add(std::string_view key, double x, int decimals) {
    Key(key);
    // JSON has no way to write NaN or infinity, so they become null.
    if (!std::isfinite(x)) {
        body_ += "null";
        return;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
    body_ += buf;
}

void JsonLine::Add(std::string_view key, bool b) {
    Key(key);
    body_ += b ? "true" : "false";
}

void JsonLine::AddJson(std::string_view key, std::string_view json) {
    Key(key);
    body_ += json;
}

}  // namespace engine
