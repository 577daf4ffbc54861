// libFuzzer target for the level block files: a design read by the block reader and, when it is
// accepted, checked by the validator; and the lists file. A refusal must name the file; nothing
// may crash, leak or hang.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "world/BlockDesign.h"
#include "world/BlockReader.h"
#include "world/BlockValidator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string file = "fuzz.block";
    BlockDesign design;
    std::string error;
    if (BlockReader::Parse(text, file, design, error)) {
        std::string check;
        if (!BlockValidator::Check(design, check) && check.empty()) std::abort();
    } else if (error.find(file) == std::string::npos) {
        std::abort();  // a refusal names the file
    }
    BlockLibrary lists;
    std::string listError;
    if (!BlockReader::ParseLists(text, "lists.txt", lists, listError) &&
        listError.find("lists.txt") == std::string::npos)
        std::abort();
    return 0;
}
