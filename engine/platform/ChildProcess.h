#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Runs another program with an argument vector: no shell ever reads the arguments, so no
// text in them can become a command. Its input and output go to /dev/null. The game does
// not wait for it: Poll tells when it has ended.
class ChildProcess {
public:
    // Starts the program (a path, or a name looked up on PATH) with argv[0] as its name.
    // Returns its process id, or -1 with a one-line error.
    static int Spawn(const std::vector<std::string>& argv, std::string& error);
    // Whether the process has ended (then it is reaped and exitCode set: its exit status, or
    // 128 + the signal that ended it). A pid that is not a child of ours counts as ended with
    // exit code -1.
    static bool Poll(int pid, int& exitCode);
    // The full path of a program found on PATH (or the given path when it has a '/'), empty
    // when there is no such executable.
    static std::string FindOnPath(std::string_view program);
};

}  // namespace engine
