// nerivo: the game in a window.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "core/GameContent.h"
#include "core/GameManager.h"
#include "core/GamePictures.h"
#include "core/GameScene.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOutput.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/ErrorBox.h"
#include "engine/platform/Paths.h"
#include "engine/platform/ProcessMemory.h"
#include "engine/platform/ThreadPriority.h"
#include "engine/platform/Window.h"
#include "engine/render/DemoScene.h"
#include "engine/render/Graphics.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/scene/LooksRandom.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "services/DesktopNotifications.h"
#include "services/DesktopShareSheet.h"
#include "services/HouseAdSdk.h"
#include "services/LocalGameService.h"
#include "services/LocalPlayer.h"
#include "services/NetworkGameService.h"
#include "services/SoundBank.h"

int main(int argc, char** argv) {
    engine::ProcessMemory::ReturnLargeBuffers();
    // --demo shows the engine's own test scene instead of the game; --startup-probe prints
    // "first frame" once the first frame is on screen and quits (the start-up benchmark).
    const bool demo = argc > 1 && std::string(argv[1]) == "--demo";
    const bool probe = argc > 1 && std::string(argv[1]) == "--startup-probe";
    // What the scene needs before it is built comes up on threads of its own while the window
    // and OpenGL do (on a busy machine the window goes first): the sounds are synthesized,
    // the sound device opened and the data files read.
    std::thread sounds([] {
        engine::LowerThreadPriority();
        (void)SoundBank::Shared();
    });
    // Sound goes to the sound device (to a silent mix when there is none).
    engine::AudioListener::SetPreferredOutput(engine::AudioOutputKind::Device);
    engine::AudioOutput::OpenAhead(engine::AudioOutputKind::Device,
                                   engine::AudioListener::kDefaultSampleRate);
    std::string error;
    bool contentLoaded = false;
    std::thread content([&] {
        engine::LowerThreadPriority();
        contentLoaded = GameContent::Load(error);
    });
    struct JoinOnExit {
        std::thread& a;
        std::thread& b;
        ~JoinOnExit() {
            if (a.joinable()) a.join();
            if (b.joinable()) b.join();
        }
    } joinOnExit{sounds, content};
    engine::WindowSettings settings;
    settings.fitDisplay = true;  // 9:16, as large as the desktop allows
    std::string windowError;
    auto window = engine::Window::Open(settings, windowError);
    // Broken content never starts a half-working game.
    content.join();
    if (!contentLoaded) {
        // The probe runs unwatched: a box there would wait for ever.
        window.reset();
        engine::ErrorBox::Report("nerivo", "Nerivo cannot start", error, !probe);
        return 1;
    }
    if (!window) {
        std::fprintf(stderr, "nerivo: %s\n", windowError.c_str());
        return 1;
    }
    // The pictures are painted on the machine's cores from now on and placed as they are
    // done; the first frames (black, fading out) need none of them (the backend's own white
    // texel stands in for the white square). Not before: painting beside the window's and
    // OpenGL's start slows them on a busy machine, whatever the painters' priority.
    if (demo)
        engine::PictureLibrary::DefineBuiltins();
    else
        GamePictures::Define();
    engine::SpriteAtlas::Main().PaintAhead({});
    // No painter may still run while the process ends, however it ends.
    struct StopPaintingOnExit {
        ~StopPaintingOnExit() { engine::SpriteAtlas::Main().StopPaintingAhead(); }
    } stopPainting;
    // The first frame is a black screen, drawn without geometry: the sprite shader is built
    // by the frame after it, and checked once the first frame is shown, as is the underwater
    // look's.
    auto backend = engine::GlBackend::Create(engine::GlBackend::Output::Window, error,
                                             engine::GlBackend::SpriteShader::WhenFirstDrawn);
    if (!backend) {
        std::fprintf(stderr, "nerivo: %s\n", error.c_str());
        return 1;
    }
    int status = 0;
    {
        engine::Scene scene;
        scene.SetScreenSize(window->DrawableWidth(), window->DrawableHeight());
        engine::Graphics graphics(scene, std::move(backend));
        sounds.join();
        if (demo) {
            engine::DemoScene::Build(scene);
        } else {
            // Every session draws its own world.
            const auto seed = static_cast<uint64_t>(SDL_GetPerformanceCounter());
            engine::Random::Seed(seed);
            engine::LooksRandom::Seed(seed);
            // The desktop has no ad network: rewarded videos are the game's own films.
            AdSdk::Install(std::make_unique<HouseAdSdk>());
            // Reminders become systemd user timers where the session has a user manager.
            LocalNotifications::SetMaker([] { return std::make_unique<DesktopNotifications>(); });
            nerivo::GameScene::Build(scene);
            // The game service: a boards server when the build names one, otherwise the
            // embedded service (boards in the data folder, no server, no account).
            if (auto* gm = GameManager::Instance()) {
                // The window game never waits for a disk: saves go to the writer's thread.
                gm->saveWriter->SetSynchronous(false);
                gm->deferUnderwaterCheck = true;
                const std::string server = NERIVO_GAME_SERVICE_URL;
                if (engine::HttpClient::IsServerUrl(server))
                    gm->gameService = std::make_shared<NetworkGameService>(
                        server, engine::Paths::PersistentDataPath(), LocalPlayer::AccountName());
                else {
                    // Its database is read and written on a thread of its own.
                    auto local =
                        std::make_shared<LocalGameService>(engine::Paths::PersistentDataPath());
                    local->SetSynchronous(false);
                    gm->gameService = std::move(local);
                }
                // Sharing: the text on the clipboard, the picture opened by the desktop.
                gm->shareSheet = std::make_shared<DesktopShareSheet>(true);
            }
        }
        Uint64 last = SDL_GetPerformanceCounter();
        bool shown = false;
        while (window->PollEvents(scene)) {
            Uint64 now = SDL_GetPerformanceCounter();
            double dt = static_cast<double>(now - last) /
                        static_cast<double>(SDL_GetPerformanceFrequency());
            last = now;
            scene.Frame(static_cast<float>(std::min(dt, 0.1)));
            window->Present();
            if (probe) {
                std::printf("first frame\n");
                std::fflush(stdout);
                break;
            }
            if (!shown) {
                shown = true;
                if (!engine::Graphics::IsShaderSupported("sprite")) {
                    std::fprintf(stderr,
                                 "nerivo: the sprite shader does not build on this device\n");
                    status = 1;
                    break;
                }
                if (auto* gm = GameManager::Instance()) gm->CheckUnderwaterEffect();
            }
        }
        scene.Clear();
        AdSdk::Install(nullptr);
    }
    window.reset();
    SDL_Quit();
    return status;
}
