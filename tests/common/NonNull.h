#pragma once
// The object a test goes on to use (a component, a named child, a design, a badge). A missing
// one fails the test with a message instead of crashing it, and the optimizer learns the
// pointer is set, so release builds see no null dereference in the lines that follow.
#include <stdexcept>

template <class T>
T& NonNull(T* p, const char* what = "a looked-up object is missing") {
    if (!p) throw std::logic_error(what);
    return *p;
}
