#pragma once

#include <utility>
#include <variant>

#include "nrbf/Error.h"

namespace nrbf {

// Either a value or the Error that prevented it.
template <class T>
class Result {
public:
    Result(T value) : data_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : data_(std::in_place_index<1>, std::move(error)) {}

    // True when a value is held.
    bool Ok() const { return data_.index() == 0; }
    explicit operator bool() const { return Ok(); }
    // The value; only when Ok().
    const T& Get() const& { return std::get<0>(data_); }
    T& Get() & { return std::get<0>(data_); }
    T&& Get() && { return std::get<0>(std::move(data_)); }
    // The error; only when !Ok().
    const Error& GetError() const { return std::get<1>(data_); }

private:
    std::variant<T, Error> data_;
};

}  // namespace nrbf
