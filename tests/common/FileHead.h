#pragma once
// The first bytes of a file, for a test's message (a child process's log); empty when it
// cannot be read.
#include <cstdio>
#include <string>

inline std::string FileHead(const std::string& path, size_t most = 4096) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return {};
    std::string s(most, '\0');
    s.resize(std::fread(s.data(), 1, s.size(), f));
    std::fclose(f);
    return s;
}
