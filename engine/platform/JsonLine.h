#pragma once
#include <string>
#include <string_view>

namespace engine {

// Builds a JSON object on one line, fields in the order they are added.
class JsonLine {
public:
    void Add(std::string_view key, std::string_view text);
    void Add(std::string_view key, const char* text) { Add(key, std::string_view(text)); }
    void Add(std::string_view key, long long n);
    void Add(std::string_view key, int n) { Add(key, static_cast<long long>(n)); }
    void Add(std::string_view key, long n) { Add(key, static_cast<long long>(n)); }
    // Reals with a fixed number of decimals, so equal runs print equal text.
    void Add(std::string_view key, double x, int decimals = 4);
    void Add(std::string_view key, bool b);
    // A value already written as JSON (an array or an object), taken as it stands.
    void AddJson(std::string_view key, std::string_view json);
    std::string Text() const { return "{" + body_ + "}"; }

private:
    void Key(std::string_view key);
    static void Escape(std::string& out, std::string_view s);
    std::string body_;
};

}  // namespace engine
