#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine::ui {
class Text;
}

// The yes/no dialog. Its answer goes to every handler subscribed to onResult: the yes button
// passes 1, the no button 0. An answer closes the question first (a handler may ask the next).
class ConfirmationDialog : public engine::Component {
public:
    NERIVO_COMPONENT(ConfirmationDialog)
    ConfirmationDialog();

    // The answer the yes button gives.
    static constexpr int32_t kYes = 1;
    static constexpr int32_t kNo = 0;

    struct Handler {
        const void* owner = nullptr;  // who subscribed it (for unsubscribing)
        std::function<void(int32_t)> call;
    };

    // Writes the question.
    void SetConfirmationText(const std::string& text);
    // Closes the question and calls every handler with the answer. A handler may subscribe or
    // unsubscribe meanwhile; the answer goes to those subscribed when it was given.
    void OnResult(int32_t result);
    // Adds a handler for an owner; an owner has at most one, so subscribing again replaces it.
    void Subscribe(const void* owner, std::function<void(int32_t)> handler);
    // Removes the owner's handler, if any.
    void Unsubscribe(const void* owner);
    bool IsSubscribed(const void* owner) const;
    // Whether anybody but the do-nothing handler takes the answer.
    bool HasAnswerer() const;

    engine::ui::Text* _confirmationText = nullptr;
    // Starts with one handler that does nothing, so an answer with no subscriber is harmless.
    std::vector<Handler> onResult;

    NERIVO_REFERENCES(_confirmationText)
};
