/*
 * Puts the request's text on the clipboard, opens its first file if allowed, and queues the
 * result; a clipboard failure is only logged and leaves the result unchanged.
 */
#include "services/DesktopShareSheet.h"

#include "engine/platform/Desktop.h"
#include "engine/scene/Log.h"

void DesktopShareSheet::Show(const ShareRequest& request, Done done) {
    shown.push_back(request);
    std::string error;
    if (!request.text.empty() && !engine::Desktop::SetClipboardText(request.text, error))
        engine::Log::Write("[Share] The text is not on the clipboard: " + error);
    bool opened = false;
    if (openFiles_ && !request.files.empty()) {
        opened = engine::Desktop::OpenFile(request.files.front(), error);
        if (!opened) engine::Log::Write("[Share] " + error);
    }
    // Captures by value, because Show's locals may be gone when the queued answer runs.
    answers_.Post([opened, done = std::move(done)] {
        if (done) done(opened ? "Shared" : "Saved", opened ? "desktop" : "none");
    });
}
