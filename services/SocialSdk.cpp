/*
 * Keeps process-wide initialisation and activation state in two globals; activations are counted
 * even before Init.
 */
#include "services/SocialSdk.h"

namespace {
bool g_initialized = false;
int g_activations = 0;
}  // namespace

bool SocialSdk::IsInitialized() {
    return g_initialized;
}

void SocialSdk::Init(const std::function<void()>& onInitialized) {
    // Set first, so the callback already finds IsInitialized true.
    g_initialized = true;
    if (onInitialized) onInitialized();
}

void SocialSdk::ActivateApp() {
    ++g_activations;
}
int SocialSdk::Activations() {
    return g_activations;
}

void SocialSdk::Reset() {
    g_initialized = false;
    g_activations = 0;
}
