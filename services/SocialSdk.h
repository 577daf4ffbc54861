#pragma once
#include <functional>

// The social SDK that records app activations. There is no vendor SDK on the desktop: this
// layer keeps the same shape (initialise once with a completion callback, then record
// activations) and counts what it records, so the start-up order stays the same everywhere.
class SocialSdk {
public:
    static bool IsInitialized();
    // Initialises the SDK; the callback runs when it is ready (here: at once).
    static void Init(const std::function<void()>& onInitialized);
    // Records one app activation.
    static void ActivateApp();
    static int Activations();
    // Back to the state before Init (tests).
    static void Reset();
};
