// The window app paints every picture while its window comes up, from the one list in
// GamePictures: a picture the scene defines on its own, or one it defines again, would be
// painted on the spot at the first frame instead.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core/GamePictures.h"
#include "engine/render/PictureLibrary.h"
#include "sim/Simulator.h"

namespace {

std::map<std::string, int> Revisions() {
    std::map<std::string, int> r;
    for (const auto& d : engine::PictureLibrary::All()) r[d.name] = d.revision;
    return r;
}

TEST(GamePictures, BuildingTheSceneDefinesNoPictureTheListLeftOut) {
    GamePictures::Define();
    const auto listed = Revisions();
    GamePictures::Define();
    EXPECT_EQ(Revisions(), listed) << "defining the list again redefined pictures";
    nerivo::SimOptions o;
    o.seconds = 0;
    auto sim = std::make_unique<nerivo::Simulator>(o);
    std::string error;
    ASSERT_TRUE(sim->Init(error)) << error;
    const auto built = Revisions();
    for (const auto& [name, revision] : built) {
        auto it = listed.find(name);
        if (it == listed.end())
            ADD_FAILURE() << name << ": defined by the scene, not by GamePictures";
        else if (it->second != revision)
            ADD_FAILURE() << name << ": defined again by the scene";
    }
}

}  // namespace
