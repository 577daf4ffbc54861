#pragma once
#include <functional>
#include <string>
#include <vector>

#include "services/AnswerQueue.h"

// What to share: files, a subject and a text.
struct ShareRequest {
    std::vector<std::string> files;
    std::string subject;
    std::string text;
};

// The operating system's share sheet: shows a request and answers with a result and the app
// the user chose. The answer arrives later on the main loop (DeliverAnswers, once a frame),
// never inside the call.
class ShareSheet {
public:
    using Done = std::function<void(const std::string& result, const std::string& app)>;

    virtual ~ShareSheet() = default;
    virtual void Show(const ShareRequest& request, Done done) = 0;

    void DeliverAnswers() { answers_.Drain(); }
    void DropAnswers() { answers_.Clear(); }

protected:
    AnswerQueue answers_;
};
