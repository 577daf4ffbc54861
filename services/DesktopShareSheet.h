#pragma once
#include <vector>

#include "services/ShareSheet.h"

// The desktop's share sheet: the text goes on the clipboard and the first file opens with
// the desktop's handler for its kind, where the player can pass it on. Results: "Shared"
// (the handler was started; the app is "desktop"), "Saved" (the file is kept but nothing was
// opened: the simulator, or no handler; the app is "none"). The simulator opens nothing.
class DesktopShareSheet : public ShareSheet {
public:
    explicit DesktopShareSheet(bool openFiles) : openFiles_(openFiles) {}

    void Show(const ShareRequest& request, Done done) override;

    // What was shown (the simulator's and the tests' record).
    std::vector<ShareRequest> shown;

private:
    bool openFiles_;
};
