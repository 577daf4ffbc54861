// nerivo: the game in a window.
#include <SDL.h>

#include <cstdio>

#include "core/GameScene.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "nerivo: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Nerivo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          540, 960, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::fprintf(stderr, "nerivo: cannot open a window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    engine::Scene scene;
    nerivo::GameScene::Build(scene);
    Uint64 last = SDL_GetPerformanceCounter();
    bool running = true;
    while (running) {
        int w, h;
        SDL_GetWindowSize(window, &w, &h);
        scene.SetScreenSize(w, h);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) running = false;
            float y = static_cast<float>(h - (e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y));
            if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT)
                scene.input().FeedDown({static_cast<float>(e.button.x), y});
            if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT)
                scene.input().FeedUp({static_cast<float>(e.button.x), y});
            if (e.type == SDL_MOUSEMOTION) scene.input().FeedMove({static_cast<float>(e.motion.x), y});
        }
        Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>(now - last) / static_cast<float>(SDL_GetPerformanceFrequency());
        last = now;
        scene.Frame(dt);
        SDL_Delay(16);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
