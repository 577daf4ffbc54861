// libFuzzer target for the simulator's input scripts. A refusal must say the file and line;
// nothing may crash, leak or hang.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "sim/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    nerivo::InputScript script;
    std::string error;
    if (!nerivo::InputScript::Parse(text, "fuzz.txt", script, error) &&
        error.rfind("fuzz.txt:", 0) != 0)
        std::abort();
    return 0;
}
