#pragma once
#include <string>
#include <vector>

#include "services/AdSdk.h"

// The desktop's ad service, "house videos": there is no ad network on the desktop, so the
// game shows films of its own. After a short start-up it reports a video available; a shown
// video is a five-second film that the game draws full screen (HouseVideoScreen) while this
// service keeps its time. Closing it before the end gives no reward (closed only); watching
// it to the end gives the reward, then closed.
class HouseAdSdk : public AdSdk {
public:
    // From Init to the first availability report, in real seconds.
    static constexpr double kStartupSeconds = 2.0;
    // The length of a film.
    static constexpr double kFilmSeconds = 5.0;
    // How many different films there are; each show plays the next.
    static constexpr int kFilmCount = 2;
    static constexpr const char* kBusyText = "a video is already playing";
    static constexpr const char* kNotReadyText = "no house video is ready yet";

    void Init(std::string_view appKey) override;
    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo(std::string_view placement) override;
    void Update(double realSeconds) override;

    // The viewer's close button: before the end the video closes without its reward; at
    // the end it only closes.
    void Close();

    // What the screen draws.
    bool Playing() const { return playing_; }
    // Seconds of the film shown so far (0..kFilmSeconds).
    double Elapsed() const { return elapsed_; }
    int Film() const { return film_; }
    const std::string& Placement() const { return placement_; }

private:
    // The answers due at the next Update, in the order of the calls.
    enum class Due { Opened, Failed };
    struct Answer {
        Due due;
        const char* failure;
    };
    void Finish(bool watched);

    bool initialized_ = false, available_ = false, playing_ = false, closing_ = false;
    double sinceInit_ = 0, elapsed_ = 0;
    int film_ = kFilmCount - 1;
    std::string placement_;
    std::vector<Answer> answers_;
};
