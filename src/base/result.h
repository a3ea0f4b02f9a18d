#pragma once

#include <optional>
#include <string>
#include <utility>

namespace korvo {

/// Why something could not be done, as a sentence for the user.
struct Failure {
    std::string reason;
};

/// Success (`return {};`) or a Failure.
class [[nodiscard]] Status {
public:
    Status() = default;
    Status(Failure failure) : failure_(std::move(failure)) {}

    explicit operator bool() const { return !failure_; }
    const Failure& failure() const { return *failure_; }
    const std::string& reason() const { return failure_->reason; }

private:
    std::optional<Failure> failure_;
};

/// A value or a Failure.
template <class T> class [[nodiscard]] Result : public Status {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Failure failure) : Status(std::move(failure)) {}

    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }

private:
    std::optional<T> value_;
};

} // namespace korvo
