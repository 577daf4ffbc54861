/*
 * Keeps a list of answer handlers keyed by owner and, after hiding the dialog, passes the answer
 * to a snapshot of them.
 */
#include "ui/ConfirmationDialog.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

ConfirmationDialog::ConfirmationDialog() {
    // It has no owner, so Unsubscribe cannot remove it and HasAnswerer does not count it.
    onResult.push_back({nullptr, [](int32_t) {}});
}

void ConfirmationDialog::SetConfirmationText(const std::string& text) {
    if (_confirmationText) _confirmationText->text = text;
}

void ConfirmationDialog::OnResult(int32_t result) {
    gameObject().SetActive(false);
    // The copy keeps the loop valid when a handler changes onResult.
    const std::vector<Handler> handlers = onResult;
    for (const Handler& h : handlers)
        if (h.call) h.call(result);
}

void ConfirmationDialog::Subscribe(const void* owner, std::function<void(int32_t)> handler) {
    // A null owner never matches, so such a handler is always added.
    for (Handler& h : onResult)
        if (owner && h.owner == owner) {
            h.call = std::move(handler);
            return;
        }
    onResult.push_back({owner, std::move(handler)});
}

void ConfirmationDialog::Unsubscribe(const void* owner) {
    if (!owner) return;
    std::erase_if(onResult, [owner](const Handler& h) { return h.owner == owner; });
}

bool ConfirmationDialog::HasAnswerer() const {
    return std::any_of(onResult.begin(), onResult.end(),
                       [](const Handler& h) { return h.owner && h.call; });
}

bool ConfirmationDialog::IsSubscribed(const void* owner) const {
    return owner && std::any_of(onResult.begin(), onResult.end(),
                                [owner](const Handler& h) { return h.owner == owner; });
}
