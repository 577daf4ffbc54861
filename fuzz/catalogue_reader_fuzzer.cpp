// libFuzzer target for the customization catalogues (plankton colours, trails, background
// schemes): read and checked as at start-up. A refusal must name the file; an accepted file
// must hold catalogues of equal lengths; nothing may crash, leak or hang.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "progression/CustomizationCatalogue.h"
#include "progression/CustomizationReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CustomizationCatalogue catalogue;
    std::string error;
    if (CustomizationReader::Parse(text, "fuzz.txt", catalogue, error)) {
        if (catalogue.colourNames.size() != catalogue.gradients.size() ||
            catalogue.colourNames.size() != catalogue.dragGradients.size())
            std::abort();
    } else if (error.find("fuzz.txt") == std::string::npos) {
        std::abort();
    }
    return 0;
}
