#pragma once
#include <span>
#include <string_view>
#include <type_traits>

namespace engine {

class Component;

// One operation a component answers by name (delayed calls, animation events, SendMessage).
struct MessageEntry {
    std::string_view name;
    void (*call)(Component& self, std::string_view name);
};
using MessageTable = std::span<const MessageEntry>;

}  // namespace engine

// Applies macro(x) to every further argument (up to 256 of them).
#define NERIVO_PP_PARENS ()
#define NERIVO_PP_EXPAND(...) \
    NERIVO_PP_EXPAND4(NERIVO_PP_EXPAND4(NERIVO_PP_EXPAND4(NERIVO_PP_EXPAND4(__VA_ARGS__))))
#define NERIVO_PP_EXPAND4(...) \
    NERIVO_PP_EXPAND3(NERIVO_PP_EXPAND3(NERIVO_PP_EXPAND3(NERIVO_PP_EXPAND3(__VA_ARGS__))))
#define NERIVO_PP_EXPAND3(...) \
    NERIVO_PP_EXPAND2(NERIVO_PP_EXPAND2(NERIVO_PP_EXPAND2(NERIVO_PP_EXPAND2(__VA_ARGS__))))
#define NERIVO_PP_EXPAND2(...) \
    NERIVO_PP_EXPAND1(NERIVO_PP_EXPAND1(NERIVO_PP_EXPAND1(NERIVO_PP_EXPAND1(__VA_ARGS__))))
#define NERIVO_PP_EXPAND1(...) __VA_ARGS__
#define NERIVO_PP_FOR_EACH(macro, ...) \
    __VA_OPT__(NERIVO_PP_EXPAND(NERIVO_PP_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define NERIVO_PP_FOR_EACH_STEP(macro, first, ...) \
    macro(first) __VA_OPT__(NERIVO_PP_FOR_EACH_AGAIN NERIVO_PP_PARENS(macro, __VA_ARGS__))
#define NERIVO_PP_FOR_EACH_AGAIN() NERIVO_PP_FOR_EACH_STEP

#define NERIVO_PP_MESSAGE_ENTRY(op)                                               \
    ::engine::MessageEntry{#op, [](::engine::Component& self, std::string_view) { \
                               static_cast<NerivoSelf&>(self).op();               \
                           }},

// Declares, in a component class, the operations without arguments that can be called by their
// name: each name is the member function it calls. Delayed calls (`Invoke`), animation events
// and `SendMessage` reach them through this one list; a name that is not in it is a wiring
// fault (see `WiringFault`), and a test checks every event of the shipped clips against it.
#define NERIVO_MESSAGES(...)                                           \
    ::engine::MessageTable Messages() const override {                 \
        using NerivoSelf = std::remove_cvref_t<decltype(*this)>;       \
        static constexpr ::engine::MessageEntry kNerivoMessages[] = {  \
            NERIVO_PP_FOR_EACH(NERIVO_PP_MESSAGE_ENTRY, __VA_ARGS__)}; \
        return kNerivoMessages;                                        \
    }
