// The banners' fixed ring: oldest first, the oldest dropped when full, a pop of nothing is
// nothing, copies keep their banners, a sentence longer than the room is kept whole.
#include "progression/BannerRing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Sentences(const BannerRing& r) {
    std::vector<std::string> out;
    for (const BannerNotification& b : r) out.push_back(b.Description);
    return out;
}

TEST(BannerRing, KeepsTheNewestInOrderAndDropsTheOldestWhenFull) {
    BannerRing r(3);
    EXPECT_TRUE(r.empty());
    r.pop_front();  // nothing to drop
    EXPECT_TRUE(r.empty());
    for (const char* s : {"a", "b", "c", "d", "e"}) r.push_back(NotificationType::BADGE, s);
    EXPECT_EQ(Sentences(r), (std::vector<std::string>{"c", "d", "e"}));
    EXPECT_EQ(r.front().Description, "c");
    EXPECT_EQ(r.back().Description, "e");
    r.pop_front();
    r.push_back(NotificationType::CHALLENGE, "f");
    EXPECT_EQ(Sentences(r), (std::vector<std::string>{"d", "e", "f"}));
    EXPECT_EQ(r[2].Type, NotificationType::CHALLENGE);
    r.clear();
    EXPECT_EQ(r.size(), 0u);
    r.push_back(NotificationType::BADGE, "g");
    EXPECT_EQ(Sentences(r), (std::vector<std::string>{"g"}));
}

TEST(BannerRing, CopiesKeepTheirBannersAndLongSentencesStayWhole) {
    const std::string longer(BannerRing::kSentenceRoom * 3, 'x');
    BannerRing r(2);
    r.push_back(NotificationType::BADGE, "first");
    r.push_back(NotificationType::CHALLENGE, longer);
    r.push_back(NotificationType::BADGE, "third");  // wraps round
    BannerRing copy(r);
    BannerRing assigned(5);
    assigned = r;
    for (const BannerRing* c : {&r, &copy, &assigned}) {
        EXPECT_EQ(Sentences(*c), (std::vector<std::string>{longer, "third"}));
        EXPECT_EQ(c->capacity(), 2u);
    }
    copy.push_back(NotificationType::BADGE, "only the copy");
    EXPECT_EQ(r.back().Description, "third");
}

}  // namespace
