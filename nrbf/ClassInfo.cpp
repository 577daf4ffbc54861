/*
 * Matches member names with or without the backing-field decoration, by stripping both sides to
 * the plain name before they are compared.
 */
#include "nrbf/ClassInfo.h"

namespace nrbf {

namespace {
constexpr std::string_view kBackingSuffix = ">k__BackingField";
}

std::string_view ClassInfo::PlainName(std::string_view storedName) {
    // The size must exceed the suffix plus the opening bracket, so "<>k__BackingField", with
    // nothing between its brackets, comes back unchanged.
    if (storedName.size() > kBackingSuffix.size() + 1 && storedName.front() == '<' &&
        storedName.ends_with(kBackingSuffix)) {
        return storedName.substr(1, storedName.size() - 1 - kBackingSuffix.size());
    }
    return storedName;
}

std::optional<std::size_t> ClassInfo::FindMember(std::string_view plainName,
                                                 std::size_t hint) const {
    const std::string_view wanted = PlainName(plainName);
    if (hint < members.size() && PlainName(members[hint].name) == wanted) return hint;
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (PlainName(members[i].name) == wanted) return i;
    }
    return std::nullopt;
}

}  // namespace nrbf
