#pragma once

// Every picture the game paints, defined in one go: the window app defines them before its
// window comes up so the atlas can paint them meanwhile, and the scene builder defines them
// before anything asks for one. Each group's definition is safe to repeat.
class GamePictures {
public:
    static void Define();
};
